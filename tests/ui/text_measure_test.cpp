// Measuring, fitting, wrapping and cutting mixed single- and double-byte
// text, and the help line's texts.
#include "ui/text/text_measure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text/text.h"
#include "tests/engine/font_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/text/help_line.h"

namespace {

// Two bitmap fonts are written to the test directory and loaded for each test: one with glyphs for
// only ten characters, to reach codes outside the width table, and one covering 32 to 127. The
// tests set small pixel widths and buffer sizes against these fonts, where a character counts 8
// pixels whether it takes one byte or two.
class TextMeasure : public font_test::FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        // Glyphs for ' '..')' only: 10 characters from 32.
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 10, true).save(dir.file("S.SYF")));
        ASSERT_EQ(Font_Load_SYF("S.SYF", &font), 1);
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, true).save(dir.file("F.SYF")));
        ASSERT_EQ(Font_Load_SYF("F.SYF", &full), 1);
    }
    void TearDown() override {
        Font_Free(&font);
        Font_Free(&full);
        FontEnv::TearDown();
    }
    // The buffer is filled with 'x' first, so the second zero byte can only come from FitText
    // itself. A result of 1 is expected even when no character fits and the output is empty.
    static std::string Fit(const char* text, i32 size, MemHandle f, i32 max) {
        char out[300];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(FitText(out, text, size, f, max), 1);
        EXPECT_EQ(out[std::strlen(out) + 1], 0);  // two zero bytes
        return out;
    }
    // Googletest runs TearDown even after a failed ASSERT in SetUp, so a handle may still be 0
    // when it is freed.
    MemHandle font = 0, full = 0;
};

TEST_F(TextMeasure, ACharacterOutsideTheWidthTableMeasures0) {
    Font* f = Font_Record(font);
    f->flags |= FONT_PROPORTIONAL_ADVANCE;
    for (const u8 c : {u8{'z'}, u8{0x10}, u8{'('}}) {
        SCOPED_TRACE(static_cast<int>(c));
        const char text[2] = {static_cast<char>(c), 0};
        // The width of a one-character string includes one spacing, which is taken off to get the
        // bare glyph width. '(' is code 40, inside 32..41; 'z' and 0x10 lie above and below the
        // table.
        const i32 expected = c == '(' ? Get_Text_Width(font, text) - f->spacing : 0;
        EXPECT_EQ(Font_CharWidth(c, font), expected);
        EXPECT_EQ(Font_CharAdvance(font, c), expected + f->spacing);
        EXPECT_EQ(Font_StringWidth(font, text), Get_Text_Width(font, text));
    }
}

TEST_F(TextMeasure, OnlyGdiGlyphsHaveAnOffset) {
    EXPECT_EQ(Font_GlyphOffset(full, 'a'), 0);
    EXPECT_EQ(Font_GlyphOffset(0, 'a'), 0);
}

TEST_F(TextMeasure, FixedPitchWidthCountsTheSpacingOnce) {
    Font* f = Font_Record(full);
    f->spacing = 1;
    // The spacing is added to the character count before multiplying: (3 + 1) * 8 = 32, not 3 * (8
    // + 1) = 27.
    EXPECT_EQ(Font_StringWidth(full, "abc"), (3 + 1) * 8);
    EXPECT_EQ(Font_StringWidth(full, ""), 0);
    EXPECT_EQ(Font_StringWidth(full, nullptr), 0);
}

TEST_F(TextMeasure, FitTextKeepsWholeCharactersThatFit) {
    struct Case {
        const char* name;
        const char* text;
        i32 size, max;
        std::string out;
    };
    // With size 8, only 8 - 4 = 4 bytes hold text, so "abc" plus a two-byte character would need 5
    // and the whole character is left out.
    const Case cases[] = {
        {"a dangling lead byte ends it", "ab\xB0", 64, 100, "ab"},
        {"nothing fits", "ab", 64, 3, ""},
        {"a double-byte character that does not fit", "a\xB0\xA1", 64, 12, "a"},
        {"both bytes of one that does",
         "a\xB0\xA1"
         "b",
         64, 16, "a\xB0\xA1"},
        {"the output keeps 4 bytes spare", "abcdefgh", 8, 1000, "abcd"},
        {"a double-byte character across the room", "abc\xB0\xA1", 8, 1000, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fit(c.text, c.size, full, c.max), c.out);
    }
    char out[8];
    EXPECT_EQ(FitText(out, "", 8, full, 100), 0);
    // A size of 4 leaves no room after the spare bytes, so the call fails.
    EXPECT_EQ(FitText(out, "ab", 4, full, 100), 0);
    EXPECT_EQ(FitText(nullptr, "ab", 8, full, 100), 0);
}

