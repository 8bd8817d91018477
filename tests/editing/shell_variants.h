#pragma once

#include "shell_session.h"

/// The same shell with the shipped shell integration (data/shell-integration) sourced as a
/// user's start-up file sources it, and everything else as it was: bash reads its start-up file
/// (if it had one) and then the script, zsh keeps skipping the system-wide files, fish runs the
/// script after its own commands. The name gets "_integrated" appended.
ShellSession::Shell withShellIntegration(const ShellSession::Shell& shell);

/// The same shell with vi key bindings, in insert mode at each prompt: readline's editing-mode
/// vi for bash, zsh's VI option, fish_vi_key_bindings. The name gets "_vi" appended.
ShellSession::Shell inViMode(const ShellSession::Shell& shell);

/// zsh with the plugins people add most: zsh-autosuggestions (the rest of a line from history, in
/// grey after the cursor) and zsh-syntax-highlighting (the typed text coloured as it parses).
ShellSession::Shell zshWithPlugins();

/// fish with its default prompt (the greeting aside).
ShellSession::Shell fishWithDefaultPrompt();

/// fish started with --no-config: no colours at all (its suggestions look like typed text), and
/// a prompt function.
ShellSession::Shell fishWithoutConfig();
