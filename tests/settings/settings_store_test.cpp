/*
 * Checks how the settings store turns whatever is on disk into a complete record and writes it
 * back. Constructing a store loads the file, clamps, replaces or migrates its values, and saves
 * the result at once; setSettings replaces the record and saves it again. The fixture's tests
 * usually prepare a raw INI file, open a store on it, and compare both the record and the file
 * afterwards. Some make saving impossible and collect the warnings, and the last test looks at the
 * store shared by the whole process.
 */
#include "settings/setting_limits.h"
#include "settings/settings_store.h"

#include <signal.h>
#include <sys/resource.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <thread>
#include <utility>

void PrintTo(const AppSettings& s, std::ostream* out)
{
    *out << "{" << s.theme.toStdString() << " | " << s.fontName.toStdString() << " | " << s.fontSize
         << " | " << s.scrollback << " | " << s.startupDirectory.toStdString() << " | "
         << s.newSessionDirectoryMode.toStdString() << " | " << s.persistentHistory << " | "
         << s.historyFile.toStdString() << " | " << s.historySize << "}";
}

namespace {

// The first test pairs these with its expected texts by index, so a new key needs a text at the
// same position there.
const QStringList kAllKeys = {
    "terminal.theme",
    "terminal.fontName",
    "terminal.fontSize",
    "terminal.scrollback",
    "terminal.startupDirectory",
    "terminal.newSessionDirectoryMode",
    "terminal.persistentHistory",
    "terminal.historyFile",
    "terminal.historySize",
};

/// Every test gets a settings file of its own in a fresh directory.
class SettingsStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath("settings.conf"); }

    // A failed ASSERT leaves just this helper and marks the test as failed; the test itself goes
    // on. The contents reach the disk when the QFile is destroyed on return.
    void writeFile(const QByteArray& contents) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    // A file that cannot be opened reads as empty, so a check that some text is absent would also
    // pass without a file.
    QByteArray fileContents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /// What the file holds under `key`, as text.
    QString stored(const QString& key) const
    {
        // Qt shares the parsed contents between QSettings objects of one process that use the same
        // file, so this can show values not yet on disk. Tests about the disk itself use
        // fileContents() or a copy.
        return QSettings(path(), QSettings::IniFormat).value(key).toString();
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, EmptyFileLoadsTheDefaultsAndWritesAllNineKeys)
{
    SettingsStore store(path());
    const AppSettings expected{"Green on Black", "Menlo", 14.0, 5000, "~/", "Use Default Directory",
        true, "~/.quillnest", 10000};
    EXPECT_EQ(store.settings(), expected);
    // The defaults are AppSettings' own initial values, which is why other tests can use
    // AppSettings() as the expected record.
    EXPECT_EQ(AppSettings(), expected);

    const QStringList texts = {"Green on Black", "Menlo", "14", "5000", "~/",
        "Use Default Directory", "true", "~/.quillnest", "10000"};
    for (qsizetype i = 0; i < kAllKeys.size(); ++i) {
        EXPECT_EQ(stored(kAllKeys[i]), texts[i]) << kAllKeys[i].toStdString();
    }
}

// The function edits a record of defaults, so a case names just the field that should differ.
struct LoadCase {
    const char* line; // one line of the [General] section as found on disk
    std::function<void(AppSettings&)> expect; // the change from the defaults
};

// For lines whose value is rejected or migrated to the default, and for those that already state
// the default.
void unchanged(AppSettings&) {}

