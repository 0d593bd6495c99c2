// The edit box on a bitmap font: keys on the keyboard path, characters on
// the input-method path, loading and reading text, the caret and the
// shared input-method windows.
#include "ui/edit/edit_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/tables/game_tables.h"
#include "engine/display/display_state.h"
#include "platform/clock.h"
#include "tests/engine/font_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/edit/ime_windows.h"
#include "ui/text/text_measure.h"

namespace {

// Each test creates an EditBox on a small bitmap font, or on a GDI font in one case, feeds it
// through InputKey or PutChar, and reads the result back with GetText or from its cells and caret.
// Boxes share state outside themselves: the primary and focused pointers, the input language and
// mode, and the two input-method windows. The fixture therefore resets that state before each
// test, and the boxes are gone before the font is freed. The clock is driven by hand, so time
// passes only when a test advances it.
class EditBoxTest : public font_test::FontEnv {
  protected:
    // The base class goes first because its temporary directory, dir, receives the font file that
    // is then loaded by name.
    void SetUp() override {
        FontEnv::SetUp();
        uitest::Reset_Ui_State();
        Reset_Input_Mode();
        Set_Input_Language(LANGUAGE_ENGLISH);
        Platform_Clock_Drive(1000);
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, true).save(dir.file("E.SYF")));
        ASSERT_EQ(Font_Load_SYF("E.SYF", &font), 1);
    }
    void TearDown() override {
        Platform_Clock_Release();
        Reset_Input_Mode();
        Font_Free(&font);
        FontEnv::TearDown();
    }
    std::string Text(const EditBox& box, i32 size = 256) {
        char out[256];
        // The filler keeps leftover zero bytes from passing for the closing zero that GetText has
        // to write itself.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(box.GetText(out, size), 1);
        return out;
    }
    // Keys on the keyboard path, or characters committed through PutChar.
    static void Type(EditBox& box, const std::string& text, bool ime) {
        // The cast to u8 keeps bytes such as 0xB0 from turning into negative codes where char is
        // signed.
        for (char c : text) {
            if (ime)
                box.PutChar(static_cast<u8>(c), GCS_RESULT);
            else
                box.InputKey(static_cast<u8>(c), 0);
        }
    }
    MemHandle font = 0;
};

TEST_F(EditBoxTest, TypingOnBothPaths) {
    const i32 a = Font_CharAdvance(font, 'a');
    ASSERT_GT(a, 0);
    struct Case {
        const char* name;
        i32 maximum, width;
        std::string typed, expected;
    };
    // One cell stays free for the caret, so a maximum of 5 takes four characters. The width keeps
    // 8 pixels back: with an advance of 8, a width of 100 would take (100 - 8) / 8 = 11 of the 20
    // letters.
    const Case cases[] = {
        {"five cells take four characters", 5, 600, "abcde", "abcd"},
        {"the width drops what leaves less than a cell", 50, 100, std::string(20, 'a'),
         std::string((100 - 8) / a, 'a')},
        {"backspace on an empty box", 5, 600, "\b\b", ""},
        {"backspace removes the last character", 10, 600, "ab\bc", "ac"},
        {"a space without the toggle flag", 10, 600, "a b", "a b"},
        {"Enter and Escape are not text", 10, 600, "a\r\x1b", "a"},
        {"a lone lead byte is refused", 10, 600, "a\xB0z", "az"},
    };
    for (bool ime : {false, true}) {
        for (const Case& c : cases) {
            EditBox box;
            ASSERT_EQ(box.Create(font, 0, 0, c.width, c.maximum, 1, 0, 0), 1);
            box.imeMode = 0;
            Type(box, c.typed, ime);
            EXPECT_EQ(Text(box), c.expected) << c.name << (ime ? " (ime)" : " (keys)");
            EXPECT_GE(box.caret, 0);
            EXPECT_LE(box.caret, c.maximum - 1);
        }
    }
}

