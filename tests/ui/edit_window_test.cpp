// Edit boxes behind the game window's procedure: typed text and
// compositions injected as the backend gives them reach the focused box
// through the installed hooks.
#include <gtest/gtest.h>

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

namespace {

class EditWindow : public font_test::FontEnv {
  protected:
    void SetUp() override {
        FontEnv::SetUp();
        uitest::Reset_Ui_State();
        window = uitest::Main_Test_Window("edit window test", GameWndProc);
        ASSERT_NE(window, nullptr);
        Platform_Clear_Messages();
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
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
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
    EXPECT_EQ(Typed(1, "12ab9"), "129");
    EXPECT_EQ(Typed(2, "0fFgG9"), "0fF9");
    EXPECT_EQ(Typed(3, "pw"), "pw");  // a password field: the real text
    EXPECT_EQ(Typed(0, "a\tb"), "ab");
}

TEST_F(EditWindow, ACompositionFillsOneCellPerDoubleByteCharacter) {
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
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);
    gCommandQueue.Reset(0);
}

TEST_F(EditWindow, TheHangulKeyTogglesThePrimaryBox) {
    EditBox first, second;
    ASSERT_EQ(first.Create(font, 0, 0, 600, 40, 1, 0, 0), 1);
    ASSERT_EQ(second.Create(font, 0, 20, 600, 40, 1, 0, 0), 1);
    Platform_Hangul_Key(window);
    Pump();
    EXPECT_EQ(first.language, LANGUAGE_KOREAN);
    EXPECT_EQ(second.language, LANGUAGE_ENGLISH);
    EXPECT_EQ(Get_Input_Language(), LANGUAGE_KOREAN);
}

}  // namespace
