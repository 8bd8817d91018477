#pragma once

#include "settings/settings_store.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class HostedTerminalView;
class TerminalWindowViewController;

/// For its lifetime, makes the application's SHELL a bash without any start-up files and with
/// the fixed prompt "quill$ ", so tabs opened meanwhile run a predictable real shell.
class PlainBashShell {
public:
    static constexpr char prompt[] = "quill$ ";
    /// Whether the terminal shows a prompt (screenText() trims the blank after it).
    static bool showsPrompt(const HostedTerminalView& view);

    PlainBashShell();
    ~PlainBashShell();
    PlainBashShell(const PlainBashShell&) = delete;
    PlainBashShell& operator=(const PlainBashShell&) = delete;

private:
    QTemporaryDir directory_;
    std::optional<QByteArray> savedShell_;
    std::optional<QByteArray> savedPrompt_;
};

/// A settings store on a file of its own, a plain bash, and a directory to start tabs in.
class ControllerFixture {
public:
    ControllerFixture();

    SettingsStore& store() { return *store_; }
    /// A fresh directory for tabs to start in (it has a subdirectory "sub").
    QString workDirectory() const { return work_.path(); }

    /// A tab started in workDirectory(), shown at 800 × 600 and waited for until its shell's
    /// first prompt is on screen.
    std::unique_ptr<TerminalWindowViewController> openTab();

private:
    QTemporaryDir settingsDirectory_;
    QTemporaryDir work_;
    std::unique_ptr<SettingsStore> store_;
    PlainBashShell shell_;
};

/// Everything the terminal keeps, scrollback and screen, one line of text per line.
QString screenText(const HostedTerminalView& view);

/// Writes `text` to the tab's shell, as typed input.
void typeIntoShell(HostedTerminalView& view, const QString& text);
