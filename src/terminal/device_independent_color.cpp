/*
 * Turns three values of a colour space into a 24-bit colour on one fixed model screen. deviceColor
 * checks the ranges that a space limits and converts to CIE XYZ, a step that channel intensities
 * skip. A matrix takes XYZ to linear channel intensities, which are clipped to 0 to 1 and looked
 * up in a measured table per channel, giving the value that produces them. The u'v', Luv and HVC
 * conversions share fromUvY as their last step, and the spaces defined relative to white all take
 * it from kWhite. Nothing is kept between calls.
 */
#include "terminal/device_independent_color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

namespace term {

namespace {

// The tolerance X allows on the range of a colour string's values.
constexpr double kRangeSlop = 1e-5;
// What stands in for a divisor of zero in the xyY conversion.
constexpr double kTiny = 1e-5;

// X's default screen: how CIE XYZ turns into the intensity of each channel, and back.
constexpr double kXyzToRgb[3][3] = {
    {3.48340481253539000, -1.52176374927285200, -0.55923133354049780},
    {-1.07152751306193600, 1.96593795204372400, 0.03673691339553462},
    {0.06351179790497788, -0.20020501000496480, 0.81070942031648220},
};
// Rows are X, Y and Z and columns are the channels, so summing a row gives that component of
// white. The middle row sums to 1, which agrees with the Y that kWhite states outright.
constexpr double kRgbToXyz[3][3] = {
    {0.38106149108714790, 0.32025712365352110, 0.24834578525933100},
    {0.20729745115140850, 0.68054638776373240, 0.11215616108485920},
    {0.02133944350088028, 0.14297193020246480, 1.24172892629665500},
};

struct Xyz {
    double x, y, z;
};

// The screen's white: all channels at full intensity, with Y taken as exactly 1.
constexpr Xyz kWhite = {kRgbToXyz[0][0] + kRgbToXyz[0][1] + kRgbToXyz[0][2], 1.0,
    kRgbToXyz[2][0] + kRgbToXyz[2][1] + kRgbToXyz[2][2]};

// CIE 1976 u'v' chromaticity; luminance travels separately as Y.
struct Uv {
    double u, v;
};

// u' = 4X / (X + 15Y + 3Z) and v' = 9Y / (X + 15Y + 3Z), which for kWhite gives about (0.1884,
// 0.4463).
constexpr Uv whiteUv()
{
    double div = kWhite.x + 15.0 * kWhite.y + 3.0 * kWhite.z;
    return {4.0 * kWhite.x / div, 9.0 * kWhite.y / div};
}

// Measured intensity of each channel at some 16-bit values, rising.
struct IntensityEntry {
    uint16_t value;
    double intensity;
};

// channelValue needs both columns in rising order, a first intensity of 0 and a last one of 1. The
// two leading zeros mark a stretch where the channel gives no measurable light: any positive red
// intensity lands at 0x0909 or above, so red jumps from 0 to 9.
constexpr IntensityEntry kRedIntensities[] = {{0x0000, 0.000000}, {0x0909, 0.000000},
    {0x0a0a, 0.000936}, {0x0f0f, 0.001481}, {0x1414, 0.002329}, {0x1919, 0.003529},
    {0x1e1e, 0.005127}, {0x2323, 0.007169}, {0x2828, 0.009699}, {0x2d2d, 0.012759},
    {0x3232, 0.016392}, {0x3737, 0.020637}, {0x3c3c, 0.025533}, {0x4141, 0.031119},
    {0x4646, 0.037431}, {0x4b4b, 0.044504}, {0x5050, 0.052373}, {0x5555, 0.061069},
    {0x5a5a, 0.070624}, {0x5f5f, 0.081070}, {0x6464, 0.092433}, {0x6969, 0.104744},
    {0x6e6e, 0.118026}, {0x7373, 0.132307}, {0x7878, 0.147610}, {0x7d7d, 0.163958},
    {0x8282, 0.181371}, {0x8787, 0.199871}, {0x8c8c, 0.219475}, {0x9191, 0.240202},
    {0x9696, 0.262069}, {0x9b9b, 0.285089}, {0xa0a0, 0.309278}, {0xa5a5, 0.334647},
    {0xaaaa, 0.361208}, {0xafaf, 0.388971}, {0xb4b4, 0.417945}, {0xb9b9, 0.448138},
    {0xbebe, 0.479555}, {0xc3c3, 0.512202}, {0xc8c8, 0.546082}, {0xcdcd, 0.581199},
    {0xd2d2, 0.617552}, {0xd7d7, 0.655144}, {0xdcdc, 0.693971}, {0xe1e1, 0.734031},
    {0xe6e6, 0.775322}, {0xebeb, 0.817837}, {0xf0f0, 0.861571}, {0xf5f5, 0.906515},
    {0xfafa, 0.952662}, {0xffff, 1.000000}};

// The same dead stretch makes green jump from 0 to 19, and blue below from 0 to 14.
constexpr IntensityEntry kGreenIntensities[] = {{0x0000, 0.000000}, {0x1313, 0.000000},
    {0x1414, 0.000832}, {0x1919, 0.001998}, {0x1e1e, 0.003612}, {0x2323, 0.005736},
    {0x2828, 0.008428}, {0x2d2d, 0.011745}, {0x3232, 0.015740}, {0x3737, 0.020463},
    {0x3c3c, 0.025960}, {0x4141, 0.032275}, {0x4646, 0.039449}, {0x4b4b, 0.047519},
    {0x5050, 0.056520}, {0x5555, 0.066484}, {0x5a5a, 0.077439}, {0x5f5f, 0.089409},
    {0x6464, 0.102418}, {0x6969, 0.116485}, {0x6e6e, 0.131625}, {0x7373, 0.147853},
    {0x7878, 0.165176}, {0x7d7d, 0.183604}, {0x8282, 0.203140}, {0x8787, 0.223783},
    {0x8c8c, 0.245533}, {0x9191, 0.268384}, {0x9696, 0.292327}, {0x9b9b, 0.317351},
    {0xa0a0, 0.343441}, {0xa5a5, 0.370580}, {0xaaaa, 0.398747}, {0xafaf, 0.427919},
    {0xb4b4, 0.458068}, {0xb9b9, 0.489165}, {0xbebe, 0.521176}, {0xc3c3, 0.554067},
    {0xc8c8, 0.587797}, {0xcdcd, 0.622324}, {0xd2d2, 0.657604}, {0xd7d7, 0.693588},
    {0xdcdc, 0.730225}, {0xe1e1, 0.767459}, {0xe6e6, 0.805235}, {0xebeb, 0.843491},
    {0xf0f0, 0.882164}, {0xf5f5, 0.921187}, {0xfafa, 0.960490}, {0xffff, 1.000000}};

constexpr IntensityEntry kBlueIntensities[] = {{0x0000, 0.000000}, {0x0e0e, 0.000000},
    {0x0f0f, 0.001341}, {0x1414, 0.002080}, {0x1919, 0.003188}, {0x1e1e, 0.004729},
    {0x2323, 0.006766}, {0x2828, 0.009357}, {0x2d2d, 0.012559}, {0x3232, 0.016424},
    {0x3737, 0.021004}, {0x3c3c, 0.026344}, {0x4141, 0.032489}, {0x4646, 0.039481},
    {0x4b4b, 0.047357}, {0x5050, 0.056154}, {0x5555, 0.065903}, {0x5a5a, 0.076634},
    {0x5f5f, 0.088373}, {0x6464, 0.101145}, {0x6969, 0.114968}, {0x6e6e, 0.129862},
    {0x7373, 0.145841}, {0x7878, 0.162915}, {0x7d7d, 0.181095}, {0x8282, 0.200386},
    {0x8787, 0.220791}, {0x8c8c, 0.242309}, {0x9191, 0.264937}, {0x9696, 0.288670},
    {0x9b9b, 0.313499}, {0xa0a0, 0.339410}, {0xa5a5, 0.366390}, {0xaaaa, 0.394421},
    {0xafaf, 0.423481}, {0xb4b4, 0.453547}, {0xb9b9, 0.484592}, {0xbebe, 0.516587},
    {0xc3c3, 0.549498}, {0xc8c8, 0.583291}, {0xcdcd, 0.617925}, {0xd2d2, 0.653361},
    {0xd7d7, 0.689553}, {0xdcdc, 0.726454}, {0xe1e1, 0.764013}, {0xe6e6, 0.802178},
    {0xebeb, 0.840891}, {0xf0f0, 0.880093}, {0xf5f5, 0.919723}, {0xfafa, 0.959715},
    {0xffff, 1.000000}};

// The eight bits of a channel that give an intensity: X's search of the table, then its
// interpolation between the two entries around the intensity, rounded to the nearest value a
// channel of eight bits can take.
uint8_t channelValue(double intensity, std::span<const IntensityEntry> table)
{
    size_t lo = 0;
    size_t hi = table.size() - 1;
    // Zero must leave here: the first two entries share intensity 0, and interpolating between
    // them would divide by zero.
    if (intensity <= table[lo].intensity)
        return uint8_t(table[lo].value >> 8);
    size_t mid = lo;
    size_t last = hi;
    // A bisection that stops when the midpoint repeats, which happens once lo and hi are
    // neighbours. The midpoint never reaches the last entry, so an intensity of 1 ends with hi on
    // that entry and a ratio of 1.
    while (mid != last) {
        last = mid;
        mid = lo + (hi - lo) / 2;
        if (intensity == table[mid].intensity)
            return uint8_t(table[mid].value >> 8);
        if (intensity < table[mid].intensity)
            hi = mid;
        else
            lo = mid;
    }
    // Red 0.05 lies between 0x4b4b (0.044504) and 0x5050 (0.052373). The ratio is about 0.698, so
    // target is 19275 + 897 = 20172.
    const double ratio =
        (intensity - table[lo].intensity) / (table[hi].intensity - table[lo].intensity);
    long target = long(double(table[hi].value - table[lo].value) * ratio) + table[lo].value;
    constexpr long kMax = 255;
    // Eight-bit values widen to multiples of 257, and up starts as the multiple for target's high
    // byte. For 20172 that is 78 * 257 = 20046, which lies below, so it becomes down and up is
    // 20303. The distances are 131 and 126, so the result is 78.
    long up = ((target >> 8) * 0xFFFF) / kMax;
    long down;
    if (up < target) {
        down = up;
        up = (std::min((down >> 8) + 1, kMax) * 0xFFFF) / kMax;
    } else {
        // Plain truncation would be wrong here: 0xFE10 (65040) has high byte 254, but it is 19
        // away from 253 * 257 and 238 away from 254 * 257, so it gives 253.
        down = (std::max((up >> 8) - 1, 0L) * 0xFFFF) / kMax;
    }
    long value = (up - target) < (target - down) ? up : down;
    return uint8_t(value >> 8);
}

Rgb fromIntensities(double red, double green, double blue)
{
    // Clipping happens here, channel by channel, for every space. It also keeps channelValue
    // within the ends of its tables.
    return Rgb{channelValue(std::clamp(red, 0.0, 1.0), kRedIntensities),
        channelValue(std::clamp(green, 0.0, 1.0), kGreenIntensities),
        channelValue(std::clamp(blue, 0.0, 1.0), kBlueIntensities)};
}

Rgb fromXyz(Xyz c)
{
    double rgb[3];
    for (int i = 0; i < 3; ++i)
        rgb[i] = kXyzToRgb[i][0] * c.x + kXyzToRgb[i][1] * c.y + kXyzToRgb[i][2] * c.z;
    return fromIntensities(rgb[0], rgb[1], rgb[2]);
}

bool inRange(double value, double low, double high)
{
    // Values let in by the tolerance are not corrected here, so later steps must cope with
    // slightly less than low or more than high.
    return value >= low - kRangeSlop && value <= high + kRangeSlop;
}

Xyz fromUvY(double u, double v, double y)
{
    double div = 6.0 * u - 16.0 * v + 12.0;
    // No chromaticity can be computed from a zero divisor, so white's stands in and the luminance
    // is kept.
    if (div == 0.0) {
        Uv white = whiteUv();
        u = white.u;
        v = white.v;
        div = 6.0 * u - 16.0 * v + 12.0;
    }
    double x = 9.0 * u / div;
    double yy = 4.0 * v / div;
    double z = 1.0 - x - yy;
    // With v at 0 there is no y chromaticity to scale by, so x and z are returned unscaled.
    if (yy == 0.0)
        return {x, y, z};
    // Scales the chromaticity so that its y part becomes the luminance. White has x about 0.283
    // and y about 0.298, so a luminance of 1 gives X = 0.283 / 0.298, about 0.95.
    return {x * y / yy, y, z * y / yy};
}

Xyz fromXyY(double x, double y, double luminance)
{
    // Goes to u'v' and back, which returns the same chromaticity. The second divisor works out as
    // 36 / div, so it cannot be zero once the first has passed the test.
    double div = -2.0 * x + 12.0 * y + 3.0;
    if (div == 0.0)
        return {0, 0, 0};
    double u = 4.0 * x / div;
    double v = 9.0 * y / div;
    div = 6.0 * u - 16.0 * v + 12.0;
    double smallX = 9.0 * u / div;
    double smallY = 4.0 * v / div;
    double smallZ = 1.0 - smallX - smallY;
    if (smallY == 0.0)
        smallY = kTiny;
    return {smallX * luminance / smallY, luminance, smallZ * luminance / smallY};
}

// X's L*a*b*, whose a* and b* are a hundredth of the usual ones.
Xyz fromLab(double l, double a, double b)
{
    double f = (l + 16.0) / 116.0;
    double y = f * f * f;
    if (y < 0.008856) {
        double t = l / 9.03292;
        return {kWhite.x * (a / 3893.5 + t), t, kWhite.z * (t - b / 1557.4)};
    }
    // The usual formulas divide a* by 500 and b* by 200; with inputs a hundredth of those, the
    // divisors become 5 and 2. When a and b are 0, all three factors are equal and the result is a
    // grey along white's direction.
    double fx = f + a / 5.0;
    double fz = f - b / 2.0;
    return {kWhite.x * fx * fx * fx, y, kWhite.z * fz * fz * fz};
}

Xyz fromLuv(double l, double u, double v)
{
    double y;
    // The linear and cubic parts meet at this lightness, where both give a Y of about 0.008856.
    if (l < 7.99953624) {
        y = l / 903.29;
    } else {
        double f = (l + 16.0) / 116.0;
        y = f * f * f;
    }
    Uv white = whiteUv();
    // Lightness 0 would make scale zero below. The result is black whatever u and v are.
    if (l == 0.0)
        return fromUvY(white.u, white.v, y);
    // The usual u* is 13 L* (u' - white u'). Dividing L* by 100 means u and v are taken as a
    // hundredth of u* and v*.
    double scale = 13.0 * (l / 100.0);
    return fromUvY(u / scale + white.u, v / scale + white.v, y);
}

// Tektronix HVC: hue measured from the screen white's direction to the best red, value as L*,
// chroma scaled from the distance to the white in u'v'.
Xyz fromTekHvc(double hue, double value, double chroma)
{
    constexpr double kBestRedU = 0.7127;
    constexpr double kBestRedV = 0.4931;
    constexpr double kChromaScale = 7.50725;
    constexpr double kDegree = std::numbers::pi / 180.0;
    const Uv white = whiteUv();
    // The range check lets through values just outside 0 to 100 and a chroma just below 0.
    // Clamping makes the test for the two end points catch the former.
    value = std::clamp(value, 0.0, 100.0);
    chroma = std::max(chroma, 0.0);
    // At both ends hue and chroma are ignored: the result is black or white. This also keeps zero
    // out of the divisions by value below.
    if (value == 0.0 || value == 100.0)
        return fromUvY(white.u, white.v, value == 100.0 ? 1.0 : 0.0);
    // About 5.1 degrees, so hue 0 points from white to the best red rather than along the u' axis.
    const double thetaOffset = std::atan((kBestRedV - white.v) / (kBestRedU - white.u)) / kDegree;
    // fmod keeps the sign of its argument, so 360 is added and the remainder taken again. Hue -10
    // becomes about -4.9 and then 355.1.
    const double angle = std::fmod(std::fmod(hue + thetaOffset, 360.0) + 360.0, 360.0) * kDegree;
    // The distance from white shrinks as value grows: chroma 37.5 at value 50 is about 0.1 in
    // u'v', and at value 100 it would be half that.
    const double u = std::cos(angle) * chroma / (value * kChromaScale) + white.u;
    const double v = std::sin(angle) * chroma / (value * kChromaScale) + white.v;
    double y;
    if (value < 7.99953624) {
        y = value / 903.29;
    } else {
        double f = (value + 16.0) / 116.0;
        y = f * f * f;
    }
    return fromUvY(u, v, y);
}

} // namespace

std::optional<Rgb> deviceColor(ColorSpace space, double a, double b, double c)
{
    switch (space) {
    case ColorSpace::RgbIntensity:
        if (!inRange(a, 0, 1) || !inRange(b, 0, 1) || !inRange(c, 0, 1))
            return std::nullopt;
        return fromIntensities(a, b, c);
    case ColorSpace::CieXyz:
        // Only Y has a fixed range; X and Z may be anything, and fromIntensities clips what the
        // screen cannot show.
        if (!inRange(b, 0, 1))
            return std::nullopt;
        return fromXyz({a, b, c});
    case ColorSpace::CieUvY:
        if (!inRange(a, 0, 1) || !inRange(b, 0, 1) || !inRange(c, 0, 1))
            return std::nullopt;
        return fromXyz(fromUvY(a, b, c));
    case ColorSpace::CieXyY:
        if (!inRange(a, 0, 1) || !inRange(b, 0, 1) || !inRange(c, 0, 1))
            return std::nullopt;
        return fromXyz(fromXyY(a, b, c));
    case ColorSpace::CieLab:
        if (!inRange(a, 0, 100))
            return std::nullopt;
        return fromXyz(fromLab(a, b, c));
    case ColorSpace::CieLuv:
        if (!inRange(a, 0, 100))
            return std::nullopt;
        return fromXyz(fromLuv(a, b, c));
    case ColorSpace::TekHvc:
        // Hue is not checked, since fromTekHvc wraps it into one turn.
        if (!inRange(b, 0, 100) || c < -kRangeSlop)
            return std::nullopt;
        return fromXyz(fromTekHvc(a, b, c));
    }
    // Reached only for a space value that is none of the enumerators.
    return std::nullopt;
}

} // namespace term
