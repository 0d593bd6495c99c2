// The options over a battle (58, 54 and the second page 55), driven with
// the mouse and their keys: a dragged volume is heard at once and undone by
// leaving 58 without confirming but kept by 54; the speed slider's far
// ends and middle; the network delay handed on; the game's speed shown on
// 54 and left alone; the light effects check box.
#include "screens/ingame/ingame_options.h"

#include "audio/sound/sound_globals.h"
#include "audio/sound/sound_system.h"
#include "core/shell/startup.h"
#include "engine/base/engine_clock.h"
#include "screens/ingame/game_menus.h"
#include "tests/screens/ingame_fixture.h"
#include "tests/ui/ui_fixture.h"

using namespace ingametest;

namespace {

// The tests open an option panel over a running battle, move its controls with queued mouse
// events, leave it by key and read the engine's settings afterwards. The usual path is Open, then
// Drag or Click, then Press, then End; settings are checked after End, apart from the volume,
// which is also read while the panel is open. Sound volume, frame rate and light effects are
// global, so SetUp and many of the loops put them back to a known value first. The network delay
// goes through Options_Hooks and is collected in delaysAsked.
constexpr i16 KEY_MORE = 3;
// The sound system's volume before each test, and the record's value of it.
constexpr i32 START_VOLUME = 42;

// Kept at file scope because the hook is a lambda without captures and could not reach a member.
// It grows through a whole test and is emptied in SetUp.
std::vector<i32> delaysAsked;

class IngameOptions : public IngamePanels {
  protected:
    void SetUp() override {
        // The base comes first: it sets battleRunning to 0, which would undo the 1 set below if
        // the order were turned round.
        IngamePanels::SetUp();
        battleRunning = 1;
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        SetSoundVolume(START_VOLUME);
        Set_Frame_Rate(24);
        Set_Light_Effects(0);
        delaysAsked.clear();
        // The delay slider starts from this level each time the network panel opens, so 60 is what
        // an untouched slider hands on.
        Options_Hooks.getNetDelayLevel = [] { return 60; };
        Options_Hooks.setNetDelayLevel = [](i32 level) { delaysAsked.push_back(level); };
    }
    void TearDown() override {
        // The light flag outlives the panel, so it is lowered here for the tests that follow.
        Set_Light_Effects(0);
        IngamePanels::TearDown();
    }
    // Drags the slider's thumb to the slider's right end, or its left.
    static void Drag(u16 sliderId, bool right) {
        Control* slider = FindCtrl(Main_Board(), sliderId);
        ASSERT_NE(slider, nullptr);
        Control* thumb = slider->FirstChild();
        const i32 x = (thumb->Left() + thumb->Right()) / 2,
                  y = (thumb->Top() + thumb->Bottom()) / 2;
        // Aims 20 pixels past the end, so the thumb is stopped by the slider's own limit and the
        // value is exactly its largest or smallest, whatever the thumb's width.
        const i32 to = right ? slider->Right() + 20 : slider->Left() - 20;
        // All four events are queued before the input runs once: move onto the thumb, press, move
        // while held, release. The height stays that of the thumb's middle throughout.
        frametest::pending.push_back(uitest::Event(IK_MOUSE_MOVE, x, y));
        frametest::pending.push_back(uitest::Event(IK_LEFT_DOWN, x, y));
        frametest::pending.push_back(uitest::Event(IK_MOUSE_MOVE, to, y));
        frametest::pending.push_back(uitest::Event(IK_LEFT_UP, to, y));
        Run_Input();
    }
};

TEST_F(IngameOptions, ADraggedVolumeIsAPreviewOn58AndStaysOn54) {
    const struct {
        i32 gameType, screen, caller;
        i16 key;
        i32 volumeAfter;
    } cases[] = {
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_OPTIONS, 57, PANEL_KEY_ESCAPE, START_VOLUME},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_OPTIONS, 57, KEY_ONE, START_VOLUME},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_OPTIONS, 57, KEY_MORE, START_VOLUME},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_OPTIONS, 57, PANEL_KEY_ENTER, SOUND_VOLUME_MAX},
        {GAME_NETWORK, SCREEN_NET_GAME_OPTIONS, 52, PANEL_KEY_ESCAPE, SOUND_VOLUME_MAX},
        {GAME_NETWORK, SCREEN_NET_GAME_OPTIONS, 52, KEY_ONE, SOUND_VOLUME_MAX},
        {GAME_NETWORK, SCREEN_NET_GAME_OPTIONS, 52, PANEL_KEY_ENTER, SOUND_VOLUME_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " key " << c.key);
        GetGameInfoManager()->gameType = c.gameType;
        // Needed for each case, since the network rows leave the volume at its maximum and the
        // drag would then change nothing.
        SetSoundVolume(START_VOLUME);
        ASSERT_NE(Open(c.screen, c.caller), nullptr);
        Drag(ID_SOUND_SLIDER, true);
        // Heard while the panel is open.
        EXPECT_EQ(Effects_Volume, SOUND_VOLUME_MAX);
        Press(c.key);
        End();
        EXPECT_EQ(Effects_Volume, c.volumeAfter);
        // End has left the caller's number here. It is cleared so that the next case starts with
        // no screen asked for.
        NextPanelId = NO_PANEL;
    }
}

