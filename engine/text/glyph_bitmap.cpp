#include "engine/text/glyph_bitmap.h"

#include <cstring>

#include "engine/base/mem_bytes.h"

void Glyph_Or_Shifted(u8* dst, const u8* src, u32 dstRowBytes, u32 srcRowBytes, u32 rows,
                      u32 shift) {
    for (u32 r = 0; r < rows; ++r) {
        u8* d = dst + r * dstRowBytes;
        const u8* s = src + r * srcRowBytes;
        u8 carry = 0;
        for (u32 i = 0; i < srcRowBytes; ++i) {
            d[i] |= static_cast<u8>((s[i] >> shift) | carry);
            carry = shift == 0 ? 0 : static_cast<u8>(s[i] << (8 - shift));
        }
        if (dstRowBytes != srcRowBytes && srcRowBytes < dstRowBytes) d[srcRowBytes] |= carry;
    }
}

void Glyph_Shift_Down(u8* buffer, u32 rowBytes, u32 rows, u32 n) {
    if (n >= rows || n == 0) return;
    for (u32 r = rows; r-- > n;)
        std::memcpy(buffer + r * rowBytes, buffer + (r - n) * rowBytes, rowBytes);
    std::memset(buffer, 0, n * rowBytes);
}

void Glyph_Compact_Rows(u8* buffer, u32 oldWidth, u32 rows, u32 newWidth) {
    u32 oldBytes = (oldWidth + 7) / 8;
    u32 newBytes = (newWidth + 7) / 8;
    if (newBytes >= oldBytes) return;
    for (u32 r = 1; r < rows; ++r) Mem_Move(buffer + r * newBytes, buffer + r * oldBytes, newBytes);
}

void Glyph_Outline(u8* dst, const u8* src, u32 width, u32 rows) {
    u32 rowBytes = (width + 7) / 8;
    std::memcpy(dst, src, static_cast<size_t>(rowBytes) * rows);
    for (u32 r = 0; r + 1 < rows; ++r) {
        const u8* s = src + r * rowBytes;
        u8* d = dst + r * rowBytes;
        u8* below = d + rowBytes;
        for (u32 i = 0; i < rowBytes; ++i) {
            u8 left = static_cast<u8>((s[i] << 1) | (i + 1 < rowBytes ? s[i + 1] >> 7 : 0));
            u8 right = static_cast<u8>((s[i] >> 1) | (i > 0 ? s[i - 1] << 7 : 0));
            d[i] |= static_cast<u8>(left | right | s[i + rowBytes]);
            below[i] |= s[i];
            d[i] ^= s[i];
        }
    }
}

u32 Fill_Bytes(u8* dst, u8 value, u32 n) {
    std::memset(dst, value, n);
    return n;
}

u16 To_ARGB4444(u32 color, u8 alpha) {
    return static_cast<u16>(((alpha >> 4) << 12) | (((color >> 20) & 0xF) << 8) |
                            (((color >> 12) & 0xF) << 4) | ((color >> 4) & 0xF));
}

u16 To_ARGB1555(u32 color) {
    return static_cast<u16>(0x8000 | (((color >> 19) & 0x1F) << 10) |
                            (((color >> 11) & 0x1F) << 5) | ((color >> 3) & 0x1F));
}

namespace {

u32 Expand(u16* pixels, i32 x, i32 y, i32 stride, const u8* bitmap, u32 width, u32 rows, u16 text,
           u16 back, i32 transparent) {
    u32 rowBytes = (width + 7) / 8;
    for (u32 r = 0; r < rows; ++r) {
        u16* out = pixels + static_cast<std::ptrdiff_t>(y + static_cast<i32>(r)) * stride + x;
        const u8* bits = bitmap + r * rowBytes;
        for (u32 c = 0; c < width; ++c) {
            if (bits[c / 8] & (0x80 >> (c % 8))) {
                out[c] = text;
            } else if (!transparent) {
                out[c] = back;
            }
        }
    }
    return rowBytes;
}

}  // namespace

u32 Expand_Glyph_4444(u16* pixels, i32 x, i32 y, i32 stride, const u8* bitmap, u32 width, u32 rows,
                      u32 textColor, u32 backColor, i32 transparent) {
    return Expand(pixels, x, y, stride, bitmap, width, rows, To_ARGB4444(textColor, 255),
                  To_ARGB4444(backColor, 255), transparent);
}

u32 Expand_Glyph_1555(u16* pixels, i32 x, i32 y, i32 stride, const u8* bitmap, u32 width, u32 rows,
                      u32 textColor, u32 backColor, i32 transparent) {
    return Expand(pixels, x, y, stride, bitmap, width, rows, To_ARGB1555(textColor),
                  To_ARGB1555(backColor), transparent);
}

namespace {

// Ordinal 1..21 of a Johab vowel code, 0 for a code that is no vowel.
i32 Vowel_Ordinal(u32 v) {
    static const i8 ordinals[32] = {0, 0, 0,  1,  2,  3,  4,  5,  0, 0, 6,  7,  8,  9,  10, 11,
                                    0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0,  0};
    return ordinals[v & 31];
}

// Ordinal 1..27 of a Johab final code, 0 for a code that is no final.
i32 Final_Ordinal(u32 f) {
    if (f >= 2 && f <= 17) return static_cast<i32>(f) - 1;
    if (f >= 19 && f <= 29) return static_cast<i32>(f) - 2;
    return 0;
}

i32 Initial_Variant(u32 v) {
    switch (v) {
        case 13:
        case 19:
        case 27:
            return 2;
        case 20:
        case 26:
            return 4;
        case 14:
        case 15:
        case 18:
        case 28:
            return 6;
        case 21:
        case 22:
        case 23:
            return 8;
        default:
            return 0;
    }
}

i32 Final_Variant(u32 v) {
    switch (v) {
        case 4:
        case 6:
        case 10:
        case 12:
        case 15:
        case 22:
            return 2;
        case 7:
        case 11:
        case 18:
        case 21:
        case 23:
        case 28:
        case 29:
            return 1;
        case 13:
        case 19:
        case 20:
        case 26:
        case 27:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

void Hangul_Jamo_Indices(u32 code, i32* initial, i32* vowel, i32* final) {
    u32 i = (code >> 10) & 31;
    u32 v = (code >> 5) & 31;
    u32 f = code & 31;
    bool validInitial = i >= 1 && i <= 20;
    bool validVowel = v == 2 || Vowel_Ordinal(v) != 0;
    bool validFinal = f == 1 || Final_Ordinal(f) != 0;
    if (!validInitial || !validVowel || !validFinal) {
        *initial = *vowel = *final = -2;
        return;
    }
    i32 hasFinal = f != 1 ? 1 : 0;
    *initial = i == 1 ? 0 : 1 + 10 * (static_cast<i32>(i) - 2) + Initial_Variant(v) + hasFinal;
    if (v == 2) {
        *vowel = -2;
    } else {
        i32 shape = (i == 1 || i == 2 || i == 17) ? 0 : 2;
        *vowel = 1 + 4 * (Vowel_Ordinal(v) - 1) + shape + hasFinal;
    }
    *final = f == 1 ? -2 : 1 + 4 * (Final_Ordinal(f) - 1) + Final_Variant(v);
}
