/*
 * Checks the rules behind the preferences window without opening one: font sizes, the font menu,
 * the download table, and the conversion between control values and stored settings. Most tests
 * run a table of inputs through one function. The conversion tests share typicalControls, change
 * single fields and look at the settings that come out, so they also pin down the defaults and
 * limits.
 */
#include "preferences/font_download_table.h"
#include "preferences/font_menu.h"
#include "preferences/font_size_rules.h"
#include "preferences/preferences_choices.h"
#include "preferences/preferences_controls.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FontSizeRulesTest, NearestAllowedSizePrefersTheSmallerOnTies)
{
    // The allowed sizes are 12, 14, 16 and 18. 13 and 17 lie midway and go down to 12 and 16; 16.9
    // is 0.9 from 16 and 1.1 from 18, so it gives 16. Sizes outside the list go to its nearer end.
    // NaN compares false with everything, so it needs a defined answer, here 12.
    const struct {
        double size;
        double nearest;
    } cases[] = {{12, 12}, {13, 12}, {14, 14}, {15, 14}, {16.9, 16}, {17, 16}, {18, 18}, {40, 18},
        {9.5, 12}, {-3, 12}, {std::nan(""), 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(nearestAllowedFontSize(c.size), c.nearest);
    }
}

TEST(FontSizeRulesTest, TheSizeShowsInPoints)
{
    const struct {
        double size;
        const char* shown;
    } cases[] = {{12, "12 pt"}, {14, "14 pt"}, {12.5, "12.5 pt"}, {18, "18 pt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(fontSizeText(c.size).toStdString(), c.shown);
    }
}

TEST(FontMenuTest, InstalledMonospacedFamiliesFollowTheSpecifiedNamesOnce)
{
    // "Courier" and "Menlo" are left out as names the menu already specifies, and the repeated
    // "DejaVu Sans Mono" appears once. The order ignores case: by character code "noto mono" would
    // come after "Noto Sans Mono".
    const QStringList extras = extraFixedPitchFamilies({"Noto Sans Mono", "Courier",
        "DejaVu Sans Mono", "Menlo", "noto mono", "DejaVu Sans Mono"});
    EXPECT_EQ(extras, (QStringList{"DejaVu Sans Mono", "noto mono", "Noto Sans Mono"}));
}

TEST(FontSizeRulesTest, StepperMovesThroughTheListAndBeepsAtTheEnds)
{
    using Kind = FontSizeStep::Kind;
    // A beep carries the unchanged size. A size that is not in the list, such as 13, is ignored
    // rather than moved to a neighbour, and so is a segment that is neither smaller nor larger.
    const struct {
        double from;
        int segment;
        FontSizeStep step;
    } cases[] = {
        {14, kLargerSegment, {Kind::Resize, 16}},
        {16, kLargerSegment, {Kind::Resize, 18}},
        {18, kLargerSegment, {Kind::Beep, 18}},
        {16, kSmallerSegment, {Kind::Resize, 14}},
        {12, kSmallerSegment, {Kind::Beep, 12}},
        {13, kLargerSegment, {Kind::Ignore, 0}},
        {14, 2, {Kind::Ignore, 0}},
        {14, -1, {Kind::Ignore, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " segment " << c.segment);
        EXPECT_EQ(adjustFontSize(c.from, c.segment), c.step);
    }
}

// The theme, directory mode, paths and line counts differ from the defaults tested below, so a
// field that was not copied shows up. The counts lie within the limits and come back as the same
// text, which the round trip relies on.
PreferencesControlValues typicalControls()
{
    PreferencesControlValues controls;
    controls.theme = "Nord";
    controls.fontName = "Hack";
    controls.fontSize = 16;
    controls.scrollbackText = "2500";
    controls.startupDirectoryText = "~/src";
    controls.newSessionDirectoryMode = "Use Active Tab/Window Directory";
    controls.persistentHistory = false;
    controls.historyFileText = "~/.history";
    controls.historySizeText = "300";
    return controls;
}

TEST(SettingsFromControlsTest, EveryFieldComesFromItsControl)
{
    const AppSettings settings = settingsFromControls(typicalControls());

    AppSettings expected;
    expected.theme = "Nord";
    expected.fontName = "Hack";
    expected.fontSize = 16;
    expected.scrollback = 2500;
    expected.startupDirectory = "~/src";
    expected.newSessionDirectoryMode = "Use Active Tab/Window Directory";
    expected.persistentHistory = false;
    expected.historyFile = "~/.history";
    expected.historySize = 300;
    EXPECT_EQ(settings, expected);
}

TEST(SettingsFromControlsTest, LineCountFieldsFallBackAndStayInRange)
{
    // The number at the start of the text counts: "12abc" reads as 12 and is raised to the minimum
    // of 100. Text without a number, zero and negative values give the default, 5000 or 10000. A
    // number too large for 64 bits gives the maximum of 1,000,000, not the default.
    const struct {
        const char* text;
        std::int64_t scrollback;
        std::int64_t historySize;
    } cases[] = {{"abc", 5000, 10000}, {"", 5000, 10000}, {"0", 5000, 10000}, {"-20", 5000, 10000},
        {"50", 100, 100}, {"100", 100, 100}, {"250", 250, 250}, {" 250", 250, 250},
        {"12abc", 100, 100}, {"1000001", 1'000'000, 1'000'000},
        {"99999999999999999999", 1'000'000, 1'000'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PreferencesControlValues controls = typicalControls();
        controls.scrollbackText = c.text;
        controls.historySizeText = c.text;
        const AppSettings settings = settingsFromControls(controls);
        EXPECT_EQ(settings.scrollback, c.scrollback);
        EXPECT_EQ(settings.historySize, c.historySize);
    }
}

TEST(SettingsFromControlsTest, EmptyTextsAndUnselectedMenusTakeTheDefaults)
{
    PreferencesControlValues controls = typicalControls();
    controls.theme.reset();
    controls.newSessionDirectoryMode.reset();
    controls.startupDirectoryText = "";
    controls.historyFileText = "";
    const AppSettings empty = settingsFromControls(controls);
    EXPECT_EQ(empty.theme, "Green on Black");
    EXPECT_EQ(empty.newSessionDirectoryMode, "Use Default Directory");
    EXPECT_EQ(empty.startupDirectory, "~/");
    EXPECT_EQ(empty.historyFile, "~/.quillnest");

    // Only an empty text takes the default; blanks are kept exactly as typed.
    controls.startupDirectoryText = "   ";
    controls.historyFileText = "  ";
    const AppSettings blank = settingsFromControls(controls);
    EXPECT_EQ(blank.startupDirectory, "   ");
    EXPECT_EQ(blank.historyFile, "  ");
}

TEST(ControlsFromSettingsTest, ShowsTheRecordAndRoundTrips)
{
    const AppSettings settings = settingsFromControls(typicalControls());
    EXPECT_EQ(controlsFromSettings(settings), typicalControls());
}

TEST(ControlsFromSettingsTest, UnknownValuesSelectNothingButKeepTheFontName)
{
    AppSettings settings;
    // Theme names are matched with case, so "nord" does not select "Nord".
    settings.theme = "nord";
    settings.newSessionDirectoryMode = "Somewhere Else";
    settings.fontName = "Comic Mono";
    settings.fontSize = 13;

    const PreferencesControlValues controls = controlsFromSettings(settings);

    EXPECT_FALSE(controls.theme.has_value());
    EXPECT_FALSE(controls.newSessionDirectoryMode.has_value());
    EXPECT_EQ(controls.fontName, "Comic Mono");
    EXPECT_EQ(controls.fontSize, 12);
    // Saving writes what the controls show, so the unknown theme turns into the default and size
    // 13 into 12, while the unknown font name survives.
    const AppSettings saved = settingsFromControls(controls);
    EXPECT_EQ(saved.theme, "Green on Black");
    EXPECT_EQ(saved.fontName, "Comic Mono");
    EXPECT_EQ(saved.fontSize, 12);
}

TEST(FontMenuTest, MarksOnlyMissingFontsThatCanBeInstalled)
{
    // "Hack" is in both sets and must stay unmarked because it is installed. "PT Mono" and "Fira
    // Code" are installable and missing, so they get the marker.
    const QSet<QString> installed = {"Menlo", "Hack"};
    const QSet<QString> installable = {"Hack", "Fira Code", "PT Mono"};

    const std::vector<FontMenuItem> items =
        fontMenuItems([&](const QString& f) { return installed.contains(f); },
            [&](const QString& f) { return installable.contains(f); });

    ASSERT_EQ(items.size(), 15u);
    QStringList names;
    QStringList marked;
    for (const FontMenuItem& item : items) {
        names.append(item.name);
        if (item.showsDownloadMarker) {
            marked.append(item.name);
        }
    }
    EXPECT_EQ(names, preferencesFontNames());
    EXPECT_EQ(names.first(), "Menlo");
    EXPECT_EQ(names.last(), "Hack");
    // Marked names come in menu order, not in the order of the set above.
    EXPECT_EQ(marked, QStringList({"PT Mono", "Fira Code"}));

    // With every font both installed and installable, being installed wins and no marker is left.
    const auto all = [](const QString&) { return true; };
    for (const FontMenuItem& item : fontMenuItems(all, all)) {
        EXPECT_FALSE(item.showsDownloadMarker) << item.name.toStdString();
    }
}

TEST(FontMenuTest, SelectionAndChosenName)
{
    const auto none = [](const QString&) { return false; };
    const std::vector<FontMenuItem> items = fontMenuItems(none, none);
    // The menu has 15 entries, so "Hack", the last, is at 14. A name that is not in the menu
    // selects entry 0, "Menlo".
    EXPECT_EQ(fontMenuSelectionIndex(items, "Hack"), 14);
    EXPECT_EQ(fontMenuSelectionIndex(items, "Fira Code"), 9);
    EXPECT_EQ(fontMenuSelectionIndex(items, "Comic Mono"), 0);

    EXPECT_EQ(chosenFontName(QVariant(QStringLiteral("Hack"))), "Hack");
    EXPECT_EQ(chosenFontName(QVariant()), "Menlo");
    // A QVariant can turn 7 into the text "7", so this checks that a value of another type is not
    // taken for a font name.
    EXPECT_EQ(chosenFontName(QVariant(7)), "Menlo");
}

TEST(FontDownloadTableTest, SevenFontsOneHTTPSSourceEach)
{
    const QMap<QString, QStringList> urls = downloadableFontURLs(kFontDownloadHost);

    EXPECT_EQ(QSet<QString>(urls.keyBegin(), urls.keyEnd()),
        QSet<QString>({"PT Mono", "Fira Code", "JetBrains Mono", "Source Code Pro", "IBM Plex Mono",
            "Inconsolata", "Hack"}));
    for (auto it = urls.begin(); it != urls.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Asserted, not just expected, because first() on an empty list is not allowed.
        ASSERT_EQ(it.value().size(), 1);
        EXPECT_TRUE(it.value().first().startsWith("https://")) << it.value().first().toStdString();
        // A downloadable font that the menu does not list could not be picked there.
        EXPECT_TRUE(preferencesFontNames().contains(it.key()));
    }
    EXPECT_EQ(urls.value("Hack").first(),
        kFontDownloadHost + "/source-foundry/Hack/master/build/ttf/Hack-Regular.ttf");
}

} // namespace
