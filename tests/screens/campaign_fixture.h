// The campaign screens on the demo installation's menu pack: the sprite
// shapes in a 16-bit format without a display, the menu fonts, a fresh user
// profile with the progress a case gives, a game-information record and the
// campaign words as at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "effects/shapes/load_shape.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/text/font.h"
#include "screens/campaign/campaign_state.h"
#include "screens/profile/profile_install.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

// Builds the state a campaign screen needs, step by step, and takes it down again after each test.
// The heap comes up first and goes last, since the rest is set up and released between the two. A
// test sets the progress, creates its board and clicks on its controls; a board left open is
// closed by the teardown while its fonts, pack and profile still exist. The globals touched here
// are shared by the whole process, so they are put back for the next test.
class CampaignTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        savedCodePage = Get_Code_Page();
        Driver_Type = DRIVER_NONE;
        // The format has to be set before the pixel tables are built.
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Screen_Width = 800;
        Screen_Height = 600;
        Install_Shape_Hooks();
        // The pack opened next comes from this copy, so the order matters.
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("menu"), 0);
        std::strcpy(Menu_Font_Face, "NanumGothic");
        ASSERT_EQ(MenuFonts_Create(), 1);
        // Owned by the fixture: the teardown deletes it and clears the pointer.
        User_Profile = new UserProfile;
        User_Profile->Init();
        CreateGameInfoManager();
        Campaign_Reset();
        NextPanelId = NO_PANEL;
    }
    void TearDown() override {
        if (Main_Board()) Close_Panel(Main_Board());
        _mainPanel = _subPanel = nullptr;
        Campaign_Reset();
        Campaign_Hooks = CampaignHooks{};
        DeleteGameInfoManager();
        delete User_Profile;
        User_Profile = nullptr;
        MenuFonts_Free();
        Menu_Font_Face[0] = 0;
        Close_Pack("menu");
        Shape_Class_Hooks = {};
        Palette_Free_All();
        Set_Code_Page(savedCodePage);
        NextPanelId = NO_PANEL;
        Screen_Width = Screen_Height = 0;
        End_Mem();
    }
    // Progress of campaigns 0..5 (-1: none won).
    void Set_Progress(const i32 (&progress)[CAMPAIGN_COUNT]) {
        // Entries below 0 are skipped, so they leave the profile as it was instead of resetting
        // it.
        for (i32 c = 0; c < CAMPAIGN_COUNT; ++c)
            if (progress[c] >= 0) User_Profile->RaiseProgress(c, progress[c]);
    }
    // Sends a press and a release to the root, both one pixel inside the control's top left
    // corner, so the root's own event handling has to find the control.
    static void Click(Control* c) {
        Control* root = c->GetRoot();
        InputEvent e;
        e.kind = IK_LEFT_DOWN;
        e.x = static_cast<i16>(c->Left() + 1);
        e.y = static_cast<i16>(c->Top() + 1);
        root->HandleEvent(&e, CODE_PASS);
        e.kind = IK_LEFT_UP;
        root->HandleEvent(&e, CODE_PASS);
    }

    TempDir dir{true};
    i32 savedCodePage = 0;
};
