/*
 * Drives the font installer from request to registered font, with a local HTTP server in place of
 * the download source and a temporary home as the destination. The tests script the server's
 * answers by path, run an install that blocks in its own event loop, then compare the message, the
 * files in the font folder and Qt's font registry. Timers started before the blocking call play
 * the user who cancels or quits. Registered fonts are shared by the whole process, so tests that
 * install more than once clear them, and the file, between installs.
 */
#include "font_test_files.h"
#include "local_http_server.h"
#include "temp_home.h"

#include "preferences/downloadable_font_installer.h"
#include "preferences/font_availability.h"
#include "preferences/font_downloader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QNetworkProxy>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Has to equal the path that the download table appends to its base for "Hack"; the server answers
// 404 for a path without a route.
const QString kHackPath = QStringLiteral("/source-foundry/Hack/master/build/ttf/Hack-Regular.ttf");

// These tests run with a font configuration that holds only DejaVu, so "Hack" is missing until
// an installation registers it.
class DownloadableFontInstallerTest : public ::testing::Test {
protected:
    // Guards the starting point: with "Hack" already present, the later checks for it would prove
    // nothing. An unreadable font file gives empty bytes, which would turn the good answer into
    // the "returned no data" case.
    void SetUp() override
    {
        ASSERT_FALSE(isFontInstalled("Hack"));
        ASSERT_FALSE(fileBytes(kHackRegularPath).isEmpty());
    }
    // Application fonts outlive the fixture, so a "Hack" left registered would fail the next
    // test's SetUp.
    void TearDown() override { QFontDatabase::removeAllApplicationFonts(); }

    QString fontFolder() const { return home.dataHome() + "/fonts"; }
    // The number is the position of the URL in the download list, so a single-source font ends in
    // 0.
    QString installedFile() const { return fontFolder() + "/Hack-0.ttf"; }

    // Takes the URLs from the installer's own table, built on the given base, so a test covers the
    // table and the download together. Tests about particular URLs call installDownloadableFont
    // themselves.
    FontInstallResult installHack(const QString& base, std::chrono::milliseconds wait = 5s)
    {
        DownloadableFontInstaller installer(base, wait);
        return installer.installDownloadableFont(
            "Hack", installer.downloadableFontURLs().value("Hack"));
    }

    TempHome home;
    // New for each test, as gtest builds a fixture object per test, so routes and the request
    // count start empty.
    LocalHttpServer server;
};

TEST_F(DownloadableFontInstallerTest, InstallsRegistersAndNamesTheFolderWithTilde)
{
    server.route(kHackPath, {200, fileBytes(kHackRegularPath)});

    const FontInstallResult result = installHack(server.baseUrl());

    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.message, "\"Hack\" installed into ~/.local/share/fonts.");
    EXPECT_EQ(fileBytes(installedFile()), fileBytes(kHackRegularPath));
    EXPECT_TRUE(isFontInstalled("Hack"));
}

TEST_F(DownloadableFontInstallerTest, ReplacesAnExistingFileOfTheSameName)
{
    // QFile does not create folders, so the stale file could not be opened without this.
    QDir().mkpath(fontFolder());
    QFile stale(installedFile());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("an older, broken download");
    stale.close();
    server.route(kHackPath, {200, fileBytes(kHackRegularPath)});

    EXPECT_TRUE(installHack(server.baseUrl()).success);
    EXPECT_EQ(fileBytes(installedFile()), fileBytes(kHackRegularPath));
}

// fileStays is true where the download itself was good but did not make the wanted family
// available: the file is kept and the user is told to restart.
struct FailureCase {
    const char* what;
    LocalHttpServer::Response response;
    std::string message;
    bool fileStays;
};

