#include "terminal/control_dispatcher.h"
#include "terminal/osc_fields.h"
#include "terminal/x11_color.h"

namespace term {

void ControlDispatcher::specialColor(int command, int index, std::string_view value)
{
    if (value == "?") {
        // Unset, a special colour is the text's own: the default foreground.
        Rgb color =
            palette_.special(index).value_or(palette_.dynamic(Palette::Dynamic::Foreground));
        reply("\x1b]" + std::to_string(command) + ";" +
            std::to_string(command == 4 ? index + Palette::kSize : index) + ";" +
            formatX11Color(color) + std::string(oscReplyEnd()));
    } else if (auto color = parseX11Color(value)) {
        palette_.setSpecial(index, *color);
    }
}

void ControlDispatcher::specialColorOsc(std::string_view rest)
{
    while (!rest.empty()) {
        auto index = leadingNumber(rest);
        std::string_view value = nextField(rest);
        if (!index || *index < 0 || *index >= Palette::kSpecialCount)
            return;
        specialColor(5, *index, value);
    }
}

void ControlDispatcher::resetSpecialColorOsc(std::string_view rest)
{
    if (rest.empty()) {
        for (int i = 0; i < Palette::kSpecialCount; ++i)
            palette_.resetSpecial(i);
        return;
    }
    while (!rest.empty()) {
        auto index = leadingNumber(rest);
        if (!index)
            return;
        if (*index >= 0 && *index < Palette::kSpecialCount)
            palette_.resetSpecial(*index);
    }
}

void ControlDispatcher::enableSpecialColorOsc(std::string_view rest)
{
    while (!rest.empty()) {
        auto index = leadingNumber(rest);
        auto on = leadingNumber(rest);
        if (!index || !on)
            return;
        if (*index >= 0 && *index < Palette::kSpecialCount)
            palette_.enableSpecial(*index, *on != 0);
    }
}

} // namespace term
