/*
 * Checks the code page functions against fixed examples: which bytes begin a two-byte character,
 * what one code is in Unicode, how strings convert to UTF-8 and back, and which OEM code page a
 * locale gives. A single code without a character gives 0, while in text such a character becomes
 * a question mark. The locale test changes LC_ALL for the process and puts it back at its end.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Codepage, LeadBytesOfTheDoubleByteCodePages) {
    struct Case {
        UINT codePage;
        u8 byte;
        bool lead;
    };
    // Code page 932 has two ranges of lead bytes with single-byte katakana between them, hence the
    // pair 0xDF and 0xE0. The last three rows are single-byte code pages, where no byte leads.
    const Case cases[] = {
        {949, 0x80, false}, {949, 0x81, true},   {949, 0xB0, true},  {949, 0xFE, true},
        {949, 0xFF, false}, {949, 0x41, false},  {950, 0xA4, true},  {936, 0xB0, true},
        {932, 0x82, true},  {932, 0xA0, false},  {932, 0xDF, false}, {932, 0xE0, true},
        {932, 0xFD, false}, {1252, 0xB0, false}, {866, 0x81, false}, {437, 0xFE, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte) != 0, c.lead)
            << c.codePage << " " << int(c.byte);
    }
}

TEST(Codepage, ConvertsCharactersToUnicode) {
    struct Case {
        UINT codePage;
        u32 code;
        u32 unicode;
    };
    // A two-byte code has its lead byte in the high half. 0xB0A1 appears under 949 and 936 with
    // different results, so the code page has to be taken into account.
    const Case cases[] = {
        {949, 0xB0A1, 0xAC00},                         // 가
        {949, 0xC8FE, 0xD79D},                         // 힝, the last Hangul syllable of the table
        {949, 0x41, 0x41},     {950, 0xA440, 0x4E00},  // 一
        {936, 0xB0A1, 0x554A},                         // 啊
        {932, 0x82A0, 0x3042},                         // あ
        {1252, 0x80, 0x20AC},                          // euro sign
        {866, 0x80, 0x0410},                           // А
        {949, 0xA1, 0},                                // a lead byte alone is no character
        {949, 0xFF41, 0},                              // not a code of the code page
        {12345, 0xE9, 0},                              // unknown code page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Codepage_To_Unicode(c.codePage, c.code), c.unicode)
            << c.codePage << " " << c.code;
    }
}

TEST(Codepage, ConvertsTextBothWays) {
    char utf8[64];
    // The literals are split before the B because a hex escape would take that letter as another
    // digit.
    Codepage_To_Utf8(949,
                     "A\xB0\xA1"
                     "B",
                     utf8, sizeof(utf8));
    EXPECT_EQ(std::string(utf8),
              "A\xEA\xB0\x80"
              "B");
    char back[64];
    Utf8_To_Codepage(949, utf8, back, sizeof(back));
    EXPECT_EQ(std::string(back),
              "A\xB0\xA1"
              "B");
    // The three UTF-8 bytes are one character that 1252 lacks, so one question mark comes out, not
    // three.
    Utf8_To_Codepage(1252, "x\xEA\xB0\x80y", back, sizeof(back));
    EXPECT_EQ(std::string(back), "x?y");
    Codepage_To_Utf8(949, "AB\xB0", utf8, 2);  // output limit and a cut lead byte
    EXPECT_EQ(std::string(utf8), "A");
}

TEST(Codepage, OemCodePageFollowsTheLocale) {
    const char* saved = std::getenv("LC_ALL");
    // A copy, because setenv may invalidate the text that getenv returned. The pointer itself
    // still tells an unset variable from an empty one.
    std::string keep = saved != nullptr ? saved : "";
    // The checks from here on are EXPECT, which carry on after a failure, so the old locale is
    // restored in any case.
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(GetOEMCP(), 949u);
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(GetOEMCP(), 950u);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(GetOEMCP(), 936u);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(GetOEMCP(), 932u);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(GetOEMCP(), 437u);
    if (saved != nullptr) {
        setenv("LC_ALL", keep.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}
