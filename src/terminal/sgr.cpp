/*
 * Converts in both directions between SGR parameter lists and a Style. Applying walks the
 * parameters from left to right, each one changing the style left by those before it; an extended
 * colour spans several parameters, so its helper reports the last index it used and the walk goes
 * on from there. Describing writes a list that begins with a reset, so its result does not depend
 * on the style in effect before it.
 */
#include "terminal/sgr.h"

#include <initializer_list>
#include <string>

namespace term {

namespace {

// Reads an extended colour (38/48/58) starting at parameter i, the one after the 38.
// Returns the index of the last parameter consumed.
int readExtendedColor(const Sequence& s, int i, Color& out, bool& valid)
{
    // Stays false for an incomplete or unknown colour; the caller then keeps its old colour but
    // still continues from the returned index.
    valid = false;
    // Nothing follows the 38, so the index returned is that of the 38 itself.
    if (i >= s.paramCount)
        return i - 1;
    int kind = s.params[size_t(i)];
    bool colonForm = s.hasSubParam(i - 1);
    if (kind == 5) {
        if (i + 1 >= s.paramCount)
            return i;
        // The cast would turn 300 into 44, but valid is false for it and the caller drops the
        // colour.
        out = Color::indexed(uint8_t(s.params[size_t(i + 1)]));
        valid = s.params[size_t(i + 1)] <= 255;
        return i + 1;
    }
    if (kind == 2) {
        // The colon form may carry a colour-space id before the three channels (38:2::r:g:b).
        int first = i + 1;
        if (colonForm) {
            // Counts the sub-parameters after the 2: three in 38:2:r:g:b, four in 38:2::r:g:b,
            // where the first is the colour-space id to step over.
            int subs = 0;
            for (int k = i; k < s.paramCount && s.hasSubParam(k); ++k)
                ++subs;
            if (subs >= 4)
                ++first;
        }
        // A colour with channels missing uses up the rest of the list, so that in 38;2;1;4 the 1
        // and 4 do not turn on bold and underline.
        if (first + 2 >= s.paramCount)
            return s.paramCount - 1;
        int r = s.params[size_t(first)], g = s.params[size_t(first + 1)],
            b = s.params[size_t(first + 2)];
        valid = r <= 255 && g <= 255 && b <= 255;
        out = Color::rgb(Rgb{uint8_t(r), uint8_t(g), uint8_t(b)});
        return first + 2;
    }
    return i;
}

} // namespace

void applySgr(const Sequence& s, Style& style)
{
    if (s.paramCount == 0) {
        // A reset, by an empty list or by 0, clears colours and attributes but carries over
        // protection and the hyperlink, which SGR does not control.
        style = Style{Color(), Color(), 0, style.isProtected, style.hyperlink};
        return;
    }
    for (int i = 0; i < s.paramCount; ++i) {
        int p = s.params[size_t(i)];
        uint8_t& a = style.attributes;
        switch (p) {
        case 0: style = Style{Color(), Color(), 0, style.isProtected, style.hyperlink}; break;
        case 1: a |= Bold; break;
        case 2: a |= Dim; break;
        case 3: a |= Italic; break;
        case 4:
            // 4:0 turns underline off; the other styles (curly, dotted…) show as underline.
            if (s.hasSubParam(i) && i + 1 < s.paramCount) {
                // Steps onto the sub-parameter so that it is not read as a code of its own: the 3
                // in 4:3 would otherwise turn on italic.
                ++i;
                if (s.params[size_t(i)] == 0)
                    a &= uint8_t(~Underline);
                else
                    a |= Underline;
            } else {
                a |= Underline;
            }
            break;
        case 5:
        case 6: a |= Blink; break;
        case 7: a |= Inverse; break;
        case 8: a |= Invisible; break;
        case 9: a |= Strike; break;
        case 21: a |= Underline; break;
        // Bold and dim share this one off code, so both bits go together.
        case 22: a &= uint8_t(~(Bold | Dim)); break;
        case 23: a &= uint8_t(~Italic); break;
        case 24: a &= uint8_t(~Underline); break;
        case 25: a &= uint8_t(~Blink); break;
        case 27: a &= uint8_t(~Inverse); break;
        case 28: a &= uint8_t(~Invisible); break;
        case 29: a &= uint8_t(~Strike); break;
        case 39: style.foreground = Color(); break;
        case 49: style.background = Color(); break;
        case 38:
        case 48:
        case 58: {
            Color c;
            bool valid;
            // The loop's own ++i then moves past the colour: in 38;5;196;1, i goes from 0 to 2
            // here, and the 1 at index 3 is read as bold.
            i = readExtendedColor(s, i + 1, c, valid);
            if (valid && p == 38)
                style.foreground = c;
            if (valid && p == 48)
                style.background = c;
            break; // 58 (underline colour) is consumed and not kept
        }
        default:
            // The bright ranges map to entries 8 to 15: 94 gives 94 - 90 + 8 = 12.
            if (p >= 30 && p <= 37)
                style.foreground = Color::indexed(uint8_t(p - 30));
            else if (p >= 40 && p <= 47)
                style.background = Color::indexed(uint8_t(p - 40));
            else if (p >= 90 && p <= 97)
                style.foreground = Color::indexed(uint8_t(p - 90 + 8));
            else if (p >= 100 && p <= 107)
                style.background = Color::indexed(uint8_t(p - 100 + 8));
            break;
        }
        // Skip sub-parameters that belong to a parameter handled above as a whole.
        while (s.hasSubParam(i) && i + 1 < s.paramCount && p != 38 && p != 48 && p != 58)
            ++i;
    }
}

namespace {

// Appends ";n" for each number, piece by piece: GCC 12 warns falsely (-Wrestrict) on
// ";" + std::to_string(n) once it is inlined.
void appendParams(std::string& out, std::initializer_list<int> numbers)
{
    for (int n : numbers) {
        out += ';';
        out += std::to_string(n);
    }
}

// Picks the shortest form for an index. For a foreground (base 30, brightBase 90), 3 gives 33, 12
// gives 94 and 196 gives 38;5;196. Default adds nothing, since the leading 0 has already set it.
void describeColor(std::string& out, Color c, int base, int brightBase)
{
    switch (c.kind()) {
    case ColorKind::Default: return;
    case ColorKind::Indexed:
        if (c.index() < 8)
            appendParams(out, {base + c.index()});
        else if (c.index() < 16)
            appendParams(out, {brightBase + c.index() - 8});
        else
            appendParams(out, {base + 8, 5, c.index()});
        return;
    case ColorKind::Rgb: {
        Rgb v = c.rgbValue();
        appendParams(out, {base + 8, 2, v.red, v.green, v.blue});
        return;
    }
    }
}

} // namespace

std::string describeSgr(const Style& style)
{
    std::string out = "0";
    // These codes must match the ones applySgr reads, or a described style would not come back the
    // same.
    static constexpr struct {
        Attribute attribute;
        const char* code;
    } kCodes[] = {
        {Bold, "1"},
        {Dim, "2"},
        {Italic, "3"},
        {Underline, "4"},
        {Blink, "5"},
        {Inverse, "7"},
        {Invisible, "8"},
        {Strike, "9"},
    };
    for (const auto& code : kCodes) {
        if (style.attributes & code.attribute) {
            out += ';';
            out += code.code;
        }
    }
    // Bold text in colour 12 on the default background comes out as "0;1;94".
    describeColor(out, style.foreground, 30, 90);
    describeColor(out, style.background, 40, 100);
    return out;
}

} // namespace term
