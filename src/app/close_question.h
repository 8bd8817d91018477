#pragma once

#include <QList>
#include <QString>

#include <optional>

/// A tab whose closing would end a running program.
struct BusyTab {
    /// The tab's title, as its tab shows it.
    QString title;
    /// The program's command name, such as "vim".
    QString program;
};

/// What is being closed.
enum class ClosingScope { Tab, Window, Application };

/// The question asked before closing ends running programs.
struct CloseQuestion {
    QString text;
    /// The list of the tabs when there are several; empty otherwise.
    QString details;
    /// The title of the button that closes ("Close", or "Quit" for the application).
    QString closeButton;

    bool operator==(const CloseQuestion&) const = default;
};

/// The question for closing `scope` while `busyTabs` run programs; nothing when none does, so
/// closing goes ahead at once.
std::optional<CloseQuestion> closeQuestion(ClosingScope scope, const QList<BusyTab>& busyTabs);

class QWidget;

/// Asks `question` in a warning box over `parent`, with the close button first (the default)
/// and Cancel (also Escape). Returns whether the user chose to close.
bool askToClose(const CloseQuestion& question, QWidget* parent);
