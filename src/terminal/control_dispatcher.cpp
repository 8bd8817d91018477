#include "terminal/control_dispatcher.h"

#include <algorithm>
#include <string_view>

#include "terminal/sgr.h"

namespace term {

namespace {

EraseRange eraseRange(int p)
{
    switch (p) {
    case 1: return EraseRange::ToStart;
    case 2: return EraseRange::All;
    default: return EraseRange::ToEnd;
    }
}

} // namespace

void ControlDispatcher::reply(std::string_view bytes)
{
    if (!listener_)
        return;
    if (!eightBitControls_) {
        listener_->reply(bytes);
        return;
    }
    // Replies are written with 7-bit introducers, and an ESC in them only ever starts one: each
    // ESC Fe pair becomes its C1 byte.
    std::string eightBit;
    eightBit.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        if (bytes[i] == '\x1b' && next >= 0x40 && next <= 0x5F) {
            eightBit += char(next + 0x40);
            ++i;
        } else {
            eightBit += bytes[i];
        }
    }
    listener_->reply(eightBit);
}

void ControlDispatcher::notifyIfModesChanged(const Modes& before)
{
    if (listener_ && !(before == screen_.modes()))
        listener_->modesChanged(screen_.modes());
}

void ControlDispatcher::executeOther(uint8_t control)
{
    switch (control) {
    case 0x07:
        if (listener_)
            listener_->bell();
        break;
    case 0x08: screen_.backspace(); break;
    case 0x09: screen_.horizontalTab(1); break;
    case 0x0B:
    case 0x0C: screen_.lineFeed(); break; // LF and CR are handled inline
    case 0x0E: screen_.charsets().gl = 1; break;
    case 0x0F: screen_.charsets().gl = 0; break;
    default: break;
    }
}

void ControlDispatcher::escDispatch(const Sequence& s)
{
    Modes before = screen_.modes();
    if (s.intermediateCount == 0) {
        switch (s.finalByte) {
        case '7': screen_.saveCursor(); break;
        case '8': screen_.restoreCursor(); break;
        case 'D': screen_.index(); break;
        case 'E': screen_.nextLine(); break;
        case 'H': screen_.setTabStop(); break;
        case 'M': screen_.reverseIndex(); break;
        case 'N': screen_.charsets().singleShift = 2; break;
        case 'O': screen_.charsets().singleShift = 3; break;
        case 'n': screen_.charsets().gl = 2; break;
        case 'o': screen_.charsets().gl = 3; break;
        case '~': screen_.charsets().gr = 1; break; // LS1R
        case '}': screen_.charsets().gr = 2; break; // LS2R
        case '|': screen_.charsets().gr = 3; break; // LS3R
        case '=': screen_.modes().applicationKeypad = true; break;
        case '>': screen_.modes().applicationKeypad = false; break;
        case 'c': fullReset(); break;
        case 'Z': reportPrimaryAttributes(); break;
        case 'V': screen_.setProtection(true, Protection::Iso); break; // SPA
        case 'W': screen_.setProtection(false, Protection::Iso); break; // EPA
        case '6': screen_.backIndex(); break;
        case '9': screen_.forwardIndex(); break;
        default: break;
        }
    } else if (s.intermediateCount == 1) {
        char i = s.intermediates[0];
        if (i == '#' && s.finalByte == '8') {
            screen_.screenAlignmentTest();
        } else if (i == '#' && s.finalByte >= '3' && s.finalByte <= '6') {
            static constexpr LineSize kSizes[] = {LineSize::DoubleHeightTop,
                LineSize::DoubleHeightBottom, LineSize::Single, LineSize::DoubleWidth};
            screen_.setLineSize(kSizes[s.finalByte - '3']);
        } else if (i == ' ' && (s.finalByte == 'F' || s.finalByte == 'G')) {
            // S7C1T and S8C1T; a VT100 (conformance level 1) has only 7-bit controls.
            eightBitControls_ = s.finalByte == 'G' && conformanceLevel_ > 61;
        } else if (i == '(' || i == ')' || i == '*' || i == '+' || i == '-' || i == '.' ||
            i == '/') {
            designateCharset(i, s.finalByte);
        }
    }
    notifyIfModesChanged(before);
    screen_.forgetLastCharacter();
}

