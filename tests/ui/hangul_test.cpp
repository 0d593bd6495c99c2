// The Hangul composer on the 2-set layout: the syllables of known key
// sequences, and every sequence of up to three keys kept valid.
#include "ui/edit/hangul.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Jamo3 {
    i32 i, m, f;
    bool operator==(const Jamo3&) const = default;
};

Jamo3 Decode_Johab(u16 code) {
    return {(code >> 10) & 31, (code >> 5) & 31, code & 31};
}

// Types keys into one cell, committing into out as the edit box would.
struct Typed {
    u16 cell = 0;
    u16 next = 0;
    std::vector<u16> committed;
};

Typed Type_Keys(const std::string& keys) {
    Typed t;
    for (char k : keys) {
        t.next = 0;
        Hangul_Compose(static_cast<u8>(k), &t.cell, &t.next);
        if (t.next & JOHAB_SYLLABLE) {
            t.committed.push_back(t.cell);
            t.cell = t.next;
        }
    }
    return t;
}

TEST(HangulCompose, KnownSequencesGiveTheirSyllables) {
    struct Case {
        const char* keys;
        std::vector<Jamo3> committed;
        Jamo3 cell;
    };
    const Case cases[] = {
        {"rks", {}, {2, 3, 5}},
        {"rksk", {{2, 3, 1}}, {4, 3, 1}},
        {"rhk", {}, {2, 14, 1}},
        {"dk", {}, {13, 3, 1}},
        {"dkf", {}, {13, 3, 9}},
        {"dkfr", {}, {13, 3, 10}},
        {"dkfrt", {{13, 3, 10}}, {11, 2, 1}},
        {"dkfrk", {{13, 3, 9}}, {2, 3, 1}},  // a compound final splits before a vowel
        {"kE", {{1, 3, 1}}, {6, 2, 1}},      // E after a vowel starts the next syllable
        {"rkR", {}, {2, 3, 3}},              // R may end a syllable
        {"rkT", {}, {2, 3, 22}},
        {"rkTk", {{2, 3, 1}}, {12, 3, 1}},
        {"k", {}, {1, 3, 1}},
        {"rr", {{2, 2, 1}}, {2, 2, 1}},
        {"Ok", {{1, 6, 1}}, {1, 3, 1}},
        {"k\b", {}, {1, 2, 1}},    // a lone vowel: the vowel goes first,
        {"k\b\b", {}, {0, 0, 0}},  // then the filler syllable
        {"1", {}, {0, 0, 0}},      // no jamo: handed back, the cell untouched
    };
    for (const Case& c : cases) {
        const Typed t = Type_Keys(c.keys);
        std::vector<Jamo3> committed;
        for (u16 code : t.committed) committed.push_back(Decode_Johab(code));
        EXPECT_EQ(committed, c.committed) << c.keys;
        EXPECT_EQ(Decode_Johab(t.cell), c.cell) << c.keys;
    }
}

TEST(HangulCompose, OtherKeysComeBackUnchanged) {
    for (i32 key : {0x31, 0x20, 0x5B, 0x60, 0x7B, 0xB0}) {
        u16 cell = 0x8861, next = 7;
        EXPECT_EQ(Hangul_Compose(key, &cell, &next), key);
        EXPECT_EQ(next, key);
        EXPECT_EQ(cell, 0x8861);
    }
}

TEST(HangulCompose, BackspaceRemovesTheLastJamoFirst) {
    u16 cell = Type_Keys("dkfr").cell, next = 0;
    Hangul_Compose(8, &cell, &next);
    EXPECT_EQ(Decode_Johab(cell), (Jamo3{13, 3, 1}));  // the whole compound final
    Hangul_Compose(8, &cell, &next);
    EXPECT_EQ(Decode_Johab(cell), (Jamo3{13, 2, 1}));
    Hangul_Compose(8, &cell, &next);
    EXPECT_EQ(cell, 0);
    // A lone vowel needs two.
    cell = Type_Keys("k").cell;
    Hangul_Compose(8, &cell, &next);
    EXPECT_NE(cell, 0);
    Hangul_Compose(8, &cell, &next);
    EXPECT_EQ(cell, 0);
}

bool Valid_Syllable(u16 code) {
    if (code == 0) return true;
    if (!(code & JOHAB_SYLLABLE)) return false;
    const Jamo3 j = Decode_Johab(code);
    const bool finalOk = j.f >= 1 && j.f <= 29 && j.f != 18;
    const bool medialOk = j.m >= 2 && j.m <= 29 && j.m % 8 != 0 && j.m % 8 != 1;
    return j.i >= 1 && j.i <= 20 && medialOk && finalOk;
}

TEST(HangulCompose, EveryShortSequenceKeepsAValidCell) {
    std::vector<i32> keys;
    for (i32 k = 0x41; k <= 0x7A; ++k) keys.push_back(k);
    keys.push_back(8);
    keys.push_back(0x31);
    std::vector<std::vector<i32>> sequences{{}};
    for (int length = 1; length <= 3; ++length) {
        std::vector<std::vector<i32>> longer;
        for (const auto& s : sequences)
            for (i32 k : keys) {
                auto t = s;
                t.push_back(k);
                longer.push_back(t);
            }
        for (const auto& s : longer) {
            u16 cell = 0;
            for (i32 k : s) {
                u16 next = 0;
                const i32 result = Hangul_Compose(k, &cell, &next);
                ASSERT_TRUE(Valid_Syllable(cell)) << length << " " << cell;
                const bool ok = next == 0 || next == k || Valid_Syllable(next);
                ASSERT_TRUE(ok) << next;
                ASSERT_TRUE(result == 0 || result == k);
                if (next & JOHAB_SYLLABLE) cell = next;
            }
            u16 next = 0;
            for (int b = 0; b < 3; ++b) Hangul_Compose(8, &cell, &next);
            ASSERT_EQ(cell, 0);
        }
        sequences = std::move(longer);
    }
}

}  // namespace