TEST_F(EditBoxTest, KoreanModeComposesAndTheToggleCommits) {
    EditBox box;
    ASSERT_EQ(box.Create(font, 0, 0, 600, 10, 1, 0, 0), 1);
    // With the toggle flag, the space is the language key and adds no character.
    box.InputKey(' ', LANGUAGE_TOGGLE_FLAG);
    EXPECT_EQ(box.language, LANGUAGE_KOREAN);
    EXPECT_EQ(Get_Input_Language(), LANGUAGE_KOREAN);
    Type(box, "rks", false);
    EXPECT_EQ(box.caret, 0);  // still composing
    // A syllable packs three 5-bit fields under the top bit: initial 2, medial 3 and final 5 give
    // 0x8865. A final of 1 stands for none, so the backspace below leaves 0x8861.
    EXPECT_EQ(box.cells[0].code, 0x8000 + 2 * 1024 + 3 * 32 + 5);
    box.InputKey(8, 0);  // the final goes first
    EXPECT_EQ(box.cells[0].code, 0x8000 + 2 * 1024 + 3 * 32 + 1);
    box.InputKey('1', 0);  // no jamo: the syllable and the digit commit
    EXPECT_EQ(box.caret, 2);
    Type(box, "rk", false);
    box.InputKey(' ', LANGUAGE_TOGGLE_FLAG);  // English again: the syllable commits
    EXPECT_EQ(box.language, LANGUAGE_ENGLISH);
    EXPECT_EQ(box.caret, 3);
    box.InputKey('a', 0);
    const std::string text = Text(box);
    // The literals are split because a following 1 or a would otherwise be read as one more hex
    // digit of the escape.
    EXPECT_EQ(text, std::string("\x88\x61"
                                "1\x88\x61"
                                "a"));
}

TEST_F(EditBoxTest, KoreanKeysNeverComposeOnAnotherCharacter) {
    EditBox box;
    ASSERT_EQ(box.Create(font, 0, 0, 600, 10, 1, 0, 0), 1);
    box.imeMode = 0;
    box.PutChar(0xFF, 0);  // still composing on the input-method path
    box.InputKey(' ', LANGUAGE_TOGGLE_FLAG);
    box.InputKey(8, 0);  // commits the character, then removes it
    EXPECT_EQ(Text(box), "");
    // The box is still in Korean mode. The composing 0xFF is no syllable, so the r must commit it
    // and start its own cell: initial 2 with empty medial and final, 0x8841.
    box.PutChar(0xFF, 0);
    box.InputKey('r', 0);
    EXPECT_EQ(Text(box), std::string("\xFF\x88\x41"));
}

TEST_F(EditBoxTest, PasswordModeKeepsTheRealText) {
    EditBox box;
    ASSERT_EQ(box.Create(font, 0, 0, 600, 10, 1, 0, 3), 1);
    box.imeMode = 0;
    Type(box, "pw", false);
    EXPECT_EQ(Text(box), "pw");
    // The cells are measured as the stars that are drawn, while GetText still returns the letters
    // typed.
    EXPECT_EQ(box.cells[0].advance, Font_CharAdvance(font, '*'));
    EXPECT_EQ(box.Draw(), 1);
}

TEST_F(EditBoxTest, GetTextAndSetTextCutWhole) {
    EditBox box;
    ASSERT_EQ(box.Create(font, 0, 0, 10 * Font_CharAdvance(font, 'a') + 8, 40, 1, 0, 0), 1);
    ASSERT_EQ(box.SetText("abc"), 1);
    // A size of 4 gives two characters, not three: after "ab" two bytes are left, too few for a
    // double-byte character and the zero. With size 5 below, such a character still fits.
    EXPECT_EQ(Text(box, 4), "ab");
    ASSERT_EQ(box.SetText("abcdefghijklmnop"), 1);
    EXPECT_EQ(Text(box), "abcdefghij");
    EXPECT_EQ(box.cells[box.caret].code, 0);
    // A double-byte character is never split, on loading or reading.
    ASSERT_EQ(box.SetText("ab\xB0\xA1"
                          "c"),
              1);
    EXPECT_EQ(Text(box),
              "ab\xB0\xA1"
              "c");
    EXPECT_EQ(Text(box, 5), "ab\xB0\xA1");
    EXPECT_EQ(Text(box, 4), "ab");
    ASSERT_EQ(box.SetText("ab\xB0"), 1);
    EXPECT_EQ(Text(box), "ab");
    // A refused character is handed back to the caller as the return value.
    EXPECT_EQ(box.PutChar(0xB0, GCS_RESULT), 0xB0);  // half a character: refused
    EXPECT_EQ(Text(box), "ab");
    // The first byte of the pair is the low one here, so 0xA1B0 is stored as B0 A1.
    box.PutChar(0xA1B0, GCS_RESULT);
    EXPECT_EQ(Text(box), "ab\xB0\xA1");
}

