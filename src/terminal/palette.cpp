#include "terminal/palette.h"

namespace term {

namespace {

constexpr std::array<Rgb, 16> kAnsi = {{
    {0x00, 0x00, 0x00},
    {0xcd, 0x00, 0x00},
    {0x00, 0xcd, 0x00},
    {0xcd, 0xcd, 0x00},
    {0x00, 0x00, 0xee},
    {0xcd, 0x00, 0xcd},
    {0x00, 0xcd, 0xcd},
    {0xe5, 0xe5, 0xe5},
    {0x7f, 0x7f, 0x7f},
    {0xff, 0x00, 0x00},
    {0x00, 0xff, 0x00},
    {0xff, 0xff, 0x00},
    {0x5c, 0x5c, 0xff},
    {0xff, 0x00, 0xff},
    {0x00, 0xff, 0xff},
    {0xff, 0xff, 0xff},
}};

uint8_t cubeLevel(int step) { return step == 0 ? 0 : uint8_t(55 + step * 40); }

} // namespace

Rgb Palette::xtermColor(int index)
{
    if (index < 16)
        return kAnsi[size_t(index)];
    if (index < 232) {
        int i = index - 16;
        return Rgb{cubeLevel(i / 36), cubeLevel((i / 6) % 6), cubeLevel(i % 6)};
    }
    uint8_t gray = uint8_t(8 + (index - 232) * 10);
    return Rgb{gray, gray, gray};
}

Palette::Palette()
{
    for (int i = 0; i < kSize; ++i)
        host_[size_t(i)] = xtermColor(i);
    current_ = host_;
    hostDynamic_ = {Rgb{0xff, 0xff, 0xff}, Rgb{0x00, 0x00, 0x00}, Rgb{0xff, 0xff, 0xff}};
    currentDynamic_ = hostDynamic_;
}

void Palette::setHostColor(int index, Rgb color)
{
    host_[size_t(index)] = color;
    current_[size_t(index)] = color;
}

void Palette::setHostDynamic(Dynamic which, Rgb color)
{
    hostDynamic_[size_t(which)] = color;
    currentDynamic_[size_t(which)] = color;
}

Rgb Palette::resolve(Color c, bool isForeground) const
{
    switch (c.kind()) {
    case ColorKind::Indexed: return color(c.index());
    case ColorKind::Rgb: return c.rgbValue();
    case ColorKind::Default: break;
    }
    return dynamic(isForeground ? Dynamic::Foreground : Dynamic::Background);
}

} // namespace term