TEST_F(DownloadableFontInstallerTest, EachBadAnswerEndsInItsMessage)
{
    // After the status and body, a response lists silent, generatedBytes, announceLength and
    // location. The "announced" case is one byte over the cap and says so in Content-Length. The
    // "streamed" case gives no length and runs 1 MiB (1 << 20 bytes) past the cap, so the excess
    // can be noticed only by counting what arrives.
    const FailureCase cases[] = {
        {"404", {404, "gone"}, "Download source returned HTTP 404 for \"Hack\".", false},
        {"500", {500, "oops"}, "Download source returned HTTP 500 for \"Hack\".", false},
        {"empty body", {200, ""}, "Download source returned no data for \"Hack\".", false},
        {"not a font", {200, "<html>this is not a font</html>"},
            "Downloaded \"Hack\" but failed to register it: the file is not a usable font", false},
        {"announced over the cap", {200, {}, false, FontDownloader::kMaximumBytes + 1, true},
            "Download source returned more than 64 MiB for \"Hack\".", false},
        {"streamed over the cap",
            {200, {}, false, FontDownloader::kMaximumBytes + (1 << 20), false},
            "Download source returned more than 64 MiB for \"Hack\".", false},
        {"another family", {200, fileBytes(kDejaVuSansMonoPath)},
            "\"Hack\" was copied to ~/.local/share/fonts but is not active yet. Try restarting the "
            "app.",
            true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one home, so a file from an earlier case would spoil the existence check
        // below.
        QFile::remove(installedFile());
        server.route(kHackPath, c.response);

        const FontInstallResult result = installHack(server.baseUrl());

        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.message.toStdString(), c.message);
        EXPECT_EQ(QFileInfo::exists(installedFile()), c.fileStays);
        // Hidden files are counted too, so a leftover partial download with a dot name would also
        // fail the case. A missing folder lists as empty and counts as 0.
        EXPECT_EQ(
            QDir(fontFolder()).entryList(QDir::Files | QDir::Hidden).size(), c.fileStays ? 1 : 0);
        EXPECT_FALSE(isFontInstalled("Hack"));
    }
}

// Sets an application-wide Qt network setting for one test.
class ScopedNetworkSetting {
public:
    static ScopedNetworkSetting trusting(const QSslCertificate& certificate)
    {
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        trusted.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusted);
        return ScopedNetworkSetting();
    }
    static ScopedNetworkSetting proxy(quint16 port)
    {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
        return ScopedNetworkSetting();
    }
    ~ScopedNetworkSetting()
    {
        QSslConfiguration::setDefaultConfiguration(configuration_);
        QNetworkProxy::setApplicationProxy(proxy_);
    }
    // The factories still compile with copying deleted, because a returned temporary is built
    // directly in the caller's variable.
    ScopedNetworkSetting(const ScopedNetworkSetting&) = delete;
    ScopedNetworkSetting& operator=(const ScopedNetworkSetting&) = delete;

private:
    ScopedNetworkSetting() = default;
    QSslConfiguration configuration_ = QSslConfiguration::defaultConfiguration();
    QNetworkProxy proxy_ = QNetworkProxy::applicationProxy();
};

TEST_F(DownloadableFontInstallerTest, NetworkFailuresNameTheirCause)
{
    EXPECT_EQ(installHack(LocalHttpServer::refusingBaseUrl()).message,
        "Could not download \"Hack\": could not connect (connection refused).");

    // The same font and path as in the successful test, so the certificate is the one thing that
    // can make this install fail.
    LocalHttpServer secure(LocalHttpServer::Scheme::Https);
    secure.route(kHackPath, {200, fileBytes(kHackRegularPath)});
    EXPECT_EQ(installHack(secure.baseUrl()).message,
        "Could not download \"Hack\": the server's certificate is not trusted.");
    {
        const auto trusted = ScopedNetworkSetting::trusting(LocalHttpServer::certificate());
        EXPECT_TRUE(installHack(secure.baseUrl()).success) << "the same server, once trusted";
    }
    // The trusted install left "Hack" registered and on disk. Both are cleared so that the last
    // check speaks for the proxy case alone.
    QFontDatabase::removeAllApplicationFonts();
    QFile::remove(installedFile());

    // A proxy that refuses to open the tunnel to the download source (Qt never proxies the
    // loopback address, so the source has a name only the proxy would resolve).
    LocalHttpServer proxy;
    // A client asks a proxy for a tunnel with "CONNECT host:port", and the server takes the second
    // word of the request line as the path, so the route is the host and port without a slash.
    proxy.route("fonts.invalid:443", {403, "no"});
    {
        const auto proxied = ScopedNetworkSetting::proxy(QUrl(proxy.baseUrl()).port());
        const FontInstallResult result = installHack("https://fonts.invalid");
        EXPECT_EQ(
            result.message.toStdString(), "Could not download \"Hack\": proxy denied connection.");
    }
    // One request shows that the download did go through the proxy and was not tried again after
    // the refusal.
    EXPECT_EQ(proxy.requestCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(installedFile()));
}

