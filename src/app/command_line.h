#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// What the command line asks the first tab to be.
struct LaunchOptions {
    /// The program and its arguments to run instead of the shell; empty for the shell.
    QStringList command;
    /// The absolute directory the first tab starts in, instead of the settings' one.
    std::optional<QString> workingDirectory;
    /// The first tab's title, kept until a program sets one.
    std::optional<QString> title;

    bool operator==(const LaunchOptions&) const = default;
};

/// The outcome of reading the command line.
struct CommandLine {
    enum class Action {
        /// Open the first window with `options`.
        Launch,
        /// Print `text` (the help or the version) on standard output and exit successfully.
        Print,
        /// Print `text`, an error message, on standard error and exit with status 2.
        Fail,
    };
    Action action = Action::Launch;
    LaunchOptions options;
    QString text;
};

/// Reads `arguments` (the program name first, as in argv). Everything after "-e" or "--" is
/// the command to run, with its own options left alone. A relative --working-directory, and a
/// command given by a relative path to an existing file, are taken relative to
/// `currentDirectory`. The working directory
/// must be an existing directory.
CommandLine parseCommandLine(const QStringList& arguments, const QString& currentDirectory);
