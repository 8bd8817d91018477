// Starts the real application on the X server and looks at what it puts on the screen.
#include "settings/settings_store.h"
#include "settings/terminal_theme.h"
#include "wait_until.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

constexpr TerminalTheme kTheme = TerminalTheme::SolarizedDark;

int colourDistance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
        std::abs(a.blue() - b.blue());
}

// The translucent theme background over the drifting surface stays within a few steps of the
// theme's own colour.
bool isThemeBackground(QColor pixel) { return colourDistance(pixel, background(kTheme)) <= 30; }

bool isThemeForeground(QColor pixel) { return colourDistance(pixel, foreground(kTheme)) <= 90; }

struct ScreenReading {
    QRect themedArea;
    int textPixelsInFirstRows = 0;
    int textPixelsInLastRows = 0;
};

// Finds the area painted in the theme's background and counts the text-coloured pixels in the
// first and last 40 pixel rows of its left half (away from the scroll bar on the right).
std::optional<ScreenReading> readScreen()
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QRect area;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (isThemeBackground(image.pixelColor(x, y))) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    if (area.width() < 400 || area.height() < 300) {
        return std::nullopt;
    }
    ScreenReading reading{area};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const bool firstRows = y < area.top() + 40;
        const bool lastRows = y > area.bottom() - 40;
        if (!firstRows && !lastRows) {
            continue;
        }
        for (int x = area.left(); x < area.left() + area.width() / 2; ++x) {
            if (isThemeForeground(image.pixelColor(x, y))) {
                (firstRows ? reading.textPixelsInFirstRows : reading.textPixelsInLastRows) += 1;
            }
        }
    }
    return reading;
}

TEST(ApplicationWindowXvfbTest, ShowsTheShellPromptInTheThemeColours)
{
    // The application reads the same per-user settings file as every launch would.
    const QString settingsFile =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Quillnest/Quillnest.conf");
    {
        SettingsStore store(settingsFile);
        AppSettings settings = store.settings();
        settings.theme = rawValue(kTheme);
        store.setSettings(settings);
    }
    QProcess application;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/bash"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    application.setProcessEnvironment(environment);
    application.setProgram(QStringLiteral(QUILLNEST_EXECUTABLE));
    application.start();
    ASSERT_TRUE(application.waitForStarted());

    std::optional<ScreenReading> reading;
    const bool promptShown = waitUntil(
        [&] {
            reading = readScreen();
            return reading && reading->textPixelsInFirstRows > 20;
        },
        20000);

    EXPECT_TRUE(promptShown) << "themed area " << (reading ? reading->themedArea.width() : 0) << "x"
                             << (reading ? reading->themedArea.height() : 0);
    if (reading) {
        EXPECT_GE(reading->themedArea.width(), 1000);
        // Only the prompt has been written: the bottom of the terminal is empty.
        EXPECT_EQ(reading->textPixelsInLastRows, 0);
    }
    application.terminate();
    EXPECT_TRUE(application.waitForFinished(10000));
}

} // namespace
