// Edit boxes behind the game window's procedure: typed text and
// compositions injected as the backend gives them reach the focused box
// through the installed hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/command/command_queue.h"
#include "control/menu/ui_install.h"
#include "core/shell/game_wndproc.h"
#include "core/tables/game_tables.h"
#include "engine/display/display_state.h"
#include "platform/imm.h"
#include "platform/message.h"
#include "tests/engine/font_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/ime_windows.h"
#include "ui/edit/text_field.h"
#include "ui/text/text_measure.h"

namespace {

// These tests queue input on the game window and let Pump dispatch it, so it travels through
// GameWndProc and the installed hooks before it reaches a box. Nothing arrives until Pump runs,
// which is why results are read only after it. Most tests work on boxes they create themselves;
// one lets a click on a text field create the box. The window, the hooks, the message queue and
// the input language are shared, so SetUp puts them in a known state and TearDown undoes the hooks
// first.
class EditWindow : public font_test::FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        uitest::Reset_Ui_State();
        window = uitest::Main_Test_Window("edit window test", GameWndProc);
        ASSERT_NE(window, nullptr);
        // Messages left from creating the window are dropped before the hooks exist, so they
        // cannot reach a test's box.
        Platform_Clear_Messages();
        // Typed UTF-8 is converted to this code page, where a Hangul syllable takes two bytes.
        Platform_Set_Text_Code_Page(949);
        Set_Input_Language(LANGUAGE_ENGLISH);
        Install_Edit_Hooks();
        ASSERT_TRUE(font_test::Test_Syf(8, 12, 32, 96, true).save(dir.file("W.SYF")));
        ASSERT_EQ(Font_Load_SYF("W.SYF", &font), 1);
    }
    void TearDown() override {
        Window_Hooks = {};
        Platform_Clear_Messages();
        Main_Window = nullptr;
        Set_Input_Language(LANGUAGE_ENGLISH);
        Platform_Set_Text_Code_Page(437);
        Font_Free(&font);
        Reset_Input_Mode();
        FontEnv::TearDown();
    }
    // PeekMessageA returns at once when the queue is empty, so the loop ends there; messages
    // posted during dispatch are still handled.
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // The box lives only for this call, so its caret is copied to cells for the caller to check
    // afterwards.
    std::string Typed(u8 mode, const char* utf8) {
        EditBox box;
        EXPECT_EQ(box.Create(font, 0, 0, 600, 40, 1, 0, mode), 1);
        box.SetFocus(1);
        Platform_Text_Typed(window, utf8);
        Pump();
        char out[64] = {};
        box.GetText(out, sizeof out);
        cells = box.caret;
        return out;
    }
    // The game window's procedure ends the program when its window goes:
    // the window stays, as the game's does.
    HWND window = nullptr;
    MemHandle font = 0;
    i32 cells = 0;
};

TEST_F(EditWindow, TypedTextPerInputMode) {
    // Mode 1 keeps only the digits. Mode 2 also keeps a to f in either case, so both g's are
    // dropped, and mode 0 drops just the Tab.
    EXPECT_EQ(Typed(1, "12ab9"), "129");
    EXPECT_EQ(Typed(2, "0fFgG9"), "0fF9");
    EXPECT_EQ(Typed(3, "pw"), "pw");  // a password field: the real text
    EXPECT_EQ(Typed(0, "a\tb"), "ab");
}

TEST_F(EditWindow, ACompositionFillsOneCellPerDoubleByteCharacter) {
    // Six bytes of UTF-8 become four in code page 949, and those fill two cells.
    EXPECT_EQ(Typed(0, "\xED\x95\x9C\xEA\xB8\x80"), "\xC7\xD1\xB1\xDB");  // two syllables
    EXPECT_EQ(cells, 2);
}

TEST_F(EditWindow, EscapeQueuesACommandUnlessCandidatesAreOpen) {
    EditBox box;
    ASSERT_EQ(box.Create(font, 0, 0, 600, 40, 1, 0, 0), 1);
    box.SetFocus(1);
    gCommandQueue.Reset(0);
    gCommandQueue.Open();
    PostMessageA(window, WM_CHAR, 27, 1);
    Pump();
    const UserCmd* cmd = gCommandQueue.Pop();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->code, 40);
    // The second Pop shows that one Escape queues exactly one command.
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);

    // The input method opens a list: Escape is the input method's then.
    Platform_Set_Candidate_List(window, 0, 1, 0, 0, {"a", "b"});
    PostMessageA(window, WM_IME_NOTIFY, IMN_OPENCANDIDATE, 1);
    Pump();
    // The notification's parameter is a bit mask of lists, so bit 0 stands for list 0.
    ASSERT_EQ(Ime_Candidate_Window->openMask, 1u);
    PostMessageA(window, WM_CHAR, 27, 1);
    Pump();
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);
    EXPECT_EQ(box.caret, 0);  // nor is it typed
    // Closed again, Escape closes the board as before.
    PostMessageA(window, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 1);
    Pump();
    EXPECT_EQ(Ime_Candidate_Window->openMask, 0u);
    PostMessageA(window, WM_CHAR, 27, 1);
    Pump();
    cmd = gCommandQueue.Pop();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->code, 40);
    // The command queue and the candidate list outlive this test, so both are emptied.
    gCommandQueue.Reset(0);
    Platform_Set_Candidate_List(window, 0, 0, 0, 0, {});
}