void ControlDispatcher::designateCharset(char slot, char set)
{
    // ESC ( ) * + designate 94-character sets to G0–G3, ESC - . / 96-character sets to G1–G3.
    constexpr std::string_view kSlots94 = "()*+";
    constexpr std::string_view kSlots96 = "-./";
    Charset charset;
    size_t index = kSlots94.find(slot);
    if (index != std::string_view::npos) {
        switch (set) {
        case '0': charset = Charset::DecSpecialGraphics; break;
        case 'A': charset = Charset::British; break;
        case 'B': charset = Charset::Ascii; break;
        default: return;
        }
    } else if (set == 'A') {
        index = 1 + kSlots96.find(slot);
        charset = Charset::Latin1Supplement;
    } else {
        return;
    }
    screen_.charsets().slots[index] = charset;
}

void ControlDispatcher::fullReset()
{
    screen_.fullReset();
    palette_.resetAllColors();
    for (auto which :
        {Palette::Dynamic::Foreground, Palette::Dynamic::Background, Palette::Dynamic::Cursor}) {
        palette_.resetDynamic(which);
    }
    palette_.resetHighlight(Palette::Highlight::Background);
    palette_.resetHighlight(Palette::Highlight::Foreground);
    palette_.resetAllSpecials();
    conformanceLevel_ = 65;
    eightBitControls_ = false;
    savedDecModes_.clear();
    rectangleExtent_ = false;
    resetTitleModes();
    resetKeyboardFlags();
    setPointerShape({});
}

void ControlDispatcher::csiDispatch(const Sequence& s)
{
    if (s.finalByte == 'm' && s.leader == 0 && s.intermediateCount == 0) {
        // SGR, by far the most frequent sequence in coloured output, changes no mode.
        applySgr(s, screen_.pen());
        screen_.forgetLastCharacter();
        return;
    }
    Modes before = screen_.modes();
    if (s.intermediateCount > 0) {
        csiWithIntermediate(s);
    } else if (s.leader == 0) {
        csiPlain(s);
    } else {
        csiPrivate(s);
    }
    syncKeyboardFlags();
    notifyIfModesChanged(before);
    screen_.forgetLastCharacter();
}

void ControlDispatcher::csiPlain(const Sequence& s)
{
    Screen& sc = screen_;
    int n = s.param(0, 1);
    switch (s.finalByte) {
    case '@': sc.insertCharacters(n); break;
    case 'A': sc.moveCursorUp(n); break;
    case 'B': sc.moveCursorDown(n); break;
    case 'C': sc.moveCursorForward(n); break;
    case 'D': sc.moveCursorBackward(n); break;
    case 'E':
        sc.moveCursorDown(n);
        sc.carriageReturn();
        break;
    case 'F':
        sc.moveCursorUp(n);
        sc.carriageReturn();
        break;
    case 'G':
    case '`': sc.setCursorColumn(n - 1); break;
    case 'H':
    case 'f': sc.setCursorPosition(n - 1, s.param(1, 1) - 1); break;
    case 'I': sc.horizontalTab(n); break;
    case 'J':
        // ED 3 erases the saved lines only, as in xterm.
        if (s.param(0, 0) == 3)
            sc.clearScrollback();
        else
            sc.eraseInDisplay(eraseRange(s.param(0, 0)), EraseKind::Normal);
        break;
    case 'K': sc.eraseInLine(eraseRange(s.param(0, 0)), EraseKind::Normal); break;
    case 'L': sc.insertLines(n); break;
    case 'M': sc.deleteLines(n); break;
    case 'P': sc.deleteCharacters(n); break;
    case 'S': sc.scrollUp(n); break;
    case 'T':
        // With more parameters this is xterm's mouse highlight tracking, which is not supported.
        if (s.paramCount <= 1)
            sc.scrollDown(n);
        break;
    case 'X': sc.eraseCharacters(n); break;
    case 'Z': sc.backTab(n); break;
    case 'a': sc.moveCursorForward(n); break;
    case 'b': sc.repeatLastCharacter(n); break;
    case 'c':
        if (s.param(0, 0) == 0)
            reportPrimaryAttributes();
        break;
    case 'd': sc.setCursorRow(n - 1); break;
    case 'e': sc.moveCursorDown(n); break;
    case 'g':
        if (s.param(0, 0) == 0)
            sc.clearTabStop();
        else if (s.param(0, 0) == 3)
            sc.clearAllTabStops();
        break;
    case 'h': setAnsiModes(s, true); break;
    case 'l': setAnsiModes(s, false); break;
    case 'n':
        if (s.param(0, 0) == 5)
            reply("\x1b[0n");
        else if (s.param(0, 0) == 6)
            reportCursorPosition(false);
        break;
    case 'r': {
        int top = s.param(0, 1);
        int bottom = s.param(1, sc.rows());
        sc.setScrollRegion(top - 1, bottom - 1);
        break;
    }
    case 's':
        if (sc.modes().leftRightMarginMode && conformanceLevel_ >= 64) {
            sc.setLeftRightMargins(s.param(0, 1) - 1, s.param(1, sc.columns()) - 1);
        } else if (s.paramCount == 0) {
            sc.saveCursor();
        }
        break;
    case 'u':
        if (s.paramCount == 0)
            sc.restoreCursor();
        break;
    case 't': windowOperation(s); break;
    default: break;
    }
}

