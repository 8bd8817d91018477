/*
 * Checks the terminal colour themes and the colour blending helper against expected values.
 * kThemes holds the expected order, name and colours of each theme, and the first test walks it in
 * step with allTerminalThemes. Further tests cover name lookup with its fallback, the contrast of
 * the ANSI palettes against each background, and blending. Colours are compared through
 * expectColor with a tolerance of one 16-bit step, except where a test needs exact equality.
 */
#include "settings/color_blending.h"
#include "settings/terminal_theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <string>

namespace {

struct Rgba {
    double red, green, blue, alpha;
};

// QColor keeps 16 bits per component.
constexpr double kTolerance = 1.0 / 65535;

// Uses EXPECT rather than ASSERT, so one wrong colour reports all of its differing components. A
// failure points into this function, so callers that loop add a SCOPED_TRACE to say which case it
// was.
void expectColor(const QColor& color, const Rgba& expected)
{
    EXPECT_NEAR(color.redF(), expected.red, kTolerance);
    EXPECT_NEAR(color.greenF(), expected.green, kTolerance);
    EXPECT_NEAR(color.blueF(), expected.blue, kTolerance);
    EXPECT_NEAR(color.alphaF(), expected.alpha, kTolerance);
}

struct ThemeCase {
    TerminalTheme theme;
    const char* name;
    Rgba foreground;
    Rgba background;
};

// Row order matters: row i must match both position i of allTerminalThemes and the enumerator
// whose numeric value is i. A new theme therefore needs its row at the same position as its
// enumerator.
const ThemeCase kThemes[] = {
    {TerminalTheme::GreenOnBlack, "Green on Black", {0.80, 0.98, 0.78, 1.0},
        {0.02, 0.02, 0.02, 0.95}},
    {TerminalTheme::Amber, "Amber", {1.00, 0.78, 0.35, 1.0}, {0.10, 0.07, 0.03, 0.96}},
    {TerminalTheme::Light, "Light", {0.12, 0.14, 0.17, 1.0}, {0.94, 0.95, 0.96, 0.98}},
    {TerminalTheme::SolarizedDark, "Solarized Dark", {0.51, 0.58, 0.59, 1.0},
        {0.00, 0.17, 0.21, 0.97}},
    {TerminalTheme::Dracula, "Dracula", {0.97, 0.97, 0.95, 1.0}, {0.16, 0.17, 0.21, 0.97}},
    {TerminalTheme::Nord, "Nord", {0.85, 0.87, 0.91, 1.0}, {0.18, 0.21, 0.27, 0.97}},
    {TerminalTheme::GruvboxDark, "Gruvbox Dark", {0.92, 0.86, 0.70, 1.0}, {0.16, 0.15, 0.13, 0.98}},
    {TerminalTheme::OneDark, "One Dark", {0.84, 0.87, 0.91, 1.0}, {0.16, 0.18, 0.22, 0.98}},
    {TerminalTheme::TokyoNight, "Tokyo Night", {0.74, 0.78, 0.96, 1.0}, {0.11, 0.13, 0.20, 0.98}},
    {TerminalTheme::Paper, "Paper", {0.18, 0.18, 0.16, 1.0}, {0.97, 0.95, 0.88, 0.98}},
};

TEST(TerminalThemeTest, TenThemesInOrderWithTheirNamesAndColours)
{
    // Must be an ASSERT: the loop indexes both arrays with the same i, and would read past the end
    // of allTerminalThemes if that were the shorter one.
    ASSERT_EQ(std::size(allTerminalThemes), std::size(kThemes));
    for (std::size_t i = 0; i < std::size(kThemes); ++i) {
        const ThemeCase& c = kThemes[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(allTerminalThemes[i], c.theme);
        EXPECT_EQ(static_cast<std::size_t>(c.theme), i);
        EXPECT_EQ(rawValue(c.theme), QString(c.name));
        // The name must survive the round trip: rawValue gives the string, and looking up that
        // string gives the same theme back.
        EXPECT_EQ(terminalThemeFromRawValue(c.name), c.theme);
        expectColor(foreground(c.theme), c.foreground);
        expectColor(background(c.theme), c.background);
    }
}

TEST(TerminalThemeTest, GreenOnBlackBackgroundIsAGrey)
{
    const QColor grey = background(TerminalTheme::GreenOnBlack);
    // Compares the raw 16-bit components exactly, because the tolerance in expectColor would
    // accept a grey whose channels differ by one step.
    EXPECT_EQ(grey.rgba64().red(), grey.rgba64().green());
    EXPECT_EQ(grey.rgba64().green(), grey.rgba64().blue());
    EXPECT_EQ(background(TerminalTheme::SolarizedDark).redF(), 0.0);
}

TEST(TerminalThemeTest, OnlyAnExactNameMatchesAndEverythingElseResolvesToGreenOnBlack)
{
    for (const char* name :
        {"nord", "Nord ", " Nord", "", "NORD", "Green on black", "Tokyo  Night"}) {
        // The added quotes make leading and trailing spaces visible in a failure message.
        SCOPED_TRACE(std::string("\"") + name + "\"");
        // The two lookups differ on purpose: the first reports an unknown name as nullopt, the
        // second turns it into the default theme.
        EXPECT_EQ(terminalThemeFromRawValue(name), std::nullopt);
        EXPECT_EQ(resolveTerminalTheme(name), TerminalTheme::GreenOnBlack);
    }
    // Without these two, a resolver that returned the default for any input would pass.
    EXPECT_EQ(resolveTerminalTheme("Nord"), TerminalTheme::Nord);
    EXPECT_EQ(resolveTerminalTheme("Paper"), TerminalTheme::Paper);
}

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor& color)
{
    // Undoes the sRGB gamma curve for one channel, with a linear piece near black, since the
    // weights below apply to linear light.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
        0.0722 * channel(color.blueF());
}

// Symmetric in its arguments, because the lighter colour goes on top. The 0.05 also keeps the
// divisor above zero: black against white gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TerminalThemeTest, EachThemeHasItsOwnReadableAnsiColours)
{
    constexpr int kBlack = 0;
    constexpr int kWhite = 7;
    // Collects colour 4 of each theme. Equal values collapse in a set, so a palette copied from
    // another theme makes the final size too small.
    std::set<QRgb> blues;
    for (const TerminalTheme theme : allTerminalThemes) {
        SCOPED_TRACE(rawValue(theme).toStdString());
        const std::array<QColor, 16> colors = ansiColors(theme);
        // The background is slightly transparent, but luminance ignores alpha, so contrast is
        // measured as if it were opaque.
        const QColor back = background(theme);
        // The one colour meant to be the background's: black, or white on a light theme.
        const int matchesBackground = luminance(back) > 0.5 ? kWhite : kBlack;
        for (int index = 0; index < 16; ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(colors[size_t(index)].alpha(), 255);
            // The skipped colour may equal the background, which would give a ratio near 1. Its
            // opacity is still checked above.
            if (index != matchesBackground) {
                EXPECT_GE(contrast(colors[size_t(index)], back), 3.0);
            }
        }
        blues.insert(colors[4].rgb());
    }
    EXPECT_EQ(blues.size(), allTerminalThemes.size());
    // Known schemes keep their published colours.
    EXPECT_EQ(ansiColors(TerminalTheme::Dracula)[5], QColor(0xFF, 0x79, 0xC6));
    EXPECT_EQ(ansiColors(TerminalTheme::SolarizedDark)[4], QColor(0x26, 0x8B, 0xD2));
    EXPECT_EQ(ansiColors(TerminalTheme::GruvboxDark)[11], QColor(0xFA, 0xBD, 0x2F));
}

TEST(ColorBlendingTest, MovesEveryComponentIncludingAlphaTowardsTheOtherColour)
{
    const QColor white = Qt::white;
    // The leading :: is required: the local variable is already in scope in its own initialiser
    // and hides the function of the same name.
    const QColor background = ::background(TerminalTheme::GreenOnBlack);
    // 0.02 · 0.82 + 1 · 0.18, and the same for alpha: 0.95 · 0.82 + 0.18.
    expectColor(blended(background, 0.18, white), {0.1964, 0.1964, 0.1964, 0.959});
    // Halfway to transparent black halves each component, alpha included: 0.10 becomes 0.05 and
    // 0.96 becomes 0.48. The colour channels are mixed without being weighted by alpha.
    expectColor(blended(::background(TerminalTheme::Amber), 0.5, QColor::fromRgbF(0, 0, 0, 0)),
        {0.05, 0.035, 0.015, 0.48});
    // The ends of the range: 0 leaves the colour as it was and 1 gives the other colour in full.
    expectColor(blended(background, 0.0, white), {0.02, 0.02, 0.02, 0.95});
    expectColor(blended(background, 1.0, white), {1, 1, 1, 1});
}

} // namespace