TEST_F(IngameOptions, TheSpeedSliderGivesTwelveToThirtySixTicksASecond) {
    // The rows fit 12 + setting * 24 / 255 rounded down: 64 adds 6 and gives 18, 128 adds 12 and
    // gives 24, 255 adds the full 24.
    const struct {
        i32 setting;
        u32 fps;
    } cases[] = {{0, 12}, {128, 24}, {255, 36}, {64, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // 30 is none of the expected rates, so a case cannot pass by leaving the rate unchanged.
        Set_Frame_Rate(30);
        ASSERT_NE(Open(SCREEN_SINGLE_GAME_OPTIONS, 57), nullptr);
        // Set after Open and straight in the panel's working values, which reaches settings such
        // as 64 that a drag to the ends cannot give. Enter then applies it.
        Option_Working.speed = c.setting;
        Press(PANEL_KEY_ENTER);
        End();
        EXPECT_EQ(Get_Frame_Rate(), c.fps);
        // The setting is remembered as the slider had it, not worked back from the frame rate.
        EXPECT_EQ(Remembered_Game_Speed, c.setting);
    }
    // The slider's far ends by the mouse.
    for (const auto& [right, fps] : {std::pair{false, 12u}, {true, 36u}}) {
        ASSERT_NE(Open(SCREEN_SINGLE_GAME_OPTIONS, 57), nullptr);
        Drag(ID_SPEED_SLIDER, right);
        Press(PANEL_KEY_ENTER);
        End();
        EXPECT_EQ(Get_Frame_Rate(), fps);
    }
}

TEST_F(IngameOptions, TheNetworkPanelShowsTheGamesSpeedAndLeavesIt) {
    GetGameInfoManager()->gameType = GAME_NETWORK;
    Set_Frame_Rate(36);
    Control* root = Open(SCREEN_NET_GAME_OPTIONS, 52);
    ASSERT_NE(root, nullptr);
    Control* speed = root->FindChildById(ID_SPEED_SLIDER);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->state, STATE_DISABLED);
    // The thumb stands at the right end: the game runs at 36.
    Control* thumb = speed->FirstChild();
    // The thumb's edges are inclusive, hence the + 1 for its width. A thumb 10 wide in a slider
    // whose right edge is 200 would start at 190.
    const i32 farRight = speed->Right() - (thumb->Right() - thumb->Left() + 1);
    EXPECT_EQ(thumb->Left(), farRight);
    // The slider is disabled, so even a full drag to the left must move neither the thumb nor the
    // speed.
    Drag(ID_SPEED_SLIDER, false);
    EXPECT_EQ(thumb->Left(), farRight);
    Press(PANEL_KEY_ENTER);
    End();
    EXPECT_EQ(Get_Frame_Rate(), 36u);
}

TEST_F(IngameOptions, TheNetworkDelayIsHandedOnAsTheSliderLeftIt) {
    GetGameInfoManager()->gameType = GAME_NETWORK;
    ASSERT_NE(Open(SCREEN_NET_GAME_OPTIONS, 52), nullptr);
    Press(PANEL_KEY_ENTER);
    End();
    // Enter hands the level on even when the slider was not touched.
    ASSERT_EQ(delaysAsked, std::vector<i32>{60});
    ASSERT_NE(Open(SCREEN_NET_GAME_OPTIONS, 52), nullptr);
    Drag(ID_DELAY_SLIDER, true);
    Press(PANEL_KEY_ENTER);
    End();
    // The 60 is still there from the first round, since nothing empties the list within a test.
    // The outer parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(delaysAsked, (std::vector<i32>{60, 255}));
    // Leaving without confirming asks nothing.
    ASSERT_NE(Open(SCREEN_NET_GAME_OPTIONS, 52), nullptr);
    Drag(ID_DELAY_SLIDER, false);
    Press(PANEL_KEY_ESCAPE);
    End();
    EXPECT_EQ(delaysAsked.size(), 2u);
}

TEST_F(IngameOptions, TheLightEffectsCheckBoxCountsOnlyWhenConfirmed) {
    // Clicks toggle the box from off: two clicks end at off again, one ends at on, and Escape
    // drops that one.
    const struct {
        i32 clicks;
        i16 key;
        i32 lightAfter;
    } cases[] = {{2, PANEL_KEY_ENTER, 0},
                 {1, PANEL_KEY_ENTER, 1},
                 {1, PANEL_KEY_ESCAPE, 0},
                 {0, PANEL_KEY_ENTER, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clicks << " key " << c.key);
        Set_Light_Effects(0);
        Control* root = Open(SCREEN_MORE_GAME_OPTIONS, 58);
        ASSERT_NE(root, nullptr);
        Control* check = root->FindChildById(ID_LIGHT_CHECK);
        ASSERT_NE(check, nullptr);
        for (i32 i = 0; i < c.clicks; ++i) Click(check);
        Press(c.key);
        End();
        EXPECT_EQ(Light_Flag_Shading, c.lightAfter);
        // Both keys lead back to the caller; only the light flag tells confirming from leaving.
        EXPECT_EQ(NextPanelId, 58);
        NextPanelId = NO_PANEL;
    }
    // Light effects on: the box opens checked, and unchecking turns them off.
    Set_Light_Effects(1);
    Control* root = Open(SCREEN_MORE_GAME_OPTIONS, 54);
    ASSERT_NE(root, nullptr);
    // stateIndex belongs to StateButton, so the control found by id is cast. The cast gives null
    // if it is of another type, and the next check catches that.
    auto* check = dynamic_cast<StateButton*>(root->FindChildById(ID_LIGHT_CHECK));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->stateIndex, FLAG_ON);
    Click(check);
    Press(PANEL_KEY_ENTER);
    End();
    EXPECT_EQ(Light_Flag_Shading, 0);
}

}  // namespace
