/*
 * Decides from two tables whether a typed byte may stand after the one before it: Thai_Class turns
 * each byte into a class, and one bit in the row of the earlier class gives the answer. The byte
 * 0xD3 has a stricter rule of its own.
 */
#include "ui/edit/thai_check.h"

namespace {

struct ThaiRange {
    u8 first, last, thaiClass;
};

// Every byte not listed is class 0.
constexpr ThaiRange THAI_RANGES[] = {
    {0x20, 0x2F, 1},  {0x30, 0x39, 2},  {0x3A, 0x40, 1},  {0x41, 0x5A, 3},  {0x5B, 0x60, 1},
    {0x61, 0x7A, 4},  {0x7B, 0x7E, 1},  {0x80, 0x80, 5},  {0x85, 0x85, 1},  {0x90, 0x90, 5},
    {0x91, 0x97, 1},  {0xA0, 0xA0, 6},  {0xA1, 0xC3, 5},  {0xC4, 0xC4, 8},  {0xC5, 0xC5, 5},
    {0xC6, 0xC6, 8},  {0xC7, 0xCE, 5},  {0xCF, 0xCF, 6},  {0xD0, 0xD0, 8},  {0xD1, 0xD1, 9},
    {0xD2, 0xD3, 8},  {0xD4, 0xD7, 9},  {0xD8, 0xD9, 10}, {0xDA, 0xDA, 13}, {0xDB, 0xDF, 6},
    {0xE0, 0xE4, 7},  {0xE5, 0xE5, 8},  {0xE6, 0xE6, 6},  {0xE7, 0xE7, 11}, {0xE8, 0xEB, 14},
    {0xEC, 0xEC, 12}, {0xED, 0xEE, 11}, {0xEF, 0xEF, 6},  {0xF0, 0xF9, 15}, {0xFA, 0xFE, 6},
};

// Bit k: class k may follow a byte of the row's class.
constexpr u16 THAI_FOLLOWERS[16] = {0xFFFF, 0xFFFF, 0x80FF, 0x80FF, 0x80FF, 0xFFFF, 0x80FF, 0x807F,
                                    0x81FF, 0xD1FF, 0xD1FF, 0x81FF, 0x81FF, 0x81FF, 0x81FF, 0x80FF};

constexpr u8 THAI_SARA_AM = 0xD3;

}  // namespace

i32 Thai_Class(u8 byte) {
    for (const ThaiRange& r : THAI_RANGES)
        if (byte >= r.first && byte <= r.last) return r.thaiClass;
    return 0;
}

bool Thai_Input_Allowed(u8 beforeP, u8 p, u8 c, i32 caret) {
    const i32 pc = Thai_Class(p);
    // 0xD4 (class 9) passes after 0xA1 (row 5, 0xFFFF, bit 9 set) but not after 0x61 (row 4,
    // 0x80FF, bit 9 clear).
    if (c != THAI_SARA_AM) return (THAI_FOLLOWERS[pc] >> Thai_Class(c)) & 1;
    const bool allowed =
        pc == 0 || pc == 1 || pc == 5 || pc == 14 || ((THAI_FOLLOWERS[pc] >> 11) & 1);
    if (!allowed) return false;
    // After a class 14 byte, the byte before that one decides: A1 E8 D3 passes, D4 E8 D3 does not.
    // beforeP is meaningful only from caret 2 on.
    if (caret >= 2 && pc == 14) {
        const i32 bc = Thai_Class(beforeP);
        if ((bc >= 9 && bc <= 13) || beforeP == THAI_SARA_AM) return false;
    }
    return true;
}
