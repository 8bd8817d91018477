#include "session/terminal_window_view_controller.h"

#include "editing/command_line_event_monitor.h"
#include "editing/native_terminal_view.h"
#include "session/background_surface.h"
#include "session/directory_title_rules.h"
#include "session/middle_elided_label.h"
#include "session/program_lookup.h"
#include "session/shell_environment.h"
#include "session/shell_integration.h"
#include "session/font_zoom.h"
#include "session/terminal_font.h"
#include "session/termination_notice.h"
#include "session/themed_panel.h"
#include "settings/color_blending.h"
#include "settings/settings_store.h"
#include "settings/terminal_theme.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

constexpr int kMargin = 10;
constexpr int kPathBarGap = 8;
constexpr int kPathBarHeight = 24;
constexpr int kPathBarTextInset = 8;
constexpr qreal kPathBarCornerRadius = 4;
constexpr qreal kPathBarFontSize = 11;
constexpr double kPathBarWhiteBlend = 0.18;
constexpr double kPathBarTextAlpha = 0.95;
constexpr int kWorkingDirectoryPollMs = 600;

// The Qt parent owns the panel, so the plain pointers kept by the controller are not deleted by
// hand.
ThemedPanel* namedPanel(const char* name, QWidget* parent)
{
    auto* panel = new ThemedPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

} // namespace

// Members are initialized in the order the class declares them, which puts each container ahead of
// the widgets that take it as their parent.
TerminalWindowViewController::TerminalWindowViewController(
    SettingsStore& settingsStore, QString startupDirectory, QStringList command, QWidget* parent)
    : QWidget(parent), settingsStore_(settingsStore),
      startupDirectory_(std::move(startupDirectory)), command_(std::move(command)),
      interfaceContainer_(namedPanel("interfaceContainer", this)),
      contentContainer_(namedPanel("contentContainer", interfaceContainer_)),
      pathBarContainer_(namedPanel("pathBarContainer", interfaceContainer_)),
      pathBarLabel_(new MiddleElidedLabel(pathBarContainer_)),
      terminalView_(new NativeTerminalView(contentContainer_))
{
    pathBarLabel_->setObjectName(QStringLiteral("pathBarLabel"));
    cwdPollTimer_.setInterval(kWorkingDirectoryPollMs);
    connect(&cwdPollTimer_, &QTimer::timeout, this,
        &TerminalWindowViewController::pollWorkingDirectory);

    // The order matters: the layout places the background surface made in the first step, and the
    // settings applied in the third update that surface's covers.
    setupBackground();
    setupLayout();
    setupTerminal();
    // Stored as given first, since updateTitle() records a directory only when it comes out
    // absolute.
    titleState_.setCurrentWorkingDirectoryPath(startupDirectory_);
    updateTitle(startupDirectory_);
}

TerminalWindowViewController::~TerminalWindowViewController()
{
    // The terminal view outlives this part of the object (children go with QWidget), so nothing
    // it reports from now on may reach the half-destroyed controller.
    terminalView_->disconnect(this);
    // The monitor was built on the terminal view and this controller, so it is destroyed while
    // both still exist.
    mouseEventMonitor_.reset();
    cwdPollTimer_.stop();
    terminalView_->terminateProcess();
}

void TerminalWindowViewController::setupBackground()
{
    backgroundSurface_ = new BackgroundSurface(this);
    backgroundSurface_->setObjectName(QStringLiteral("backgroundSurface"));
    // The surface learns what covers it whenever the containers move, change size or colour.
    contentContainer_->installEventFilter(this);
    for (ThemedPanel* cover : {interfaceContainer_, contentContainer_}) {
        connect(cover, &ThemedPanel::fillColorChanged, this,
            &TerminalWindowViewController::updateBackgroundCovers);
    }
    connect(backgroundSurface_, &BackgroundSurface::shownColorChanged, this,
        &TerminalWindowViewController::updateTerminalBackdrop);
}

bool TerminalWindowViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == contentContainer_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        updateBackgroundCovers();
    }
    // The event is only observed; passing it on lets the container handle its resize or move as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void TerminalWindowViewController::updateBackgroundCovers()
{
    // The interface container lies over the whole page; over the terminal's frame lie the
    // content container and the terminal's own translucent background as well (the path bar
    // counts as margin: its rounded corners show the margin's colour).
    const QColor interfaceFill = interfaceContainer_->fillColor();
    const QRegion content(contentContainer_->geometry());
    backgroundSurface_->setCovers({
        {QRegion(rect()) - content, {interfaceFill}},
        {content,
            {interfaceFill, contentContainer_->fillColor(), terminalView_->defaultBackground()}},
    });
    updateTerminalBackdrop();
}

