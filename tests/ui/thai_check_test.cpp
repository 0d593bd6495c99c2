// The Thai input check: one row per class pair of its matrix, and the
// rules of the vowel 0xD3.
#include "ui/edit/thai_check.h"

#include <gtest/gtest.h>

namespace {

// One byte of each class 0..15.
constexpr u8 THAI_SAMPLE[16] = {0x00, 0x20, 0x30, 0x41, 0x61, 0xA1, 0xA0, 0xE0,
                                0xC4, 0xD1, 0xD8, 0xE7, 0xEC, 0xDA, 0xE8, 0xF0};
constexpr u16 THAI_MATRIX[16] = {0xFFFF, 0xFFFF, 0x80FF, 0x80FF, 0x80FF, 0xFFFF, 0x80FF, 0x807F,
                                 0x81FF, 0xD1FF, 0xD1FF, 0x81FF, 0x81FF, 0x81FF, 0x81FF, 0x80FF};

TEST(ThaiCheck, EveryClassPairFollowsTheMatrix) {
    for (int k = 0; k < 16; ++k) ASSERT_EQ(Thai_Class(THAI_SAMPLE[k]), k);
    EXPECT_EQ(Thai_Class(0xFF), 0);
    EXPECT_EQ(Thai_Class(0xD3), 8);
    for (int p = 0; p < 16; ++p)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(Thai_Input_Allowed(0x41, THAI_SAMPLE[p], THAI_SAMPLE[c], 1),
                      ((THAI_MATRIX[p] >> c) & 1) != 0)
                << p << " " << c;
}

TEST(ThaiCheck, SaraAmHasItsOwnRules) {
    for (int p = 0; p < 16; ++p) {
        const bool expected = p == 0 || p == 1 || p == 5 || p == 14 || ((THAI_MATRIX[p] >> 11) & 1);
        EXPECT_EQ(Thai_Input_Allowed(0x41, THAI_SAMPLE[p], 0xD3, 1), expected) << p;
    }
    // After class 14 at caret 2 or more, refused behind classes 9..13 or 0xD3.
    for (u8 before : {0xD1, 0xD8, 0xE7, 0xEC, 0xDA, 0xD3})
        EXPECT_FALSE(Thai_Input_Allowed(before, 0xE8, 0xD3, 2)) << int(before);
    EXPECT_TRUE(Thai_Input_Allowed(0xD1, 0xE8, 0xD3, 1));
    EXPECT_TRUE(Thai_Input_Allowed(0xA1, 0xE8, 0xD3, 2));
}

}  // namespace