TEST_F(EditBoxTest, AnUnusableBoxRefusesEverything) {
    EditBox box;
    char out[8] = "x";
    EXPECT_EQ(box.Create(-1, 0, 0, 100, 5, 1, 0, 0), 0);
    EXPECT_EQ(box.Create(font, 0, 0, 100, 0, 1, 0, 0), 0);
    EXPECT_EQ(box.InputKey('a', 0), 0);
    EXPECT_EQ(box.PutChar('a', GCS_RESULT), 0);
    EXPECT_EQ(box.SetText("a"), 0);
    EXPECT_EQ(box.GetText(out, 8), 0);
    EXPECT_EQ(box.Draw(), 0);
    EXPECT_EQ(box.MoveBy(1, 1), 0);
    ASSERT_EQ(box.Create(font, 0, 0, 100, 5, 1, 0, 0), 1);
    EXPECT_EQ(box.Create(font, 0, 0, 100, 5, 1, 0, 0), 0);  // only once
    box.Destroy();
    {
        // The destructor has to clear both shared pointers even for a box that Create never set
        // up, or they would point at a dead object after this scope.
        EditBox never;  // neither created nor left behind as primary or focused
        Primary_Edit_Box = &never;
        never.SetFocus(1);
    }
    EXPECT_EQ(Primary_Edit_Box, nullptr);
    EXPECT_EQ(Focused_Edit_Box, nullptr);
}

TEST_F(EditBoxTest, AGdiFontBoxTakesTheInputMethodsCharacters) {
    MemHandle gdi = 0;
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &gdi, 0, 0), 1);
    {
        // The inner scope destroys the box before its font is freed.
        EditBox box;
        ASSERT_EQ(box.Create(gdi, 0, 0, 600, 10, 1, 0, 0), 1);
        EXPECT_EQ(Focused_Edit_Box, &box);
        EXPECT_EQ(box.OnKey(), KEY_NOTHING);
        // Enter is not stored as text but kept for OnKey, which hands it out once and then reports
        // nothing again.
        box.PutChar(13, 0);
        EXPECT_EQ(box.OnKey(), KEY_ENTER);
        EXPECT_EQ(box.OnKey(), KEY_NOTHING);
        EXPECT_EQ(box.InputKey('a', 0), 'a');  // keys are not applied
        EXPECT_EQ(Text(box), "");
        box.PutChar(0xB0B0, 0);  // still composing: the cell holds it, the caret stays
        EXPECT_EQ(box.caret, 0);
        // The committed character replaces the composing one in the same cell, and only then does
        // the caret move. With the z, that makes three bytes of text in two cells.
        box.PutChar(0xA1B0, GCS_RESULT);
        box.PutChar('z', GCS_RESULT);
        EXPECT_EQ(Text(box), "\xB0\xA1z");
        EXPECT_EQ(box.caret, 2);
        EXPECT_GT(box.cells[0].advance, 0);
        EXPECT_EQ(box.Draw(), 1);
    }
    EXPECT_EQ(Focused_Edit_Box, nullptr);
    EXPECT_EQ(Get_Input_Mode(), 0);
    Font_Free(&gdi);
}