void TerminalWindowViewController::updateTerminalBackdrop()
{
    // The terminal paints its translucent background over what the surface and the containers
    // show behind it, so the window need not paint those with each of its repaints.
    const EightBitColor behind = colorSeenThrough(backgroundSurface_->shownColor(),
        {interfaceContainer_->fillColor(), contentContainer_->fillColor()});
    terminalView_->setBackdropColor(QColor(behind[0], behind[1], behind[2]));
}

void TerminalWindowViewController::setupLayout()
{
    QFont pathFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    pathFont.setPointSizeF(kPathBarFontSize);
    pathFont.setWeight(QFont::Normal);
    pathBarLabel_->setFont(pathFont);
    showPathInPathBar(normalizedPathBarText(startupDirectory_));

    // The background and the interface share the whole page, the interface in front.
    auto* pageLayout = new QGridLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(backgroundSurface_, 0, 0);
    pageLayout->addWidget(interfaceContainer_, 0, 0);
    interfaceContainer_->raise();

    // The gap is a fixed spacing rather than the layout's spacing, so it stays while the hidden
    // path bar takes no room: the terminal ends 18 points above the bottom, or 42 with the bar.
    auto* interfaceLayout = new QVBoxLayout(interfaceContainer_);
    interfaceLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    interfaceLayout->setSpacing(0);
    // The stretch of 1 gives the terminal all the height that the margins, the gap and the path
    // bar leave.
    interfaceLayout->addWidget(contentContainer_, 1);
    interfaceLayout->addSpacing(kPathBarGap);
    interfaceLayout->addWidget(pathBarContainer_);

    auto* pathBarLayout = new QHBoxLayout(pathBarContainer_);
    pathBarLayout->setContentsMargins(kPathBarTextInset, 0, kPathBarTextInset, 0);
    pathBarLayout->addWidget(pathBarLabel_, 1, Qt::AlignVCenter);

    // This comes last because it activates both the page's and the interface's layout, which must
    // exist by then.
    setPathBarVisible(false);
}

void TerminalWindowViewController::setupTerminal()
{
    // The signals are connected before the settings are applied, so anything the view reports
    // while it takes its font and colours already reaches the handlers.
    connect(terminalView_, &HostedTerminalView::sizeChanged, this,
        &TerminalWindowViewController::handleSizeChanged);
    connect(terminalView_, &HostedTerminalView::titleChanged, this,
        &TerminalWindowViewController::handleTitleSet);
    connect(terminalView_, &HostedTerminalView::currentDirectoryChanged, this,
        &TerminalWindowViewController::handleCurrentDirectory);
    connect(terminalView_, &HostedTerminalView::processTerminated, this,
        &TerminalWindowViewController::handleProcessTerminated);
    // Zoom requests are passed from signal to signal and leave fontZoomSteps_ alone; the new step
    // count has to come in through setFontZoomSteps().
    connect(terminalView_, &HostedTerminalView::zoomRequested, this,
        &TerminalWindowViewController::fontZoomRequested);
    connect(terminalView_, &HostedTerminalView::zoomResetRequested, this,
        &TerminalWindowViewController::fontZoomResetRequested);

    terminalView_->setContextMenu(buildContextMenu());

    auto* contentLayout = new QVBoxLayout(contentContainer_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(terminalView_);

    applyCurrentSettings();
    installCommandLineClickMonitor();
}

QMenu* TerminalWindowViewController::buildContextMenu()
{
    auto* menu = new QMenu(QStringLiteral("Context"), this);
    // The actions are connected to the view itself, so Qt drops the connections with the view and
    // the controller takes no part in editing.
    NativeTerminalView* view = terminalView_;
    connect(menu->addAction(QStringLiteral("Cut")), &QAction::triggered, view,
        &NativeTerminalView::cut);
    connect(menu->addAction(QStringLiteral("Copy")), &QAction::triggered, view,
        &NativeTerminalView::copy);
    connect(menu->addAction(QStringLiteral("Paste")), &QAction::triggered, view,
        &NativeTerminalView::paste);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Select All")), &QAction::triggered, view,
        &NativeTerminalView::selectUserInput);
    return menu;
}