TEST_F(EditWindow, TwoBoxesTheFirstDestroyedTheSecondStillComposesAndDraws) {
    MemHandle gdi = 0;
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &gdi, 0, 0), 1);
    ASSERT_EQ(Font_Load_SYF("W.SYF", &Ime_Font), 1);
    {
        auto* first = new EditBox;
        EditBox second;
        ASSERT_EQ(first->Create(gdi, 0, 0, 600, 40, 1, 0, 0), 1);
        ASSERT_EQ(second.Create(gdi, 0, 30, 600, 40, 1, 0, 0), 1);
        // The second box has to keep the focus and the shared composition window when the first
        // one goes.
        delete first;
        ASSERT_EQ(Focused_Edit_Box, &second);
        ASSERT_NE(Ime_Composition_Window, nullptr);
        Platform_Text_Editing(window, "\xED\x95\x9C");  // one syllable being composed
        Pump();
        EXPECT_EQ(second.caret, 0);
        // In a cell the lead byte is the high one, so the bytes C7 D1 become 0xC7D1.
        EXPECT_EQ(second.cells[0].code, 0xC7D1);
        EXPECT_STREQ(Ime_Composition_Window->text, "\xC7\xD1");
        // The window stands 5 pixels below a line of its own font, counted from the box's top at
        // 30: with a cell height of 12 that would be 47.
        EXPECT_EQ(Ime_Composition_Window->top, 30 + Font_Record(Ime_Font)->cellHeight + 5);
        EXPECT_EQ(Ime_Composition_Window->Draw(), 1);
        EXPECT_EQ(Draw_Ime_Windows(), 1);
        Platform_Text_Typed(window, "\xED\x95\x9C");  // committed
        Pump();
        EXPECT_EQ(second.caret, 1);
        // Committing moves the syllable into the box's text, so the composition window must no
        // longer show it.
        EXPECT_EQ(Ime_Composition_Window->text[0], 0);
    }
    EXPECT_EQ(Ime_Composition_Window, nullptr);
    Font_Free(&Ime_Font);
    Font_Free(&gdi);
}

TEST_F(EditWindow, AFieldWithTextFlags3TakesTypedTextAsAPassword) {
    MemHandle gdi = 0;
    ASSERT_EQ(Font_Create_GDI("NanumGothic", 16, &gdi, 0, 0), 1);
    {
        ControlDesc d = uitest::Desc(2, CT_EDIT, 10, 10, 200, 20, PT_TEXT);
        d.loaded = &gdi;
        d.label = "";
        d.textFlags = 3;
        d.callback = TextField_OnEvent;
        const ControlDesc board_desc = uitest::Box_Of(1, 0, 0, 400, 100, &d, 1);
        std::unique_ptr<Control> board(board_desc.CreateControl(0));
        ASSERT_NE(board, nullptr);
        board->state = STATE_NORMAL;
        auto* field = static_cast<EditControl*>(board->FindChildById(2));
        // The field covers 10 to 210 across and 10 to 30 down, so (20, 15) hits it, while (300,
        // 80) further down misses it but is still on the board. The edit box exists only between
        // these two clicks.
        const InputEvent click = uitest::Event(IK_LEFT_DOWN, 20, 15);
        field->callback(&click, field, 0);
        ASSERT_NE(field->editBox, nullptr);
        EXPECT_EQ(Get_Input_Mode(), 3);
        Platform_Text_Typed(window, "pw\tX");
        Pump();
        char text[16] = {};
        field->editBox->GetText(text, sizeof text);
        EXPECT_STREQ(text, "pwX");  // the real text; every character but Tab
        const i32 star = Font_CharAdvance(gdi, '*');
        for (i32 i = 0; i < 3; ++i) EXPECT_EQ(field->editBox->cells[i].advance, star) << i;
        const InputEvent outside = uitest::Event(IK_LEFT_DOWN, 300, 80);
        field->callback(&outside, field, 0);
        EXPECT_EQ(field->editBox, nullptr);
        // The box is already destroyed at this point, so its text has to be copied out before
        // that.
        EXPECT_STREQ(SharedEntryText, "pwX");
        EXPECT_EQ(Get_Input_Mode(), 0);
    }
    Font_Free(&gdi);
}

TEST_F(EditWindow, TheHangulKeyTogglesThePrimaryBox) {
    EditBox first, second;
    ASSERT_EQ(first.Create(font, 0, 0, 600, 40, 1, 0, 0), 1);
    ASSERT_EQ(second.Create(font, 0, 20, 600, 40, 1, 0, 0), 1);
    Platform_Hangul_Key(window);
    Pump();
    // The key goes to the primary box, the first one constructed. The shared input language
    // follows it, while the second box keeps its own.
    EXPECT_EQ(first.language, LANGUAGE_KOREAN);
    EXPECT_EQ(second.language, LANGUAGE_ENGLISH);
    EXPECT_EQ(Get_Input_Language(), LANGUAGE_KOREAN);
}

}  // namespace
