#pragma once

#include <map>
#include <optional>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/host_info.h"
#include "terminal/hyperlink_table.h"
#include "terminal/keyboard_flag_stack.h"
#include "terminal/listener.h"
#include "terminal/palette.h"
#include "terminal/parser_handler.h"
#include "terminal/screen.h"

namespace term {

/// Gives parsed sequences their meaning: calls the screen operations, changes modes and
/// colours, and answers queries through the listener.
class ControlDispatcher final : public ParserHandler {
public:
    /// The version this terminal reports in DA2.
    static constexpr int kVersion = 314;

    ControlDispatcher(Screen& screen, Palette& palette, const HostInfo& host)
        : screen_(screen), palette_(palette), host_(host),
          hyperlinks_(Cell::kMaxHyperlink,
              [&screen](std::vector<bool>& used) { screen.markHyperlinksInUse(used); })
    {}

    void setListener(Listener* listener) { listener_ = listener; }
    const std::string& title() const { return title_; }
    /// The targets of the OSC 8 links that cells carry.
    const HyperlinkTable& hyperlinks() const { return hyperlinks_; }
    /// The latest OSC 133 marks; a resize moves their positions with their characters.
    LatestPromptMarks& latestPromptMarks() { return latestMarks_; }
    const LatestPromptMarks& latestPromptMarks() const { return latestMarks_; }
    /// The pointer shape the program asked for with OSC 22; empty for the host's own.
    const std::string& pointerShape() const { return pointerShape_; }

    void printAscii(std::string_view text) override { screen_.printAscii(text); }
    void printCodepoints(std::span<const char32_t> text) override { screen_.printCodepoints(text); }
    PlainLinesTaken printPlainLines(const char* begin, const char* end) override
    {
        return screen_.printPlainLines(begin, end);
    }
    void execute(uint8_t control) override
    {
        screen_.forgetLastCharacter();
        // Line feeds and carriage returns are most of the controls in any output.
        if (control == '\n') {
            screen_.lineFeed();
        } else if (control == '\r') {
            screen_.carriageReturn();
        } else {
            executeOther(control);
        }
    }
    void escDispatch(const Sequence& sequence) override;
    void csiDispatch(const Sequence& sequence) override;
    void oscDispatch(std::string_view data, StringEnd end) override;
    void dcsDispatch(const Sequence& sequence, std::string_view data) override;

private:
    void executeOther(uint8_t control);
    void csiPlain(const Sequence& s);
    void csiPrivate(const Sequence& s);
    void csiWithIntermediate(const Sequence& s);
    void setAnsiModes(const Sequence& s, bool on);
    void setDecModes(const Sequence& s, bool on);
    void setDecMode(int mode, bool on);
    /// A DEC private mode's DECRQM state: 0 unknown, 1 set, 2 reset, 3/4 permanently so.
    int decModeState(int mode);
    /// XTSAVE and XTRESTORE (CSI ? Pm s / r).
    void saveDecModes(const Sequence& s);
    void restoreDecModes(const Sequence& s);
    void reportAnsiMode(int mode);
    void reportDecMode(int mode);
    void reportCursorPosition(bool decForm);
    void reportDecStatus(const Sequence& s);
    void reportPrimaryAttributes();
    void windowOperation(const Sequence& s);
    void reportChecksum(const Sequence& s);
    /// The area named by parameters first..first+3 (top, left, bottom, right), if not empty;
    /// with stream, the text from the first corner to the second.
    std::optional<Rect> rectangle(const Sequence& s, int first, bool stream = false) const;
    /// DECSACE and the $-sequences on rectangles; false when s is none of them.
    bool rectangularOperation(const Sequence& s);
    void designateCharset(char slot, char set);
    void fullReset();
    /// OSC 0, 1, 2: the window title, the icon name or both.
    void titleOsc(int command, std::string_view text);
    /// CSI 22 t and 23 t: which 0 both, 1 the icon name, 2 the window title.
    void pushTitles(int which);
    void popTitles(int which);
    /// XTSMTITLE and XTRMTITLE (CSI > Pm t / T).
    void setTitleModes(const Sequence& s, bool on);
    void resetTitleModes();
    void colorOsc(int first, std::string_view rest);
    /// OSC 5 (special colours by their own number), 105 (reset) and 106 (enable).
    void specialColorOsc(std::string_view rest);
    void resetSpecialColorOsc(std::string_view rest);
    void enableSpecialColorOsc(std::string_view rest);
    /// Sets or (value "?") reports special colour `index`, answering as OSC `command`.
    void specialColor(int command, int index, std::string_view value);
    /// The colours of OSC 10, 11, 12, 17 and 19.
    Rgb dynamicColor(int command) const;
    void setDynamicColor(int command, Rgb color);
    void paletteOsc(std::string_view rest);
    void resetPaletteOsc(std::string_view rest);
    void promptMarkOsc(std::string_view rest);
    void clipboardOsc(std::string_view rest);
    void hyperlinkOsc(std::string_view rest);
    /// OSC 22 and what ends its shape: a full reset, leaving the alternate screen.
    void pointerShapeOsc(std::string_view name);
    void setPointerShape(std::string_view name);
    /// The keyboard protocol requests (CSI > u, CSI < u, CSI = u, CSI ? u, XTMODKEYS);
    /// false when the sequence is none of them.
    bool keyboardProtocolCsi(const Sequence& s);
    /// Shows the flags of the screen in use in the modes.
    void syncKeyboardFlags();
    void resetKeyboardFlags();
    std::string settingReport(std::string_view request) const;
    void reply(std::string_view bytes);
    /// The terminator of a reply to the OSC query being dispatched: the query's own, as xterm.
    std::string_view oscReplyEnd() const;
    void notifyIfModesChanged(const Modes& before);

    Screen& screen_;
    Palette& palette_;
    const HostInfo& host_;
    Listener* listener_ = nullptr;
    std::string title_;
    HyperlinkTable hyperlinks_;
    LatestPromptMarks latestMarks_;
    std::string pointerShape_;
    std::array<KeyboardFlagStack, 2> keyboardFlags_; // primary, alternate screen
    int conformanceLevel_ = 65;
    /// S8C1T: replies use the 8-bit C1 introducers (CSI 0x9B, DCS 0x90, OSC 0x9D, ST 0x9C).
    bool eightBitControls_ = false;
    StringEnd oscEnd_ = StringEnd::St; ///< what ended the OSC string being dispatched
    std::map<int, bool> savedDecModes_;
    bool rectangleExtent_ = false; ///< DECSACE 2: attribute changes take exact rectangles
    std::string iconName_;
    struct SavedTitles {
        std::string title;
        std::string iconName;
    };
    std::vector<SavedTitles> titleStack_;
    bool hexTitles_ = false; ///< title mode 0: OSC 0/1/2 carry their text in hexadecimal
};

} // namespace term