TEST_F(SettingsStoreTest, LoadingRepairsAndMigratesEachKeyAsTheKeyTableSays)
{
    // The results show the limits: font sizes from 12 to 18, line and entry counts from 100 to
    // 1,000,000. Too large is not the same as unreadable: 1e308 is still a finite double and is
    // clamped to 18, but 1e400 overflows and gives the default 14. Likewise 9223372036854775807
    // fits in 64 bits and is clamped to 1,000,000, while 99999999999999999999 does not fit and
    // gives 5000.
    const LoadCase cases[] = {
        // Numbers: positive values are clamped into the range the preferences offer, everything
        // else takes the default.
        {"terminal.fontSize=13.5", [](AppSettings& s) { s.fontSize = 13.5; }},
        {"terminal.fontSize=9.5", [](AppSettings& s) { s.fontSize = 12; }},
        {"terminal.fontSize=1e-300", [](AppSettings& s) { s.fontSize = 12; }},
        {"terminal.fontSize=2000", [](AppSettings& s) { s.fontSize = 18; }},
        {"terminal.fontSize=1e308", [](AppSettings& s) { s.fontSize = 18; }},
        {"terminal.fontSize=0", unchanged},
        {"terminal.fontSize=-3", unchanged},
        {"terminal.fontSize=nan", unchanged},
        {"terminal.fontSize=inf", unchanged},
        {"terminal.fontSize=1e400", unchanged},
        {"terminal.fontSize=abc", unchanged},
        {"terminal.fontSize=12abc", unchanged},
        {"terminal.fontSize=", unchanged},
        {"terminal.fontSize=\"9, 5\"", unchanged},
        {"terminal.scrollback=1", [](AppSettings& s) { s.scrollback = 100; }},
        {"terminal.scrollback= 420 ", [](AppSettings& s) { s.scrollback = 420; }},
        {"terminal.scrollback=1000000", [](AppSettings& s) { s.scrollback = 1'000'000; }},
        {"terminal.scrollback=9223372036854775807",
            [](AppSettings& s) { s.scrollback = 1'000'000; }},
        {"terminal.scrollback=0", unchanged},
        {"terminal.scrollback=-1", unchanged},
        {"terminal.scrollback=9.5", unchanged},
        {"terminal.scrollback=1e3", unchanged},
        {"terminal.scrollback=99999999999999999999", unchanged},
        {"terminal.scrollback=abc", unchanged},
        {"terminal.historySize=3", [](AppSettings& s) { s.historySize = 100; }},
        {"terminal.historySize=1000001", [](AppSettings& s) { s.historySize = 1'000'000; }},
        {"terminal.historySize=-5", unchanged},
        // Booleans: a stored false survives; anything unreadable counts as absent.
        {"terminal.persistentHistory=false", [](AppSettings& s) { s.persistentHistory = false; }},
        {"terminal.persistentHistory=FALSE", [](AppSettings& s) { s.persistentHistory = false; }},
        {"terminal.persistentHistory=0", [](AppSettings& s) { s.persistentHistory = false; }},
        {"terminal.persistentHistory=true", unchanged},
        {"terminal.persistentHistory=abc", unchanged},
        {"terminal.persistentHistory=", unchanged},
        // Strings are taken exactly as stored.
        {"terminal.theme=No Such Theme", [](AppSettings& s) { s.theme = "No Such Theme"; }},
        {"terminal.theme=nord", [](AppSettings& s) { s.theme = "nord"; }},
        {"terminal.theme=3", [](AppSettings& s) { s.theme = "3"; }},
        {"terminal.fontName=\" Hack \"", [](AppSettings& s) { s.fontName = " Hack "; }},
        {"terminal.startupDirectory=", [](AppSettings& s) { s.startupDirectory = ""; }},
        {"terminal.newSessionDirectoryMode=Sideways",
            [](AppSettings& s) { s.newSessionDirectoryMode = "Sideways"; }},
        // Values that are not a single string (a list, bytes, an encoded variant) have no string.
        {"terminal.theme=Nord, Paper", unchanged},
        {"terminal.fontName=@ByteArray(Hack)", unchanged},
        {"terminal.startupDirectory=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", unchanged},
        // History file: only the exact old defaults migrate.
        {"terminal.historyFile=~/.harrowmere_history", unchanged},
        {"terminal.historyFile=~/.ostrevin", unchanged},
        {"terminal.historyFile=\"~/.ostrevin \"",
            [](AppSettings& s) { s.historyFile = "~/.ostrevin "; }},
        {"terminal.historyFile=/home/ann/.ostrevin",
            [](AppSettings& s) { s.historyFile = "/home/ann/.ostrevin"; }},
        {"terminal.historyFile=~/.Ostrevin", [](AppSettings& s) { s.historyFile = "~/.Ostrevin"; }},
        {"terminal.historyFile=~/.my_history",
            [](AppSettings& s) { s.historyFile = "~/.my_history"; }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The file is replaced as a whole for each case, because the store of the case before has
        // written its nine keys into it.
        writeFile(QByteArray("[General]\n") + c.line + "\n");
        AppSettings expected;
        c.expect(expected);
        EXPECT_EQ(SettingsStore(path()).settings(), expected);
    }
}

TEST_F(SettingsStoreTest, RepairedAndMigratedValuesAreWrittenBackAtOnce)
{
    writeFile("[General]\n"
              "terminal.fontSize=0\n"
              "terminal.scrollback=abc\n"
              "terminal.persistentHistory=false\n"
              "terminal.historyFile=~/.ostrevin\n"
              "terminal.historySize=-5\n"
              "terminal.theme=No Such Theme\n");
    // setSettings is not called in this test, so the corrected values can reach the file just
    // through the constructor.
    SettingsStore store(path());
    EXPECT_EQ(stored("terminal.fontSize"), "14");
    EXPECT_EQ(stored("terminal.scrollback"), "5000");
    EXPECT_EQ(stored("terminal.persistentHistory"), "false");
    EXPECT_EQ(stored("terminal.historyFile"), "~/.quillnest");
    EXPECT_EQ(stored("terminal.historySize"), "10000");
    // Loading does not compare the name with the known themes, so an unknown one stays in the
    // file.
    EXPECT_EQ(stored("terminal.theme"), "No Such Theme");

    // Clamped numbers persist clamped.
    writeFile("[General]\n"
              "terminal.fontSize=1e308\n"
              "terminal.scrollback=9223372036854775807\n"
              "terminal.historySize=3\n");
    SettingsStore clamped(path());
    EXPECT_EQ(stored("terminal.fontSize"), "18");
    EXPECT_EQ(stored("terminal.scrollback"), "1000000");
    EXPECT_EQ(stored("terminal.historySize"), "100");
}

// A record whose every field differs from the defaults, with texts that need quoting in INI.
AppSettings unusualSettings()
{
    // The texts hold commas, quotes, a semicolon, a backslash, a non-ASCII letter and outer
    // spaces. A leading @ also needs escaping, because QSettings marks encoded values such as
    // @ByteArray with it. The numbers must stay within the limits (13.25 lies between 12 and 18,
    // 101 just above 100), or loading would clamp them and the round trip would fail.
    return {"Tokyo Night", "Fira, \"Code\" @x;#\\ é", 13.25, 987654, "  ~/src/a=b ", "", false,
        "@/tmp/hist", 101};
}

TEST_F(SettingsStoreTest, EveryKeyRoundTripsThroughTheFile)
{
    const AppSettings settings = unusualSettings();
    // The store is a temporary that is gone after this statement, so the next line loads through a
    // new one.
    SettingsStore(path()).setSettings(settings);

    // Reopened in this process (values keep their written types) ...
    EXPECT_EQ(SettingsStore(path()).settings(), settings);
    // ... and read from the text on disk alone, as the next launch does.
    const QString copy = dir_.filePath("copy.conf");
    // The copy has a path that QSettings has not used yet, so nothing cached for the first file
    // can stand in for its text.
    ASSERT_TRUE(QFile::copy(path(), copy));
    EXPECT_EQ(SettingsStore(copy).settings(), settings);

    // The limits belong to the allowed range, so values exactly on them must come back unmoved.
    AppSettings extremes;
    extremes.fontSize = kLargestFontSize;
    extremes.scrollback = kFewestLines;
    extremes.historySize = kMostHistoryEntries;
    SettingsStore(path()).setSettings(extremes);
    EXPECT_EQ(SettingsStore(path()).settings(), extremes);
}

TEST_F(SettingsStoreTest, AssigningRewritesAllNineKeysAndFlushesThemToDisk)
{
    SettingsStore store(path());

    // Another writer changes every key behind the store's back.
    {
        // The inner scope matters: the destructor of QSettings writes the foreign values out
        // before the store saves over them.
        QSettings other(path(), QSettings::IniFormat);
        for (const QString& key : kAllKeys) {
            other.setValue(key, "changed elsewhere");
        }
    }
    // The record still holds what the store loaded, not the foreign values. One field is changed,
    // yet the other eight keys must be rewritten too.
    AppSettings settings = store.settings();
    settings.fontSize = 16.5;
    store.setSettings(settings);

    EXPECT_EQ(store.settings(), settings);
    // The file on disk holds the whole record now, without waiting for the store to go away.
    EXPECT_FALSE(fileContents().contains("changed elsewhere")) << fileContents().toStdString();
    EXPECT_TRUE(fileContents().contains("terminal.fontSize=16.5"));
    EXPECT_EQ(SettingsStore(path()).settings(), settings);
}

TEST_F(SettingsStoreTest, KeysOtherThanTheNineAreKept)
{
    // The unreadable font size makes the constructor rewrite the file, so the foreign keys have to
    // survive that save as well as the one by setSettings.
    writeFile("[General]\n"
              "terminal.fontSize=abc\n"
              "terminal.extra=kept\n"
              "window.geometry=1, 2, 3\n"
              "[plugins]\n"
              "enabled=true\n");
    SettingsStore store(path());
    store.setSettings(unusualSettings());

    QSettings file(path(), QSettings::IniFormat);
    EXPECT_EQ(file.value("terminal.extra").toString(), "kept");
    // The unquoted commas make this a list, and it must still be one after the rewrites, not a
    // single quoted string.
    EXPECT_EQ(file.value("window.geometry").toStringList(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(file.value("plugins/enabled").toString(), "true");
}

TEST_F(SettingsStoreTest, MalformedFileLoadsDefaultsAndIsKeptBesideTheRepairedOne)
{
    // The length is passed because the bytes include a zero, where QByteArray would otherwise stop
    // reading the literal.
    QByteArray garbage("[General\n\x00\x01\xff\xfe terminal.fontSize=\"12\n=\n[[[\n", 40);
    writeFile(garbage);

    SettingsStore store(path());
    EXPECT_EQ(store.settings(), AppSettings());
    EXPECT_EQ(stored("terminal.theme"), "Green on Black");

    // The copy's name ends in a part that is not fixed here, so it is found by pattern.
    const QStringList copies =
        QDir(dir_.path()).entryList({"settings.conf.malformed-*"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(dir_.filePath(copies.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), garbage);

    // A well-formed file gets no copy.
    SettingsStore again(path());
    EXPECT_EQ(QDir(dir_.path()).entryList({"settings.conf.malformed-*"}, QDir::Files).size(), 1);
}

// Collects what the store reports on stderr (Qt's warnings) while it lives.
class CapturedWarnings {
public:
    // Installing a handler returns the one before it, which the destructor puts back.
    CapturedWarnings() { previous_ = qInstallMessageHandler(&CapturedWarnings::collect); }
    ~CapturedWarnings() { qInstallMessageHandler(previous_); }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;
    // Returns the messages so far and empties the list, so the next call reports just what came
    // after this one.
    QStringList take() { return std::exchange(collected(), {}); }

private:
    // The handler is a plain function without access to an object, so the messages live in static
    // storage. Messages nobody takes stay there for the next object.
    static QStringList& collected()
    {
        static QStringList messages;
        return messages;
    }
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Messages of other types are dropped while this handler is installed; they are not passed
        // on to the previous one.
        if (type == QtWarningMsg)
            collected().append(message);
    }
    QtMessageHandler previous_;
};

TEST_F(SettingsStoreTest, UnwritableFileLoadsDefaultsAndEachFailedSaveIsReported)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir("settings.conf")); // a directory where the file should be
    CapturedWarnings warnings;

    SettingsStore store(path());
    EXPECT_EQ(store.settings(), AppSettings());
    const QString report = "Quillnest: the settings could not be saved to " + path() +
        "; changes last only until the application quits";
    // Constructing the store saves once and so warns once. Taking the messages here keeps this
    // warning out of the count for setSettings below.
    EXPECT_EQ(warnings.take(), QStringList{report});
    const AppSettings settings = unusualSettings();
    store.setSettings(settings);
    // The new record holds in memory although it could not be saved.
    EXPECT_EQ(store.settings(), settings);
    EXPECT_EQ(warnings.take(), QStringList{report});
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(SettingsStoreTest, MalformedFileThatCannotBeCopiedIsReported)
{
    const QByteArray garbage("[General\n\x00\x01\xff\xfe terminal.fontSize=\"12\n=\n[[[\n", 40);
    writeFile(garbage);
    // No file may grow now (root too), so neither the copy nor the rewrite can be written.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the store can handle.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit none = previous;
    // Just the soft limit goes to zero, so it can be raised again afterwards.
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    CapturedWarnings warnings;
    const AppSettings loaded = SettingsStore(path()).settings();
    // The limit and the signal handler are restored before the first check on the result, so a
    // failure can still be written to a log file.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(loaded, AppSettings());
    const QStringList reported = warnings.take();
    // The rewrite fails as well, but a single warning has to cover both.
    ASSERT_EQ(reported.size(), 1);
    // Compared by its start, because the end of the copy's name varies.
    EXPECT_TRUE(reported[0].startsWith("Quillnest: the settings file " + path() +
        " is malformed and will be rewritten, but no copy of it could be kept as " + path() +
        ".malformed-"))
        << reported[0].toStdString();
    EXPECT_EQ(fileContents(), garbage) << "the original is untouched";
    EXPECT_EQ(QDir(dir_.path()).entryList({"settings.conf.malformed-*"}, QDir::Files).size(), 0);
}

TEST(SharedSettingsStoreTest, IsOneStoreOverTheUsersConfigurationFile)
{
    // Both threads may be the first to ask for the shared store. They write to separate elements,
    // and the joins come before the reads, so the array needs no lock.
    SettingsStore* fromThreads[2] = {};
    std::thread first([&] { fromThreads[0] = &SettingsStore::shared(); });
    std::thread second([&] { fromThreads[1] = &SettingsStore::shared(); });
    first.join();
    second.join();

    EXPECT_EQ(fromThreads[0], fromThreads[1]);
    EXPECT_EQ(&SettingsStore::shared(), fromThreads[0]);
    const QString expectedFile =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        "/Quillnest/Quillnest.conf";
    EXPECT_EQ(SettingsStore::shared().fileName(), expectedFile);
    // The file must exist without any setSettings call here, because creating the store already
    // saves the record.
    EXPECT_TRUE(QFile::exists(expectedFile));
    // Expects the default, so the configuration directory used for the run must not already hold
    // another history size.
    EXPECT_EQ(
        QSettings(expectedFile, QSettings::IniFormat).value("terminal.historySize").toString(),
        "10000");
}

} // namespace
