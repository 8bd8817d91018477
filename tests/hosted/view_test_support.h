#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

#include "hosted/hosted_terminal_view.h"

/// The environment every test shell gets: a fixed list, nothing inherited but HOME.
QStringList fixedShellEnvironment();

/// Shows `view` at `size` in DejaVu Sans Mono of `points`, white text on black, for reading its
/// pixels back.
void showForPixels(HostedTerminalView& view, int points, QSize size);

/// Starts `bash --norc --noprofile` with the prompt "qn$ " and waits for that prompt.
bool startTestShell(HostedTerminalView& view);

/// The text of the visible rows, each without trailing blanks, joined with line feeds.
QString visibleText(const HostedTerminalView& view);

/// Waits until the visible text contains `needle`.
bool waitForText(const HostedTerminalView& view, const QString& needle, int timeoutMs = 5000);

/// Types `text` as key presses, then Return when `pressReturn`.
void typeKeys(HostedTerminalView& view, const QString& text, bool pressReturn = true);

/// Sends one key press (with its text, if any) to the view.
void pressKey(HostedTerminalView& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    const QString& text = {});

/// The visible row that holds `needle`, if one does.
std::optional<int> rowContaining(const HostedTerminalView& view, const QString& needle);
