/*
 * Builds synthetic terminal output in memory. generateStream gives one string and a freshly seeded
 * Pseudorandom to the append helper of the chosen workload, so equal arguments start from the same
 * random state. Each helper adds whole lines or whole screens until the string has reached the
 * requested size. Because the size is tested only between these units, no escape sequence or UTF-8
 * character is cut in half, and the result may run past the request.
 */
#include "stream_generators.h"

#include <array>
#include <cstdint>

namespace bench {

namespace {

// A fixed linear congruential sequence, so every run feeds the same bytes.
class Pseudorandom {
public:
    // Returns a value from 0 to bound - 1; bound must not be zero, since it is the divisor. The
    // shift keeps the upper 31 bits because the low bits of such a sequence repeat after short
    // periods.
    std::uint32_t next(std::uint32_t bound)
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state_ >> 33) % bound;
    }

private:
    std::uint64_t state_ = 0x5eed;
};

constexpr std::array<std::string_view, 12> kWords = {"terminal", "output", "the", "of", "render",
    "buffer", "line", "a", "cursor", "scroll", "emulator", "text"};

void appendWord(std::string& out, Pseudorandom& random)
{
    out += kWords[random.next(kWords.size())];
}

std::string_view newline(LineEnd lineEnd) { return lineEnd == LineEnd::Terminal ? "\r\n" : "\n"; }

void appendSeqLines(std::string& out, std::size_t bytes, LineEnd lineEnd)
{
    for (std::uint64_t n = 1; out.size() < bytes; ++n) {
        out += std::to_string(n);
        out += newline(lineEnd);
    }
}

void appendColouredText(std::string& out, std::size_t bytes, LineEnd lineEnd, Pseudorandom& random)
{
    while (out.size() < bytes) {
        for (int word = 0; word < 14; ++word) {
            if (word % 3 == 0) {
                switch (random.next(4)) {
                // The colour digit runs from 1 to 7, giving 31 to 37, so black (30) is not drawn
                // here.
                case 0: out += "\x1b[1;3" + std::to_string(1 + random.next(7)) + "m"; break;
                case 1: out += "\x1b[38;5;" + std::to_string(random.next(256)) + "m"; break;
                case 2:
                    out += "\x1b[38;2;" + std::to_string(random.next(256)) + ";" +
                        std::to_string(random.next(256)) + ";" + std::to_string(random.next(256)) +
                        "m";
                    break;
                default: out += "\x1b[0m"; break;
                }
            }
            appendWord(out, random);
            out += ' ';
        }
        out += "\x1b[0m";
        out += newline(lineEnd);
    }
}

void appendLongLines(std::string& out, std::size_t bytes, LineEnd lineEnd, Pseudorandom& random)
{
    while (out.size() < bytes) {
        const std::size_t length = 1000 + random.next(2000);
        const std::size_t lineStart = out.size();
        // The trailing space counts towards the length, and the last word may pass it by up to 8
        // bytes.
        while (out.size() - lineStart < length) {
            appendWord(out, random);
            out += ' ';
        }
        out += newline(lineEnd);
    }
}

void appendAltScreenRedraws(std::string& out, std::size_t bytes, Pseudorandom& random)
{
    constexpr int kColumns = 130;
    constexpr int kRows = 40;
    out += "\x1b[?1049h";
    while (out.size() < bytes) {
        out += "\x1b[H";
        for (int row = 1; row <= kRows; ++row) {
            out += "\x1b[" + std::to_string(row) + ";1H";
            int column = 0;
            while (column < kColumns) {
                out += "\x1b[38;5;" + std::to_string(random.next(256)) + ";48;5;" +
                    std::to_string(random.next(256)) + "m";
                // The run is cut to what is left of the row, so rows are exactly 130 columns wide:
                // at column 120 a drawn run of 21 becomes 10.
                const int run = std::min<int>(kColumns - column, 6 + int(random.next(20)));
                for (int i = 0; i < run; ++i)
                    out += char('!' + random.next(94));
                column += run;
            }
        }
        out += "\x1b[0m";
    }
    out += "\x1b[?1049l";
}

void appendWideText(std::string& out, std::size_t bytes, LineEnd lineEnd, Pseudorandom& random)
{
    constexpr std::array<std::string_view, 8> kPieces = {
        "日本語の", "テキスト", "中文字符", "한국어 ", "😀", "🎉🚀", "ascii ", "表示幅 "};
    while (out.size() < bytes) {
        for (int piece = 0; piece < 12; ++piece)
            out += kPieces[random.next(kPieces.size())];
        out += newline(lineEnd);
    }
}

} // namespace

std::string generateStream(Workload workload, std::size_t bytes, LineEnd lineEnd)
{
    std::string out;
    // The extra room is for the unit that crosses the limit. A full redraw has 40 × 130 = 5200
    // characters before its escapes, so it can still make the string grow.
    out.reserve(bytes + 4096);
    Pseudorandom random;
    switch (workload) {
    case Workload::SeqLines: appendSeqLines(out, bytes, lineEnd); break;
    case Workload::ColouredText: appendColouredText(out, bytes, lineEnd, random); break;
    case Workload::LongLines: appendLongLines(out, bytes, lineEnd, random); break;
    case Workload::AltScreenRedraws: appendAltScreenRedraws(out, bytes, random); break;
    case Workload::WideText: appendWideText(out, bytes, lineEnd, random); break;
    }
    return out;
}

std::optional<Workload> workloadNamed(std::string_view name)
{
    // Names match exactly, including case; anything else gives an empty result.
    if (name == "seq")
        return Workload::SeqLines;
    if (name == "coloured")
        return Workload::ColouredText;
    if (name == "long")
        return Workload::LongLines;
    if (name == "alt-screen")
        return Workload::AltScreenRedraws;
    if (name == "wide")
        return Workload::WideText;
    return std::nullopt;
}

} // namespace bench
