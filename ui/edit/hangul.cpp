/*
 * Turns one key of the Korean 2-set layout at a time into changes of a Johab cell. Hangul_Compose
 * splits the cell into its three 5-bit fields, looks the key up as a consonant or a vowel, and
 * either extends the syllable or starts another in next, then packs both again through Johab.
 * Fields at or below their fill value count as vacant, so an empty cell passes through the same
 * tests as a half-built syllable.
 */
#include "ui/edit/hangul.h"

namespace {

constexpr u8 NO_JAMO = 255;
constexpr i32 INITIAL_FILL = 1;
constexpr i32 MEDIAL_FILL = 2;
constexpr i32 FINAL_FILL = 1;
constexpr int FIRST_KEY = 0x41;
constexpr int LAST_KEY = 0x7A;

struct KeyJamo {
    u8 jamo;   // initial index of a consonant, medial index of a vowel
    u8 final;  // final index; 255 for vowels, 0 for consonants that end no syllable
};

// 'a'..'z': the basic jamo of the 2-set layout.
constexpr KeyJamo LOWER_KEYS[26] = {
    {8, 17},  {26, 255}, {16, 25},  {13, 23},  {5, 8},    {7, 9},   {20, 29},  {13, 255}, {5, 255},
    {7, 255}, {3, 255},  {29, 255}, {27, 255}, {20, 255}, {4, 255}, {10, 255}, {9, 19},   {2, 2},
    {4, 5},   {11, 21},  {11, 255}, {19, 28},  {14, 24},  {18, 27}, {19, 255}, {17, 26},
};

// Upper case repeats lower case except the doubled consonants Q W E R T and
// the vowels O P; the six keys between the two rows are no jamo.
constexpr KeyJamo Key_Jamo(int key) {
    switch (key) {
        case 'E':
            return {6, 0};
        case 'O':
            return {6, NO_JAMO};
        case 'P':
            return {12, NO_JAMO};
        case 'Q':
            return {10, 0};
        case 'R':
            return {3, 3};
        case 'T':
            return {12, 22};
        case 'W':
            return {15, 0};
        default:
            break;
    }
    if (key >= 'a' && key <= 'z') return LOWER_KEYS[key - 'a'];
    if (key >= 'A' && key <= 'Z') return LOWER_KEYS[key - 'A'];
    return {NO_JAMO, NO_JAMO};
}

struct Compound {
    u8 a, b, c;
};
// Here a is a final index but b an initial index, since the second consonant arrives as a key's
// jamo. Final 5 with initial 14 gives final 6. The vowel table uses medial indices throughout.
constexpr Compound COMPOUND_FINALS[] = {{2, 11, 4},  {5, 14, 6},  {5, 20, 7},  {9, 2, 10},
                                        {9, 8, 11},  {9, 9, 12},  {9, 11, 13}, {9, 18, 14},
                                        {9, 19, 15}, {9, 20, 16}, {19, 11, 20}};
constexpr Compound COMPOUND_VOWELS[] = {{13, 3, 14},  {13, 4, 15},  {13, 29, 18}, {20, 7, 21},
                                        {20, 10, 22}, {20, 29, 23}, {27, 29, 28}};

// 0 can mean no match because no entry of either table yields 0.
i32 Compound_Of(const Compound* table, int count, i32 a, i32 b) {
    for (int i = 0; i < count; ++i)
        if (table[i].a == a && table[i].b == b) return table[i].c;
    return 0;
}

// Initial 2, medial 3 and final 1 give 0x8000 + 2048 + 96 + 1 = 0x8861. Three zeros stay 0,
// without the syllable bit, which is how next reports that no syllable was started.
u16 Johab(i32 initial, i32 medial, i32 final) {
    const i32 code = initial * 1024 + medial * 32 + final;
    return static_cast<u16>(code == 0 ? 0 : JOHAB_SYLLABLE + code);
}

}  // namespace