TEST_F(DownloadableFontInstallerTest, RedirectsOnlyToHttpsAndAtMostFive)
{
    LocalHttpServer secure(LocalHttpServer::Scheme::Https);
    const auto trusted = ScopedNetworkSetting::trusting(LocalHttpServer::certificate());
    secure.route("/font.ttf", {200, fileBytes(kHackRegularPath)});
    // hop-N redirects N times before it reaches the font, the last hop to another host.
    for (int hop = 1; hop <= 6; ++hop) {
        // For example, hop-3 answers with hop-2, hop-2 with hop-1 and hop-1 with /font.ttf: three
        // redirects before the font.
        const QString next = hop == 1 ? secure.baseUrl() + "/font.ttf"
                                      : secure.baseUrl() + "/hop-" + QString::number(hop - 1);
        secure.route("/hop-" + QString::number(hop), {302, {}, false, 0, true, next.toUtf8()});
    }
    server.route("/plain.ttf", {200, fileBytes(kHackRegularPath)});
    server.route(
        "/to-plain", {301, {}, false, 0, true, (server.baseUrl() + "/plain.ttf").toUtf8()});
    server.route("/to-secure", {301, {}, false, 0, true, (secure.baseUrl() + "/hop-4").toUtf8()});

    // The HTTPS rule applies to the target of a redirect, not to the first URL: /to-secure and
    // /to-plain both start on the plain server, and just the second is refused. hop-5 sits exactly
    // on the limit of five, hop-6 is one over.
    const struct {
        QString url;
        std::string message; // empty: installed
    } cases[] = {
        {server.baseUrl() + "/to-secure", ""}, // 1 + 4 redirects
        {secure.baseUrl() + "/hop-5", ""},
        {secure.baseUrl() + "/hop-6",
            "Could not download \"Hack\": the download source redirected more than 5 times."},
        {server.baseUrl() + "/to-plain",
            "Could not download \"Hack\": the download source "
            "redirected to a location that is not HTTPS."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // A successful case leaves the font registered and its file in place, which would break
        // the count of zero files in a later failing case.
        QFontDatabase::removeAllApplicationFonts();
        QFile::remove(installedFile());
        DownloadableFontInstaller installer(server.baseUrl(), 5s);
        const FontInstallResult result = installer.installDownloadableFont("Hack", {c.url});
        EXPECT_EQ(result.success, c.message.empty()) << result.message.toStdString();
        // The text is compared for failures alone; an empty message in the table stands for
        // success and not for an empty result.
        if (!c.message.empty()) {
            EXPECT_EQ(result.message.toStdString(), c.message);
            EXPECT_EQ(QDir(fontFolder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
        }
    }
}

// Quitting the application also ends the download's own event loop, before it got an answer.
TEST_F(DownloadableFontInstallerTest, QuittingDuringADownloadAbandonsIt)
{
    // The server reads and counts a silent request but sends nothing and keeps the connection
    // open, so the download is still waiting when the timer fires.
    LocalHttpServer::Response silent;
    silent.silent = true;
    server.route(kHackPath, silent);
    // Has to be set before the install, which blocks; the timer then fires inside the download's
    // loop. The 30 s wait is far beyond its 100 ms, so a timeout cannot be what ends the download.
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });

    const FontInstallResult result = installHack(server.baseUrl(), 30s);

    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(QFileInfo::exists(installedFile()));
    // The quit also stops every later event loop until the application's own loop has run.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST_F(DownloadableFontInstallerTest, SilentServerTimesOutNamingTheFullURL)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    server.route(kHackPath, silent);

    const FontInstallResult result = installHack(server.baseUrl(), 300ms);

    // The message names the complete address, with the port the server was given for this run, so
    // the expected text is put together here.
    EXPECT_EQ(result.message,
        "Download timed out for \"Hack\" from " + server.baseUrl() + kHackPath + ".");
    EXPECT_FALSE(QFileInfo::exists(installedFile()));
}

TEST_F(DownloadableFontInstallerTest, FolderThatCannotBeCreated)
{
    // Opening also needs the data folder above it to exist already, hence the assertion.
    QFile blocker(fontFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();

    const FontInstallResult result = installHack(server.baseUrl());

    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.startsWith("Unable to access ~/.local/share/fonts: "))
        << result.message.toStdString();
    // Something must follow the prefix, namely the reason; its wording is left open here.
    EXPECT_GT(result.message.size(), QString("Unable to access ~/.local/share/fonts: ").size());
    // The folder is checked before the download starts, so no request is wasted on a file that
    // could not be stored.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DownloadableFontInstallerTest, DestinationThatCannotBeReplaced)
{
    // The inner folder keeps the outer one from being empty, so neither a rename over it nor the
    // removal of an empty folder could clear the way. The download succeeds and the failure comes
    // at the last step.
    QDir().mkpath(installedFile() + "/occupied"); // a folder in the file's place
    server.route(kHackPath, {200, fileBytes(kHackRegularPath)});

    const FontInstallResult result = installHack(server.baseUrl());

    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message.startsWith("Failed to install \"Hack\" into ~/.local/share/fonts: "))
        << result.message.toStdString();
    EXPECT_FALSE(isFontInstalled("Hack"));
}

TEST_F(DownloadableFontInstallerTest, MisconfiguredSources)
{
    DownloadableFontInstaller installer(server.baseUrl(), 1s);

    EXPECT_EQ(installer.installDownloadableFont("Hack", {}).message,
        "No automatic download source is configured for \"Hack\".");
    // The list is not empty here, so the URL itself is at fault: it has a space in the host name
    // and a percent sign without two hex digits after it.
    EXPECT_EQ(installer.installDownloadableFont("Hack", {"http://exa mple.com/%zz"}).message,
        "Invalid download URL configured for \"Hack\".");
    // Neither case falls back to the base address given to the installer.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DownloadableFontInstallerTest, FirstFailureEndsTheListAndEarlierFilesStay)
{
    server.route("/one.ttf", {200, fileBytes(kHackRegularPath)});
    DownloadableFontInstaller installer(server.baseUrl(), 5s);

    // The second URL has no route and gets 404. The first file is already stored as Hack-0.ttf and
    // stays; the third URL would work but is not asked for, hence two requests.
    const FontInstallResult result = installer.installDownloadableFont("Hack",
        {server.baseUrl() + "/one.ttf", server.baseUrl() + "/missing.ttf",
            server.baseUrl() + "/one.ttf"});

    EXPECT_EQ(result.message, "Download source returned HTTP 404 for \"Hack\".");
    EXPECT_TRUE(QFileInfo::exists(fontFolder() + "/Hack-0.ttf"));
    EXPECT_FALSE(QFileInfo::exists(fontFolder() + "/Hack-1.ttf"));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(DownloadableFontInstallerTest, EventLoopKeepsRunningAndCancelStopsTheDownload)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    server.route(kHackPath, silent);
    // Counts how often the loop runs other work during the download. A tick every 20 ms gives
    // about 20 before the click at 400 ms, so asking for 5 leaves room for a slow machine.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    // The dialog belongs to the installer, so it is looked up among the visible top-level widgets.
    // Its push button is the cancel button, and clicking it takes the same path as a user would.
    QTimer::singleShot(400, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget);
                dialog && dialog->isVisible()) {
                dialog->findChild<QPushButton*>()->click();
            }
        }
    });

    const FontInstallResult result = installHack(server.baseUrl(), 30s);

    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.success);
    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(QFileInfo::exists(installedFile()));
}

TEST(FontFileNameTest, OnlyFontExtensionsReachTheFileName)
{
    // The name is built from the font name and the index; the URL adds at most its extension, in
    // lower case. A missing or unknown extension becomes .ttf, as for /a/font and /a/run.sh.
    // Encoded slashes and a query string must not bring path parts into the name.
    const struct {
        const char* url;
        const char* fileName;
    } cases[] = {
        {"https://h/google/fonts/main/ofl/firacode/FiraCode%5Bwght%5D.ttf", "Fira Code-0.ttf"},
        {"https://h/a/Font.OTF", "Fira Code-0.otf"},
        {"https://h/a/Collection.ttc", "Fira Code-0.ttc"},
        {"https://h/a/font", "Fira Code-0.ttf"},
        {"https://h/a/run.sh", "Fira Code-0.ttf"},
        {"https://h/a/x.ttf%2F..%2F..%2Fevil", "Fira Code-0.ttf"},
        {"https://h/a/x.ttf?name=../../evil.sh", "Fira Code-0.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(
            DownloadableFontInstaller::fontFileName("Fira Code", 0, QUrl(c.url)).toStdString(),
            c.fileName);
    }
}

} // namespace
