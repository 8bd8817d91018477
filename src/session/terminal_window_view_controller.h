#pragma once

#include "session/tab_title_state.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

struct AppSettings;
struct ShellCommand;
class BackgroundSurface;
class CommandLineEventMonitor;
class MiddleElidedLabel;
class NativeTerminalView;
class QMenu;
class SettingsStore;
class ThemedPanel;

/// One tab: its page widget, its terminal view and the shell running in it.
///
/// From back to front the page holds the drifting background, then
/// the interface container with the terminal's frame and, under it, the path bar (hidden at
/// first). Construction lays it all out, configures the terminal from the settings, installs the
/// command-line event monitor; the shell starts in the starting directory when the tab is first
/// shown, on a terminal of the size it is shown at. From then on the
/// tab follows the shell's working directory (a poll every 0.6 seconds and OSC 7) and the titles
/// programs set, and keeps windowTitleText() up to date. Destruction is the teardown: the
/// monitor goes, the poll stops and the shell is sent SIGTERM.
///
/// Everything runs on the main thread.
class TerminalWindowViewController : public QWidget {
    Q_OBJECT

public:
    /// `startupDirectory` is the absolute directory the shell starts in. A non-empty `command`
    /// (a program and its arguments) runs instead of the shell, with the shell's environment.
    TerminalWindowViewController(SettingsStore& settingsStore, QString startupDirectory,
        QStringList command = {}, QWidget* parent = nullptr);
    ~TerminalWindowViewController() override;

    TerminalWindowViewController(const TerminalWindowViewController&) = delete;
    TerminalWindowViewController& operator=(const TerminalWindowViewController&) = delete;

    /// Pushes the store's current settings into this tab: the terminal's font (the system
    /// monospaced font when the named one is not installed), keys, scrollback and the theme's
    /// colours. The running shell's own settings (history) are left alone.
    void applyCurrentSettings();

    /// The tab's terminal view; it lives as long as the controller.
    NativeTerminalView* terminalView() const { return terminalView_; }

    /// The program closing this tab would end: one the shell runs in the foreground, or the
    /// tab's own command (-e) while it runs. Nothing for a shell at its prompt, or once the
    /// tab's program has ended.
    std::optional<QString> runningProgramName() const;

    /// The shell's working directory as last learned (the starting directory at first).
    std::optional<QString> currentWorkingDirectoryPath() const;

    bool pathBarVisible() const { return pathBarVisible_; }
    /// Shows or hides the path bar and lays the tab out again at once; the terminal gets the
    /// 24 points of the bar back when it is hidden.
    void setPathBarVisible(bool visible);

    /// Titles the tab `title` until a program sets a title (see TabTitleState::pinTitle).
    void pinTitle(const QString& title);

    /// The tab's title: the current folder, followed by the terminal size when it is known
    /// ("src (80x24)"). It already names the starting folder when construction returns, so a
    /// caller that connects to tabTitleChanged() afterwards reads this first.
    QString windowTitleText() const { return windowTitleText_; }

    /// The font's zoom, in one-point steps from the saved size (see font_zoom.h); never saved.
    /// Setting it applies the zoomed size at once.
    int fontZoomSteps() const { return fontZoomSteps_; }
    void setFontZoomSteps(int steps);

signals:
    /// The title of the tab (and, for the current tab, of its window) changed.
    void tabTitleChanged(const QString& title);
    /// The user asked to zoom the font `steps` steps, or back to the saved size; the window
    /// applies the zoom to all its tabs.
    void fontZoomRequested(int steps);
    void fontZoomResetRequested();

protected:
    /// Starts the shell the first time; refreshes the title and gives the terminal the keyboard
    /// focus each time the tab shows.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupBackground();
    void updateBackgroundCovers();
    void updateTerminalBackdrop();
    void setupLayout();
    void setupTerminal();
    QMenu* buildContextMenu();
    void installCommandLineClickMonitor();
    void startShell();
    /// The program of `command_`, found on the PATH of the child's `environment`; one that is
    /// not there is run as given, after a line in the tab that says so.
    ShellCommand programToRun(const QStringList& environment);
    void applyZoomedFont(const AppSettings& settings);
    void startWorkingDirectoryPolling();
    void pollWorkingDirectory();

    void handleSizeChanged(int columns, int rows);
    void handleTitleSet(const QString& title);
    void handleCurrentDirectory(const QString& text);
    void handleProcessTerminated(std::optional<int> exitCode);

    void updateTitle(const QString& pathLikeValue);
    void showPathInPathBar(const QString& path);
    void refreshWindowTitle();

    SettingsStore& settingsStore_;
    const QString startupDirectory_;
    const QStringList command_;
    BackgroundSurface* backgroundSurface_ = nullptr;
    ThemedPanel* interfaceContainer_;
    ThemedPanel* contentContainer_;
    ThemedPanel* pathBarContainer_;
    MiddleElidedLabel* pathBarLabel_;
    NativeTerminalView* terminalView_;
    std::unique_ptr<CommandLineEventMonitor> mouseEventMonitor_;
    QTimer cwdPollTimer_;
    TabTitleState titleState_;
    QString windowTitleText_;
    bool pathBarVisible_ = false;
    int fontZoomSteps_ = 0;
    bool shellStarted_ = false;
};
