#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "terminal/color.h"

namespace term {

/// The colours cells resolve to: 256 palette entries and the default foreground, background and
/// cursor colours. The host sets its values; the program may change the ones in effect (OSC 4,
/// 10, 11, 12) and reset them to the host's (OSC 104, 110, 111, 112).
class Palette {
public:
    static constexpr int kSize = 256;
    /// The colours xterm calls dynamic: default foreground, default background, cursor.
    enum class Dynamic : uint8_t { Foreground, Background, Cursor };

    Palette();

    /// xterm's default value of a palette entry.
    static Rgb xtermColor(int index);

    void setHostColor(int index, Rgb color);
    void setHostDynamic(Dynamic which, Rgb color);

    Rgb color(int index) const { return current_[size_t(index)]; }
    void setColor(int index, Rgb color) { current_[size_t(index)] = color; }
    void resetColor(int index) { current_[size_t(index)] = host_[size_t(index)]; }
    void resetAllColors() { current_ = host_; }

    Rgb dynamic(Dynamic which) const { return currentDynamic_[size_t(which)]; }
    void setDynamic(Dynamic which, Rgb color) { currentDynamic_[size_t(which)] = color; }
    void resetDynamic(Dynamic which)
    {
        currentDynamic_[size_t(which)] = hostDynamic_[size_t(which)];
    }

    /// The selection's colours a program chose (OSC 17 background, OSC 19 foreground); unset,
    /// the selection shows in reverse video.
    enum class Highlight : uint8_t { Background, Foreground };
    std::optional<Rgb> highlight(Highlight which) const { return highlight_[size_t(which)]; }
    void setHighlight(Highlight which, Rgb color) { highlight_[size_t(which)] = color; }
    void resetHighlight(Highlight which) { highlight_[size_t(which)].reset(); }

    /// xterm's special colours (OSC 5, or OSC 4 from index 256): the colours of bold, underlined,
    /// blinking, reverse and italic text, used only once OSC 106 enables them.
    static constexpr int kSpecialCount = 5;
    enum class Special : uint8_t { Bold, Underline, Blink, Reverse, Italic };
    std::optional<Rgb> special(int index) const { return special_[size_t(index)]; }
    void setSpecial(int index, Rgb color) { special_[size_t(index)] = color; }
    void resetSpecial(int index) { special_[size_t(index)].reset(); }
    bool specialEnabled(int index) const { return specialEnabled_[size_t(index)]; }
    void enableSpecial(int index, bool on) { specialEnabled_[size_t(index)] = on; }
    /// The special colour in use for `which`: set and enabled.
    std::optional<Rgb> specialInUse(Special which) const
    {
        return specialEnabled(int(which)) ? special(int(which)) : std::nullopt;
    }
    void resetAllSpecials()
    {
        special_ = {};
        specialEnabled_ = {};
    }

    /// The RGB value of a cell colour in effect.
    Rgb resolve(Color c, bool isForeground) const;

private:
    std::array<Rgb, kSize> host_;
    std::array<Rgb, kSize> current_;
    std::array<Rgb, 3> hostDynamic_;
    std::array<Rgb, 3> currentDynamic_;
    std::array<std::optional<Rgb>, 2> highlight_;
    std::array<std::optional<Rgb>, kSpecialCount> special_;
    std::array<bool, kSpecialCount> specialEnabled_{};
};

} // namespace term