void TerminalWindowViewController::installCommandLineClickMonitor()
{
    // An existing monitor is kept, so a repeated call does not put a second one on the same view.
    if (!mouseEventMonitor_) {
        mouseEventMonitor_ = std::make_unique<CommandLineEventMonitor>(terminalView_, this);
    }
}

// Can be called again at any time after construction: it sets values on existing widgets and keeps
// the tab's zoom, which is applied on top of the saved font size.
void TerminalWindowViewController::applyCurrentSettings()
{
    const AppSettings settings = settingsStore_.settings();
    applyZoomedFont(settings);
    terminalView_->setAltSendsEscape(true);
    terminalView_->setBackspaceSendsControlH(false);
    terminalView_->setMouseReportingAllowed(true);
    // The view takes an int, so the setting is clamped before the cast: -5 becomes 0 and
    // 3000000000 becomes 2147483647 instead of wrapping to a negative number.
    terminalView_->setScrollbackLines(static_cast<int>(
        std::clamp<std::int64_t>(settings.scrollback, 0, std::numeric_limits<int>::max())));
    pathBarContainer_->setCornerRadius(kPathBarCornerRadius);

    const TerminalTheme theme = resolveTerminalTheme(settings.theme);
    interfaceContainer_->setFillColor(background(theme));
    contentContainer_->setFillColor(background(theme));
    terminalView_->setDefaultColors(foreground(theme), background(theme));
    terminalView_->setAnsiColors(ansiColors(theme));
    pathBarContainer_->setFillColor(blended(background(theme), kPathBarWhiteBlend, Qt::white));
    QColor pathText = foreground(theme);
    // Only the opacity differs from the theme's foreground, so the path follows the theme's text
    // colour.
    pathText.setAlphaF(kPathBarTextAlpha);
    QPalette palette = pathBarLabel_->palette();
    palette.setColor(QPalette::WindowText, pathText);
    pathBarLabel_->setPalette(palette);
    // The fill colour signals above may already have updated the covers, but before the terminal
    // had its new default background. This last call reads all three colours in their final state.
    updateBackgroundCovers();
}

void TerminalWindowViewController::setFontZoomSteps(int steps)
{
    fontZoomSteps_ = steps;
    applyZoomedFont(settingsStore_.settings());
}

void TerminalWindowViewController::applyZoomedFont(const AppSettings& settings)
{
    // The bounded count is stored back, so fontZoomSteps() tells the zoom in use. The bound
    // depends on the saved size, which is why it is worked out again whenever settings are
    // applied.
    fontZoomSteps_ = boundedZoomSteps(settings.fontSize, fontZoomSteps_);
    terminalView_->setTerminalFont(
        terminalFont(settings.fontName, zoomedFontSize(settings.fontSize, fontZoomSteps_)));
}

void TerminalWindowViewController::startShell()
{
    const AppSettings settings = settingsStore_.settings();
    QStringList environment = buildShellEnvironment(settings);
    ShellCommand shell = command_.isEmpty() ? chooseShell() : programToRun(environment);
    if (command_.isEmpty()) {
        loadShellIntegrationIfWanted(shell, environment);
    }
    // A start directory that is not there (mistyped in the settings, or removed since) would
    // leave the shell in the application's own working directory; home is where a user expects it.
    const QString directory =
        QFileInfo(startupDirectory_).isDir() ? startupDirectory_ : QDir::homePath();
    if (!terminalView_->startProcess(shell.shellPath, shell.arguments, environment, directory)) {
        terminalView_->feedText(startFailureNotice(shell.shellPath));
    }
    startWorkingDirectoryPolling();
}

ShellCommand TerminalWindowViewController::programToRun(const QStringList& environment)
{
    const QString pathPrefix = QStringLiteral("PATH=");
    QString searchPath;
    for (const QString& entry : environment) {
        if (entry.startsWith(pathPrefix)) {
            // There is no early exit, so the last PATH entry would win; without one the search
            // path stays empty.
            searchPath = entry.mid(pathPrefix.size());
        }
    }
    if (std::optional<ShellCommand> found = commandToRun(command_, searchPath)) {
        return *found;
    }
    // Started anyway, so the tab shows the exit status a shell gives a missing program; the
    // reason is written both where the application was launched and in the tab itself.
    const QString notice = commandNotFoundNotice(command_.first());
    std::fprintf(stderr, "%s\n", qPrintable(notice));
    // The terminal needs the carriage return as well as the line feed for the program's output to
    // begin in the first column.
    terminalView_->feedText(notice + QStringLiteral("\r\n"));
    // The first element is the program and the rest its arguments; `command_` is not empty here,
    // as startShell() calls this only in that case.
    return {command_.first(), command_.mid(1)};
}

