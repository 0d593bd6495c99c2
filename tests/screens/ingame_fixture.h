// The in-game panels on the front-end fixture: the demo installation's
// menu pack and loose panel art, the panels' message texts, the screens registered, and
// helpers that open a screen as the pump does and press its keys.
#pragma once

#include <cstring>

#include "core/shell/shell_hooks.h"
#include "engine/files/pack.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/lists/setup_lists.h"
#include "tests/screens/front_frame_fixture.h"
#include "tests/screens/ingame_texts.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/pictures/picture.h"

namespace ingametest {

// Keyboard scan codes of the panels' hot keys. Escape reaches a board as the
// close command, not as a key.
constexpr i16 PANEL_KEY_ESCAPE = -1;
constexpr i16 KEY_ONE = 2, PANEL_KEY_ENTER = 28;

class IngamePanels : public frametest::FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        Load_Ingame_Texts();
        std::strcpy(Menu_Font_Face, "NanumGothic");
        ASSERT_EQ(MenuFonts_Create(), 1);
        ASSERT_NE(MenuFont, 0u);
        for (i32 id : {PANEL_GAME_OVER, 72, SCREEN_NOTICE_BOX}) ScreenTable[id] = ScreenRow{};
        Install_Ingame_Screens();
        battleRunning = 0;
        Panel_Message_Text = nullptr;
    }
    void TearDown() override {
        battleRunning = 0;
        Shell_Hooks = {};
        std::memset(errorMsgList, 0, sizeof errorMsgList);
        ErrorMsgCount = 0;
        if (Control* board = Main_Board()) Close_Panel(board);
        MenuFonts_Free();
        Menu_Font_Face[0] = 0;
        FrameTest::TearDown();
    }

    // Starts the screen as the pump does; its board's panel root.
    static Control* Open(i32 id, i32 caller) {
        SetNextPanel(id, caller);
        if (!PanelManagerStartPanel()) return nullptr;
        return Panel_Root_Of(Main_Board());
    }
    // A key, or Escape, to the open board.
    static void Press(i16 key) {
        if (key != PANEL_KEY_ESCAPE) return Key(key);
        InputEvent e;
        e.kind = IK_CLOSE;
        frametest::pending.push_back(e);
        Run_Input();
    }
    // Ends the closed board through its flush function.
    static void End() {
        ASSERT_NE(Main_Board(), nullptr);
        ASSERT_EQ(Main_Board()->state, PANEL_FINISHED);
        PanelManagerEndPanel();
    }
    // The texts of a list's lines, in order.
    static std::vector<std::string> Lines(Control* list) {
        std::vector<std::string> out;
        for (Control* c = list ? list->FirstChild() : nullptr; c; c = c->next)
            out.push_back(Text_Of(c));
        return out;
    }
    static std::string Text_Of(Control* c) {
        return static_cast<const TextPicture*>(c->picture)->text;
    }
};

}  // namespace ingametest
