#pragma once

#include <string_view>

#include "terminal/modes.h"
#include "terminal/positions.h"
#include "terminal/prompt_marks.h"

namespace term {

/// Events a Terminal reports while it is fed. Every method has an empty default, so a host
/// overrides only what it uses. Calls happen synchronously inside Terminal::feed.
class Listener {
public:
    virtual ~Listener() = default;
    /// OSC 0 or 2 set the window title.
    virtual void titleChanged(std::string_view /*title*/) {}
    /// OSC 0 or 1 set the icon name.
    virtual void iconNameChanged(std::string_view /*name*/) {}
    /// OSC 7 reported a working directory; the raw text, usually a file:// URL.
    virtual void workingDirectoryChanged(std::string_view /*text*/) {}
    /// BEL outside a string.
    virtual void bell() {}
    /// Bytes the terminal must write back to the program (replies to queries).
    virtual void reply(std::string_view /*bytes*/) {}
    /// Some mode of Terminal::modes() changed.
    virtual void modesChanged(const Modes& /*modes*/) {}
    /// OSC 52 asked to put text on the clipboard and/or the primary selection. Reading them is
    /// never offered to programs.
    virtual void clipboardWriteRequested(
        std::string_view /*text*/, bool /*clipboard*/, bool /*primarySelection*/)
    {}
    /// The pointer shape the program asks for changed (OSC 22; Terminal::pointerShape()).
    virtual void pointerShapeChanged(std::string_view /*name*/) {}
    /// OSC 133 marked a prompt, command or output boundary at the cursor.
    virtual void promptMark(PromptMarkKind /*kind*/, AbsPos /*at*/) {}
};

} // namespace term
