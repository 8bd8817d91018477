#include "terminal/x11_color.h"
#include "terminal/control_dispatcher.h"
#include "terminal/osc_fields.h"
#include "terminal/sgr.h"

namespace term {

std::string_view ControlDispatcher::oscReplyEnd() const
{
    return oscEnd_ == StringEnd::Bel ? "\x07" : kStringTerminator;
}

void ControlDispatcher::oscDispatch(std::string_view data, StringEnd end)
{
    screen_.forgetLastCharacter();
    oscEnd_ = end;
    std::string_view rest = data;
    auto command = leadingNumber(rest);
    if (!command)
        return;
    switch (*command) {
    case 0:
    case 1:
    case 2: titleOsc(*command, rest); break;
    case 4: paletteOsc(rest); break;
    case 5: specialColorOsc(rest); break;
    case 7:
        if (listener_)
            listener_->workingDirectoryChanged(rest);
        break;
    case 8: hyperlinkOsc(rest); break;
    case 22: pointerShapeOsc(rest); break;
    case 10:
    case 11:
    case 12:
    case 17:
    case 19: colorOsc(*command, rest); break;
    case 104: resetPaletteOsc(rest); break;
    case 105: resetSpecialColorOsc(rest); break;
    case 106: enableSpecialColorOsc(rest); break;
    case 110: palette_.resetDynamic(Palette::Dynamic::Foreground); break;
    case 111: palette_.resetDynamic(Palette::Dynamic::Background); break;
    case 112: palette_.resetDynamic(Palette::Dynamic::Cursor); break;
    case 117: palette_.resetHighlight(Palette::Highlight::Background); break;
    case 119: palette_.resetHighlight(Palette::Highlight::Foreground); break;
    case 52: clipboardOsc(rest); break;
    case 133: promptMarkOsc(rest); break;
    default: break;
    }
}

void ControlDispatcher::paletteOsc(std::string_view rest)
{
    while (!rest.empty()) {
        auto index = leadingNumber(rest);
        std::string_view value = nextField(rest);
        if (!index || *index < 0 || *index >= Palette::kSize + Palette::kSpecialCount)
            return;
        if (*index >= Palette::kSize) {
            specialColor(4, *index - Palette::kSize, value);
        } else if (value == "?") {
            reply("\x1b]4;" + std::to_string(*index) + ";" +
                formatX11Color(palette_.color(*index)) + std::string(oscReplyEnd()));
        } else if (auto color = parseX11Color(value)) {
            palette_.setColor(*index, *color);
        }
    }
}

void ControlDispatcher::colorOsc(int first, std::string_view rest)
{
    // "10;a;b" sets or queries 10 then 11: each further field goes to the next colour, up to
    // 19. The mouse and Tektronix colours (13–16, 18) have no meaning here; their fields are
    // passed over.
    for (int command = first; command <= 19 && !rest.empty(); ++command) {
        std::string_view value = nextField(rest);
        if (command >= 13 && command != 17 && command != 19)
            continue;
        if (value == "?") {
            reply("\x1b]" + std::to_string(command) + ";" + formatX11Color(dynamicColor(command)) +
                std::string(oscReplyEnd()));
        } else if (auto color = parseX11Color(value)) {
            setDynamicColor(command, *color);
        }
    }
}

Rgb ControlDispatcher::dynamicColor(int command) const
{
    // Unset, the selection is the text in reverse: its background is the foreground.
    switch (command) {
    case 17:
        return palette_.highlight(Palette::Highlight::Background)
            .value_or(palette_.dynamic(Palette::Dynamic::Foreground));
    case 19:
        return palette_.highlight(Palette::Highlight::Foreground)
            .value_or(palette_.dynamic(Palette::Dynamic::Background));
    default: return palette_.dynamic(Palette::Dynamic(command - 10));
    }
}

void ControlDispatcher::setDynamicColor(int command, Rgb color)
{
    switch (command) {
    case 17: palette_.setHighlight(Palette::Highlight::Background, color); break;
    case 19: palette_.setHighlight(Palette::Highlight::Foreground, color); break;
    default: palette_.setDynamic(Palette::Dynamic(command - 10), color); break;
    }
}

void ControlDispatcher::resetPaletteOsc(std::string_view rest)
{
    if (rest.empty()) {
        palette_.resetAllColors();
        return;
    }
    while (!rest.empty()) {
        auto index = leadingNumber(rest);
        if (!index)
            return;
        if (*index >= 0 && *index < Palette::kSize)
            palette_.resetColor(*index);
    }
}

void ControlDispatcher::promptMarkOsc(std::string_view rest)
{
    PromptMarkKind kind;
    switch (rest.empty() ? 0 : rest.front()) {
    case 'A': kind = PromptMarkKind::PromptStart; break;
    case 'B': kind = PromptMarkKind::CommandStart; break;
    case 'C': kind = PromptMarkKind::OutputStart; break;
    case 'D': kind = PromptMarkKind::CommandEnd; break;
    default: return;
    }
    // D may carry the command's exit status: "D;0".
    std::optional<int> status;
    if (kind == PromptMarkKind::CommandEnd && rest.size() > 2 && rest[1] == ';') {
        std::string_view field = rest.substr(2);
        status = leadingNumber(field);
    }
    screen_.markPrompt(kind, status);
    const Cursor c = screen_.cursor();
    const AbsPos at{screen_.screenTopLine() + c.row, c.column};
    LatestPromptMarks& latest = latestMarks_;
    switch (kind) {
    case PromptMarkKind::PromptStart: latest.promptStart = at; break;
    case PromptMarkKind::CommandStart: latest.inputStart = at; break;
    case PromptMarkKind::OutputStart: latest.commandStart = at; break;
    default:
        latest.commandEnd = at;
        latest.exitStatus = status;
        break;
    }
    latest.last = kind;
    ++latest.count;
    if (listener_)
        listener_->promptMark(kind, at);
}

void ControlDispatcher::dcsDispatch(const Sequence& s, std::string_view data)
{
    screen_.forgetLastCharacter();
    if (s.leader == 0 && s.intermediate() == '$' && s.finalByte == 'q') {
        std::string setting = settingReport(data);
        reply(setting.empty() ? std::string("\x1bP0$r") + std::string(kStringTerminator)
                              : "\x1bP1$r" + setting + std::string(kStringTerminator));
    }
}

std::string ControlDispatcher::settingReport(std::string_view request) const
{
    if (request == "m")
        return describeSgr(screen_.pen()) + "m";
    if (request == "r") {
        return std::to_string(screen_.scrollTop() + 1) + ";" +
            std::to_string(screen_.scrollBottom() + 1) + "r";
    }
    if (request == "s") {
        return std::to_string(screen_.leftMargin() + 1) + ";" +
            std::to_string(screen_.rightMargin() + 1) + "s";
    }
    if (request == " q") {
        Cursor c = screen_.cursor();
        int base = c.shape == CursorShape::Block ? 1 : c.shape == CursorShape::Underline ? 3 : 5;
        return std::to_string(base + (c.blinking ? 0 : 1)) + " q";
    }
    if (request == "\"q")
        return screen_.pen().isProtected ? "1\"q" : "0\"q";
    if (request == "*x")
        return rectangleExtent_ ? "2*x" : "1*x";
    if (request == "$}")
        return "0$}"; // the main display is active
    if (request == "$~")
        return "0$~"; // no status line
    if (request == "t")
        return std::to_string(screen_.rows()) + "t";
    if (request == "*|")
        return std::to_string(screen_.rows()) + "*|";
    if (request == "\"p") {
        if (conformanceLevel_ == 61)
            return "61\"p";
        return std::to_string(conformanceLevel_) + (eightBitControls_ ? ";0\"p" : ";1\"p");
    }
    return {};
}

} // namespace term