TEST_F(EditBoxTest, TheCaretBlinksEvery600Ms) {
    EditBox box;
    ASSERT_EQ(box.Create(font, 0, 0, 600, 10, 1, 0, 0), 1);
    ASSERT_EQ(box.caretShown, 1);
    Platform_Clock_Advance(599);
    box.BlinkCaret();
    EXPECT_EQ(box.caretShown, 1);
    Platform_Clock_Advance(1);
    box.BlinkCaret();
    EXPECT_EQ(box.caretShown, 0);
    // The next period counts from the last change, so another full 600 ms is needed.
    Platform_Clock_Advance(600);
    box.BlinkCaret();
    EXPECT_EQ(box.caretShown, 1);
}

TEST_F(EditBoxTest, TheSharedWindowsLastUntilTheLastBox) {
    // The boxes are on the heap so that the test decides which goes first. The first becomes
    // primary on construction, before Create.
    auto* first = new EditBox;
    auto* second = new EditBox;
    EXPECT_EQ(Primary_Edit_Box, first);
    ASSERT_EQ(first->Create(font, 0, 0, 600, 10, 1, 0, 0), 1);
    ASSERT_EQ(second->Create(font, 0, 20, 600, 10, 1, 0, 0), 1);
    ImeCompositionWindow* composition = Ime_Composition_Window;
    ASSERT_NE(composition, nullptr);
    ASSERT_NE(Ime_Candidate_Window, nullptr);
    delete first;
    EXPECT_EQ(Ime_Composition_Window, composition);
    EXPECT_NE(Ime_Candidate_Window, nullptr);
    // The role of primary is cleared, not passed on to the box that remains.
    EXPECT_EQ(Primary_Edit_Box, nullptr);
    second->imeMode = 0;
    Type(*second, "ok", true);
    EXPECT_EQ(Text(*second), "ok");
    EXPECT_EQ(Draw_Ime_Windows(), 1);
    delete second;
    EXPECT_EQ(Ime_Composition_Window, nullptr);
    EXPECT_EQ(Ime_Candidate_Window, nullptr);
}

TEST_F(EditBoxTest, UnderTheThaiCodePageEachCharacterIsCheckedAgainstTheOneBefore) {
    Set_Code_Page(874);
    EditBox box;
    ASSERT_EQ(box.Create(font, 0, 0, 600, 10, 1, 0, 0), 1);
    box.imeMode = 0;
    struct Step {
        u8 c;
        bool taken;
    };
    // The steps build on one another: a refused byte leaves the text as it was, so the next one is
    // judged against the last byte taken. The text ends as A1 E8 D3.
    const Step steps[] = {
        {0xE8, false},  // a tone mark cannot open the text
        {0xA1, true},   // a consonant
        {0xE8, true},   // its tone mark
        {0xE8, false},  // no second tone mark
        {0xD3, true},   // sara am after the tone mark of a consonant
    };
    std::string expected;
    for (const Step& s : steps) {
        box.PutChar(s.c, GCS_RESULT);
        if (s.taken) expected += static_cast<char>(s.c);
        EXPECT_EQ(Text(box), expected) << std::hex << int(s.c);
    }
    // Behind a vowel above (class 9) and a tone mark, sara am is refused.
    ASSERT_EQ(box.SetText("\xA1\xD1\xE8"), 1);
    // The table above took the same 0xD3 after A1 E8. Its refusal here shows that the check looks
    // past the tone mark to what stands before it.
    box.PutChar(0xD3, GCS_RESULT);
    EXPECT_EQ(Text(box), "\xA1\xD1\xE8");
    // The code page belongs to no box, so it is set back for the tests that follow.
    Set_Code_Page(949);
}

TEST_F(EditBoxTest, MovingAndDrawing) {
    EditBox box;
    ASSERT_EQ(box.Create(font, 10, 10, 600, 10, 1, 0, 0), 1);
    box.imeMode = 0;
    Type(box, "ab", false);
    ASSERT_EQ(box.MoveBy(5, -3), 1);
    EXPECT_EQ(box.cells[0].x, 15);
    // Cell 2 is the empty one under the caret, behind "ab". It has to move with the others, since
    // the next character goes there.
    EXPECT_EQ(box.cells[2].y, 7);
    EXPECT_EQ(box.Draw(), 1);
    EXPECT_EQ(box.DrawClip(0, 0, 20, 20), 1);
}

}  // namespace