// The timer first fires one full interval after this call, 600 milliseconds later.
void TerminalWindowViewController::startWorkingDirectoryPolling() { cwdPollTimer_.start(); }

void TerminalWindowViewController::pollWorkingDirectory()
{
    const std::optional<QString> directory = terminalView_->foregroundWorkingDirectory();
    // When the directory cannot be told, the last known one stays in the title and the path bar.
    if (directory && !directory->isEmpty()) {
        updateTitle(*directory);
    }
}

std::optional<QString> TerminalWindowViewController::runningProgramName() const
{
    const std::optional<pty::ForegroundProgram> program = terminalView_->foregroundProgram();
    // Without a command, the child in the foreground is the shell itself at its prompt, which is
    // not worth naming. With a command, that same child is the program the tab was opened for, so
    // its name is returned.
    if (!program || (program->isChild && command_.isEmpty())) {
        return std::nullopt;
    }
    return QString::fromStdString(program->name);
}

std::optional<QString> TerminalWindowViewController::currentWorkingDirectoryPath() const
{
    return titleState_.currentWorkingDirectoryPath();
}

void TerminalWindowViewController::setPathBarVisible(bool visible)
{
    pathBarVisible_ = visible;
    pathBarContainer_->setVisible(visible);
    // The height is fixed at 24 or 0, so a hidden bar cannot claim room in the column.
    pathBarContainer_->setFixedHeight(visible ? kPathBarHeight : 0);
    // Activating the layouts here avoids waiting for Qt's posted layout request. The page goes
    // first, since it sizes the container whose layout is activated next.
    layout()->activate();
    interfaceContainer_->layout()->activate();
}

void TerminalWindowViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later showings, such as switching back to this tab, skip the start. The flag is set before
    // the timer is queued, so a second showing in between cannot start another shell.
    if (!shellStarted_) {
        // The window lays its pages out in the events that follow the first showing: the shell
        // starts once they are handled, on a terminal of the size it is seen at, so that what
        // its start-up files print and its first prompt are laid out for that width.
        shellStarted_ = true;
        // With `this` as the context object, Qt drops the call if the tab is destroyed before the
        // timer fires.
        QTimer::singleShot(0, this, [this] { startShell(); });
    }
    refreshWindowTitle();
    terminalView_->setFocus(Qt::OtherFocusReason);
}

void TerminalWindowViewController::handleSizeChanged(int columns, int rows)
{
    titleState_.setTerminalSize(columns, rows);
    refreshWindowTitle();
}

void TerminalWindowViewController::pinTitle(const QString& title)
{
    titleState_.pinTitle(title);
    refreshWindowTitle();
}

void TerminalWindowViewController::handleTitleSet(const QString& title)
{
    titleState_.applyProgramTitle(title);
    refreshWindowTitle();
}

void TerminalWindowViewController::handleCurrentDirectory(const QString& text)
{
    // An empty report is ignored here, because updateTitle() would otherwise derive a folder title
    // from it.
    if (!text.isEmpty()) {
        updateTitle(text);
    }
}

void TerminalWindowViewController::handleProcessTerminated(std::optional<int> exitCode)
{
    terminalView_->feedText(terminationNotice(exitCode));
}

void TerminalWindowViewController::updateTitle(const QString& pathLikeValue)
{
    // A value that is not absolute may still change the title, but the path bar keeps the last
    // absolute path.
    if (const std::optional<QString> path = titleState_.updateFromPathLikeValue(pathLikeValue)) {
        showPathInPathBar(*path);
    }
    refreshWindowTitle();
}

void TerminalWindowViewController::showPathInPathBar(const QString& path)
{
    pathBarLabel_->setFullText(path);
    pathBarLabel_->setToolTip(path);
}

void TerminalWindowViewController::refreshWindowTitle()
{
    const QString title = titleState_.windowTitle();
    // The poll comes through here even when nothing has moved, so comparing first keeps it from
    // emitting the same title every 0.6 seconds. The text is stored before the signal, so a slot
    // that reads windowTitleText() gets the new title.
    if (title != windowTitleText_) {
        windowTitleText_ = title;
        emit tabTitleChanged(title);
    }
}
