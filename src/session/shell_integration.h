#pragma once

#include "session/shell_environment.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// Shell integration: scripts for bash, zsh and fish that mark the prompt, the input and each
// command (OSC 133) and report the working directory (OSC 7). Users may source them from their
// start-up files; a shell started here gets them loaded without that, through the way each
// shell finds its start-up files, which the scripts then put back as they were:
//   bash: started as `bash --posix` with ENV naming a file that leaves POSIX mode again and
//         reads the start-up files exactly as bash would have;
//   zsh:  ZDOTDIR names a directory whose .zshenv restores ZDOTDIR and reads the user's;
//   fish: XDG_DATA_DIRS starts with a directory whose vendor configuration restores it.

/// The environment switch: "0", "off", "no" or "false" turns the loading off, anything else on.
inline constexpr const char* kShellIntegrationVariable = "QUILLNEST_SHELL_INTEGRATION";
/// Whether a shell gets the integration loaded when the switch is not set.
inline constexpr bool kShellIntegrationByDefault = true;

/// Whether the switch in this environment asks for the integration to be loaded.
bool shellIntegrationWanted(const QProcessEnvironment& environment);

/// The directory of the integration scripts: the installed one beside the application
/// (<prefix>/bin/quillnest finds <prefix>/share/quillnest/shell-integration), else the source
/// tree's for a build that was not installed, else the configured install location; nullopt
/// when none holds the scripts.
std::optional<QString> findShellIntegrationDirectory(const QString& applicationDirectory);

/// Changes the shell's arguments and environment ("NAME=VALUE" entries) so that a bash, zsh or
/// fish loads the scripts in `directory`; any other shell is left as it is, and so is a bash
/// that POSIXLY_CORRECT asks to stay in POSIX mode.
void loadShellIntegration(ShellCommand& shell, QStringList& environment, const QString& directory);

/// loadShellIntegration with the scripts found beside this application, when the application's
/// environment wants it and the scripts are there.
void loadShellIntegrationIfWanted(ShellCommand& shell, QStringList& environment);
