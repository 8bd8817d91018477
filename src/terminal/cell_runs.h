#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "terminal/cell.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace term {

/// Writes one cell per byte of ascii into out: the byte as the glyph, in base's style.
inline void fillAscii(Cell* out, std::string_view ascii, Cell base)
{
    const size_t count = ascii.size();
#if defined(__SSE2__)
    if (count >= 4) {
        // Four 12-byte cells are three 16-byte stores: the style words stay fixed and the four
        // glyphs are spread into the lanes where each cell's first word falls. The last group
        // ends at the last cell, overlapping the one before, so no cell is left for a slower loop.
        uint32_t words[3];
        std::memcpy(words, &base, sizeof words);
        const __m128i style = _mm_setr_epi32(int(words[0]), int(words[1]), int(words[2]), 0);
        const __m128i style0 = _mm_shuffle_epi32(style, 0x24); // words 0 1 2 0
        const __m128i style1 = _mm_shuffle_epi32(style, 0x49); // words 1 2 0 1
        const __m128i style2 = _mm_shuffle_epi32(style, 0x92); // words 2 0 1 2
        const __m128i lanes0 = _mm_setr_epi32(-1, 0, 0, -1);
        const __m128i lanes1 = _mm_setr_epi32(0, 0, -1, 0);
        const __m128i lanes2 = _mm_setr_epi32(0, -1, 0, 0);
        const __m128i zero = _mm_setzero_si128();
        auto* destination = reinterpret_cast<char*>(out);
        auto group = [&](size_t k) {
            int32_t four;
            std::memcpy(&four, ascii.data() + k, sizeof four);
            __m128i glyphs =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
            __m128i first =
                _mm_or_si128(style0, _mm_and_si128(_mm_shuffle_epi32(glyphs, 0x40), lanes0));
            __m128i second =
                _mm_or_si128(style1, _mm_and_si128(_mm_shuffle_epi32(glyphs, 0x20), lanes1));
            __m128i third =
                _mm_or_si128(style2, _mm_and_si128(_mm_shuffle_epi32(glyphs, 0x0C), lanes2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 12 * k), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 12 * k + 16), second);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 12 * k + 32), third);
        };
        for (size_t k = 0; k + 4 < count; k += 4)
            group(k);
        group(count - 4);
        return;
    }
#endif
    for (size_t k = 0; k < count; ++k)
        out[k] = base.withGlyph(uint8_t(ascii[k]));
}

namespace detail {
// Short rows of cells are the common case, where a call into the C library costs more than the
// work: up to 128 bytes move in 16-byte pieces, counted from both ends so that they overlap
// instead of looping.
struct Piece {
    char bytes[16];
};

inline Piece load(const char* from)
{
    Piece p;
    std::memcpy(&p, from, sizeof p);
    return p;
}

inline void store(char* to, const Piece& p) { std::memcpy(to, &p, sizeof p); }

inline void copyBytes(char* to, const char* from, size_t bytes)
{
    if (bytes < 16 || bytes > 128) {
        if (bytes > 0)
            std::memcpy(to, from, bytes);
        return;
    }
    const size_t tail = bytes - 16;
    Piece a = load(from), b = load(from + tail);
    if (bytes > 32) {
        Piece c = load(from + 16), d = load(from + tail - 16);
        if (bytes > 64) {
            Piece e = load(from + 32), f = load(from + 48), g = load(from + tail - 48),
                  h = load(from + tail - 32);
            store(to + 32, e);
            store(to + 48, f);
            store(to + tail - 48, g);
            store(to + tail - 32, h);
        }
        store(to + 16, c);
        store(to + tail - 16, d);
    }
    store(to, a);
    store(to + tail, b);
}

inline void zeroBytes(char* to, size_t bytes)
{
    if (bytes < 16 || bytes > 128) {
        if (bytes > 0)
            std::memset(to, 0, bytes);
        return;
    }
    const Piece zero{};
    const size_t tail = bytes - 16;
    store(to, zero);
    store(to + tail, zero);
    if (bytes > 32) {
        store(to + 16, zero);
        store(to + tail - 16, zero);
        if (bytes > 64) {
            store(to + 32, zero);
            store(to + 48, zero);
            store(to + tail - 48, zero);
            store(to + tail - 32, zero);
        }
    }
}
} // namespace detail

/// Copies count cells that do not overlap.
inline void copyCells(Cell* to, const Cell* from, size_t count)
{
    detail::copyBytes(
        reinterpret_cast<char*>(to), reinterpret_cast<const char*>(from), count * sizeof(Cell));
}

/// Sets count cells to the blank cell (all zero bits).
inline void clearCells(Cell* cells, size_t count)
{
    static_assert(Cell().isBlank());
    detail::zeroBytes(reinterpret_cast<char*>(cells), count * sizeof(Cell));
}

} // namespace term