TEST_F(TextMeasure, WrapBreaksAtSpacesOrBeforeTheOverflowingCharacter) {
    struct Case {
        const char* name;
        const char* text;
        i32 width;
        i32 lines;
        std::string out;
    };
    // At width 40 five characters fit, so the space after "cd" overflows; the break goes back to
    // just after the first space, and "cd ef" fills the next line exactly.
    const Case cases[] = {
        {"after the last space of the line", "ab cd ef", 40, 2, "ab \ncd ef\n"},
        {"an over-wide word", "abcdefgh", 24, 3, "abc\ndef\ngh\n"},
        {"a first character wider than the width", "abc", 5, 0, "\n"},
        {"line breaks kept, CR dropped", "ab\r\ncd\n", 100, 2, "ab\ncd\n"},
        {"a first double-byte character wider than the width",
         "\xB0\xA1"
         "a",
         5, 0, "\n"},
        {"a lead byte before a line break is dropped", "a\xB0\nb", 100, 2, "a\nb\n"},
        {"double-byte characters stay whole", "\xB0\xA1\xB0\xA2\xB0\xA3", 16, 2,
         "\xB0\xA1\xB0\xA2\n\xB0\xA3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[256];
        const i32 n = Wrap_Text(out, c.text, sizeof out, full, c.width);
        EXPECT_EQ(std::string(out), c.out);
        // A 0 in the table marks text given up at its first character: the output is one empty
        // line, and the returned count is 1.
        EXPECT_EQ(n, c.lines == 0 ? 1 : c.lines);
    }
    char out[8];
    EXPECT_EQ(Wrap_Text(out, "ab", 4, full, 100), 0);
    EXPECT_EQ(Wrap_Text(out, "", 8, full, 100), 0);
}

TEST_F(TextMeasure, TruncateAndCopyKeepTheirLimits) {
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // escape.
    char text[8] =
        "\xB0\xA1"
        "b";
    // The limit counts the terminating zero: 3 keeps two bytes, while 2 would leave half a
    // character, so nothing remains.
    Truncate_DBCS_String(text, 3);
    EXPECT_STREQ(text, "\xB0\xA1");
    Truncate_DBCS_String(text, 2);
    EXPECT_STREQ(text, "");
    char keep[8] = "abc";
    Truncate_DBCS_String(keep, -1);
    EXPECT_STREQ(keep, "abc");
    char buffer[300] = "old";
    // A size of 258 is refused and the old contents stay, whereas a null source succeeds and
    // empties the buffer.
    EXPECT_EQ(Copy_Limited_String(buffer, "new", 258), 0);
    EXPECT_STREQ(buffer, "old");
    EXPECT_EQ(Copy_Limited_String(buffer, "newer", 4), 1);
    EXPECT_STREQ(buffer, "new");
    EXPECT_EQ(Copy_Limited_String(buffer, nullptr, 4), 1);
    EXPECT_STREQ(buffer, "");
}

TEST(HelpLine, HoverTextStaysUntilTheMouseMoves) {
    uitest::Reset_Ui_State();
    SetDefaultHelpText("default");
    ShowHelpText("hovered");
    EXPECT_STREQ(GetHelpText(), "hovered");
    // The mouse is still at (0, 0), where it was when the text was shown, so this clear has no
    // effect.
    ClearHelpText();
    EXPECT_STREQ(GetHelpText(), "hovered");
    uitest::mouseX = 3;
    ClearHelpText();
    EXPECT_STREQ(GetHelpText(), "default");
    Help_Line_Unregister();
    // This test has no fixture to tear down, so the global hooks are reset by hand to keep them
    // from reaching later tests.
    Ui_Hooks = UiHooks{};
}

}  // namespace
