/*
 * Turns the argument list into one CommandLine: launch, print or fail. commandStart first finds
 * where the command to run begins, the option parser then sees just the words before that point,
 * and the words after it become the command unparsed. Printing and failing are left to the caller,
 * so parsing itself neither writes output nor exits.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#ifndef QUILLNEST_VERSION
#error "QUILLNEST_VERSION must be defined by the build"
#endif

namespace {

const QString kWorkingDirectoryOption = QStringLiteral("working-directory");
// The options that take a value, as their words stand on the command line.
const QStringList kOptionsWithValues = {
    QStringLiteral("--working-directory"), QStringLiteral("-T"), QStringLiteral("--title")};

const QString kHelpText = QStringLiteral(
    "Usage: quillnest [OPTION...] [-e COMMAND [ARGUMENT...]]\n"
    "A terminal whose command line edits like a text field.\n"
    "\n"
    "Options:\n"
    "  -e COMMAND [ARGUMENT...]   run COMMAND in the first tab instead of the shell; every\n"
    "                             word after -e belongs to the command\n"
    "  -- COMMAND [ARGUMENT...]   the same as -e\n"
    "  --working-directory DIR    start the first tab in DIR\n"
    "  -T, --title TITLE          title the first tab TITLE until a program sets a title\n"
    "  -h, --help                 show this help and exit\n"
    "  -v, --version              show the version and exit\n"
    "\n"
    "COMMAND is looked up on PATH. A single quoted COMMAND that holds spaces, such as\n"
    "-e 'make test', is run by /bin/sh. When the command ends, its tab stays open and\n"
    "shows how it ended.\n");

// The index of the first argument that belongs to the command ("-e" or "--" itself), or the
// number of arguments when there is no command. The values of options are skipped, so a
// directory or a title "-e" is still a directory or a title.
qsizetype commandStart(const QStringList& arguments)
{
    // Index 0 is the program name. For "quillnest -T -e -e vim", "-T" at 1 makes the loop skip its
    // value at 2, and the "-e" at 3 is returned.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        if (argument == u"-e" || argument == u"--") {
            return index;
        }
        // Only a whole word equal to an option skips the next one. "--title=x" carries its value
        // in the same word, so nothing after it is skipped.
        if (kOptionsWithValues.contains(argument)) {
            ++index;
        }
    }
    // A value option standing last moves the index past the end, so the size is returned here
    // rather than the index.
    return arguments.size();
}

CommandLine failure(const QString& message) { return {CommandLine::Action::Fail, {}, message}; }

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& currentDirectory)
{
    const qsizetype start = commandStart(arguments);
    QCommandLineParser parser;
    // Letters after one dash are read as separate short options, so "-hv" means "-h -v".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption workingDirectory(kWorkingDirectoryOption, {}, QStringLiteral("DIR"));
    const QCommandLineOption title(
        QStringList{QStringLiteral("T"), QStringLiteral("title")}, {}, QStringLiteral("TITLE"));
    parser.addOptions({help, version, workingDirectory, title});
    // Cutting the list here keeps the command's own options from the parser: in "quillnest -e ls
    // --help" the help belongs to ls.
    QStringList options = arguments.mid(0, start);
    // The parser expects a program name in front, so an empty argument list gets one.
    if (options.isEmpty()) {
        options.append(QStringLiteral("quillnest"));
    }
    // parse() hands errors back, unlike process(), which would show them and end the program
    // itself.
    if (!parser.parse(options)) {
        return failure(parser.errorText());
    }
    // Help wins over version, and both come before the checks below, so "--help" still works next
    // to a directory that does not exist.
    if (parser.isSet(help)) {
        return {CommandLine::Action::Print, {}, kHelpText};
    }
    if (parser.isSet(version)) {
        return {CommandLine::Action::Print, {},
            QStringLiteral("quillnest %1\n").arg(QStringLiteral(QUILLNEST_VERSION))};
    }
    // A command needs its marker: "quillnest vim" ends here with "Unexpected argument 'vim'."
    if (!parser.positionalArguments().isEmpty()) {
        return failure(
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    }

    CommandLine result;
    const QDir current(currentDirectory);
    if (parser.isSet(workingDirectory)) {
        const QString given = parser.value(workingDirectory);
        // An absolute value passes through unchanged apart from the cleaning. From /home/a, "../b"
        // becomes /home/b.
        const QString absolute = QDir::cleanPath(current.absoluteFilePath(given));
        // An empty value would resolve to the current directory and pass as one, so it is refused
        // by name.
        if (given.isEmpty() || !QFileInfo(absolute).isDir()) {
            return failure(QStringLiteral("Not a directory: '%1'.").arg(given));
        }
        result.options.workingDirectory = absolute;
    }
    if (parser.isSet(title)) {
        result.options.title = parser.value(title);
    }
    // `start` is the index of the marker itself, hence the + 1 below; it equals the size when
    // there is no command.
    if (start < arguments.size()) {
        result.options.command = arguments.mid(start + 1);
        if (result.options.command.isEmpty() || result.options.command.first().isEmpty()) {
            return failure(QStringLiteral("'%1' needs a command to run.").arg(arguments[start]));
        }
        // The tab starts elsewhere, so a program given by a relative path is found from here.
        QString& program = result.options.command.first();
        // A bare name is left for the PATH lookup, and a path that is no existing file stays as
        // typed. From /home/a, "./run.sh" becomes /home/a/run.sh when that file exists.
        if (program.contains(u'/') && QFileInfo(current, program).isFile()) {
            program = QDir::cleanPath(current.absoluteFilePath(program));
        }
    }
    return result;
}