void ControlDispatcher::csiPrivate(const Sequence& s)
{
    if (keyboardProtocolCsi(s))
        return;
    if (s.leader == '?') {
        switch (s.finalByte) {
        case 'h': setDecModes(s, true); break;
        case 'l': setDecModes(s, false); break;
        case 's': saveDecModes(s); break;
        case 'r': restoreDecModes(s); break;
        case 'J': screen_.eraseInDisplay(eraseRange(s.param(0, 0)), EraseKind::Selective); break;
        case 'K': screen_.eraseInLine(eraseRange(s.param(0, 0)), EraseKind::Selective); break;
        case 'n': reportDecStatus(s); break;
        default: break;
        }
    } else if (s.leader == '>' && (s.finalByte == 't' || s.finalByte == 'T')) {
        setTitleModes(s, s.finalByte == 't');
    } else if (s.leader == '>' && s.finalByte == 'c' && s.param(0, 0) == 0) {
        reply("\x1b[>64;" + std::to_string(kVersion) + ";0c");
    } else if (s.leader == '=' && s.finalByte == 'c' && s.param(0, 0) == 0) {
        reply("\x1bP!|00000000\x1b\\"); // DA3: unit id 0
    }
}

void ControlDispatcher::csiWithIntermediate(const Sequence& s)
{
    if (s.intermediateCount != 1)
        return;
    char i = s.intermediates[0];
    if (s.leader == '?') {
        if (i == '$' && s.finalByte == 'p')
            reportDecMode(s.param(0, 0));
        return;
    }
    if (s.leader != 0)
        return;
    if (rectangularOperation(s))
        return;
    if (i == ' ' && (s.finalByte == '@' || s.finalByte == 'A')) {
        if (s.finalByte == '@')
            screen_.scrollLeft(s.param(0, 1));
        else
            screen_.scrollRight(s.param(0, 1));
    } else if (i == '\'' && (s.finalByte == '}' || s.finalByte == '~')) {
        if (s.finalByte == '}')
            screen_.insertColumns(s.param(0, 1));
        else
            screen_.deleteColumns(s.param(0, 1));
    } else if (i == ' ' && s.finalByte == 'q') {
        int style = s.param(0, 1);
        if (style > 6)
            return;
        CursorShape shape = style <= 2 ? CursorShape::Block
            : style <= 4               ? CursorShape::Underline
                                       : CursorShape::Bar;
        screen_.setCursorStyle(shape, style == 0 || style % 2 == 1);
    } else if (i == '!' && s.finalByte == 'p') {
        screen_.softReset();
    } else if (i == '"' && s.finalByte == 'q') {
        int p = s.param(0, 0);
        if (p <= 2)
            screen_.setProtection(p == 1, Protection::Dec);
    } else if (i == '"' && s.finalByte == 'p') {
        int level = s.param(0, 65);
        if (level >= 61 && level <= 65) {
            conformanceLevel_ = level;
            screen_.softReset();
            // The second parameter picks the controls of replies: 1 7-bit, 0 or 2 8-bit.
            const int controls = s.param(1, 0);
            if (level == 61 || controls == 1)
                eightBitControls_ = false;
            else if (controls == 0 || controls == 2)
                eightBitControls_ = true;
        }
    } else if (i == '$' && s.finalByte == 'p') {
        reportAnsiMode(s.param(0, 0));
    } else if (i == '*' && s.finalByte == 'y') {
        reportChecksum(s);
    }
}

void ControlDispatcher::windowOperation(const Sequence& s)
{
    // Only size reports; titles cannot be read back (20/21) and the window is not the
    // program's to move or resize.
    int rows = screen_.rows();
    int columns = screen_.columns();
    switch (s.param(0, 0)) {
    case 14:
        reply("\x1b[4;" + std::to_string(rows * host_.cellPixelHeight) + ";" +
            std::to_string(columns * host_.cellPixelWidth) + "t");
        break;
    case 16:
        reply("\x1b[6;" + std::to_string(host_.cellPixelHeight) + ";" +
            std::to_string(host_.cellPixelWidth) + "t");
        break;
    case 18: reply("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t"); break;
    case 22: pushTitles(s.param(1, 0)); break;
    case 23: popTitles(s.param(1, 0)); break;
    default: break;
    }
}

} // namespace term