// The range checks also turn away single-byte cells: 0xFF41 has bit 15 set, but its initial field
// is 31.
bool Hangul_Is_Syllable(u16 code) {
    const i32 initial = (code >> 10) & 31, medial = (code >> 5) & 31, final = code & 31;
    return (code & JOHAB_SYLLABLE) && initial >= INITIAL_FILL && initial <= 20 &&
           medial >= MEDIAL_FILL && medial <= 29 && final >= FINAL_FILL && final <= 29;
}

i32 Hangul_Compose(i32 key, u16* cell, u16* next) {
    const i32 k = key & 0xFF;
    const bool jamoKey = Key_Jamo(k).jamo != NO_JAMO;
    if (k != 8 && !jamoKey) {
        *next = static_cast<u16>(k);
        return k;
    }
    i32 initial = (*cell >> 10) & 31, medial = (*cell >> 5) & 31, final = *cell & 31;
    i32 ni = 0, nm = 0, nf = 0;
    if (k == 8) {
        *next = 0;
        // Backspace takes off the last filled position, a compound final as a whole: 0x8865
        // becomes 0x8861, then 0x8841, then 0.
        if (final > FINAL_FILL)
            final = FINAL_FILL;
        else if (medial > MEDIAL_FILL)
            medial = MEDIAL_FILL;
        else {
            *cell = 0;
            return 0;
        }
        *cell = Johab(initial, medial, final);
        return 0;
    }
    const KeyJamo jamo = Key_Jamo(k);
    if (jamo.final != NO_JAMO) {
        const i32 c = jamo.jamo;
        // These three doubled consonants have final index 0, so none of them can close a syllable.
        const bool startsNext = k == 'Q' || k == 'W' || k == 'E';
        if (medial <= MEDIAL_FILL) {
            if (initial <= INITIAL_FILL) {
                initial = c, medial = MEDIAL_FILL, final = FINAL_FILL;
            } else {
                ni = c, nm = MEDIAL_FILL, nf = FINAL_FILL;
            }
        } else if (final <= FINAL_FILL) {
            if (startsNext)
                ni = c, nm = MEDIAL_FILL, nf = FINAL_FILL;
            else
                final = jamo.final;
        } else if (i32 compound = Compound_Of(COMPOUND_FINALS, 11, final, c)) {
            final = compound;
        } else {
            ni = c, nm = MEDIAL_FILL, nf = FINAL_FILL;
        }
    } else {
        const i32 v = jamo.jamo;
        if (initial <= INITIAL_FILL && medial <= MEDIAL_FILL) {
            initial = INITIAL_FILL, medial = v, final = FINAL_FILL;
        } else if (final <= FINAL_FILL) {
            if (medial <= MEDIAL_FILL)
                medial = v, final = FINAL_FILL;
            else if (i32 compound = Compound_Of(COMPOUND_VOWELS, 7, medial, v))
                medial = compound;
            else
                ni = INITIAL_FILL, nm = v, nf = FINAL_FILL;
        } else {
            bool split = false;
            // A vowel after a compound final takes only its second consonant: final 6 goes back to
            // 5 and initial 14 opens next.
            for (const Compound& c : COMPOUND_FINALS) {
                if (c.c == final) {
                    final = c.a, ni = c.b, nm = v, nf = FINAL_FILL;
                    split = true;
                    break;
                }
            }
            // A simple final moves over whole. No table maps finals to initials, so the keys are
            // searched: 0x8865 with 'k' finds final 5 under 'S', leaving 0x8861 in the cell and
            // 0x9061 in next.
            for (int key = FIRST_KEY; !split && key <= LAST_KEY; ++key) {
                if (Key_Jamo(key).final == final) {
                    ni = Key_Jamo(key).jamo, nm = v, nf = FINAL_FILL;
                    final = FINAL_FILL;
                    split = true;
                }
            }
        }
    }
    *cell = Johab(initial, medial, final);
    *next = Johab(ni, nm, nf);
    return 0;
}
