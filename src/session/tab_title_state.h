#pragma once

#include <QString>

#include <optional>

/// What a tab knows of where its shell is and what to call it: the last absolute working
/// directory, the folder title and the terminal size. It applies the three ways a directory or a
/// title arrives (the shell's start, the poll and OSC 7 as path-like values; OSC 0/2 as program
/// titles) and builds the window title from them.
class TabTitleState {
public:
    /// The last absolute directory learned (or the starting directory as given), if any.
    std::optional<QString> currentWorkingDirectoryPath() const
    {
        return currentWorkingDirectoryPath_;
    }
    void setCurrentWorkingDirectoryPath(const QString& path)
    {
        currentWorkingDirectoryPath_ = path;
    }

    /// The title without the size suffix; "Quillnest" until the first directory arrives.
    QString currentDirectoryTitle() const { return currentDirectoryTitle_; }

    std::optional<int> terminalColumns() const { return terminalColumns_; }
    std::optional<int> terminalRows() const { return terminalRows_; }
    /// A count of 0 or less is unknown.
    void setTerminalSize(int columns, int rows);

    /// Takes a directory path, "~" path or file URL. An absolute result becomes the working
    /// directory; any result gives the folder title. Returns the absolute path as the path bar
    /// shows it (without control characters) when there was one.
    std::optional<QString> updateFromPathLikeValue(const QString& value);

    /// A title a program set: without control characters, reduced to its folder where it looks
    /// like a path, and capped in length; a blank title changes nothing. It also ends a pinned
    /// title: the program's own title wins.
    void applyProgramTitle(const QString& title);

    /// A title given when the tab was opened (-T): shown instead of the folder, whatever
    /// directory the shell moves to, until a program sets a title. Cleaned and capped like a
    /// program's title, but taken as it is; a blank title pins nothing.
    void pinTitle(const QString& title);

    /// The pinned title, else the folder title, followed by " (columns x rows)" when both are
    /// known.
    QString windowTitle() const;

private:
    std::optional<QString> currentWorkingDirectoryPath_;
    QString currentDirectoryTitle_ = QStringLiteral("Quillnest");
    std::optional<QString> pinnedTitle_;
    std::optional<int> terminalColumns_;
    std::optional<int> terminalRows_;
};
