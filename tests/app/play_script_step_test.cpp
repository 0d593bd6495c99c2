// The key script's steps as the game's passes take them: a repeating step
// waits for its screen, and one whose screen never came (a drop already
// voted by the others) is passed over once the next step's screen is open,
// so that the script does not wait there for ever.
#include <gtest/gtest.h>

#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "screens/ingame/wait_panels.h"
#include "sim/play_script.h"
#include "tools/formats/key_script.h"
#include "ui/panel/panel_manager.h"

namespace play_script_step {

constexpr u16 OK_BUTTON = 1000;
constexpr u16 LONG_WAIT_MS = 60000;
constexpr i32 OTHER_SCREEN = 20;

class PlayScriptStep : public ::testing::Test {
  protected:
    void SetUp() override {
        savedHooks = Shell_Hooks;
        savedPanel = _mainPanel;
        savedId = PanelManager.currentId;
        // Only whether a screen is open is read, not the screen itself.
        _mainPanel = reinterpret_cast<Panel*>(&standIn);
    }
    void TearDown() override {
        Play_Script_Begin({});
        Shell_Hooks = savedHooks;
        _mainPanel = savedPanel;
        PanelManager.currentId = savedId;
    }
    static void Pass_On(i32 screen) {
        PanelManager.currentId = screen;
        Run_Hook(Shell_Hooks.RunUserCommands);
    }

    ShellHooks savedHooks;
    Panel* savedPanel = nullptr;
    i32 savedId = 0;
    long standIn = 0;
};

TEST_F(PlayScriptStep, ARepeatingStepWaitsForItsScreenUnlessTheNextStepsOpensFirst) {
    Play_Script_Begin(
        {Script_Repeat(Script_Control(SCREEN_DISCONNECT_WAIT, OK_BUTTON, 0, LONG_WAIT_MS)),
         Script_Close(PANEL_GAME_OVER, LONG_WAIT_MS)});
    Pass_On(OTHER_SCREEN);
    EXPECT_EQ(Play_Script_Left(), 2u) << "a screen of neither step: it waits";
    Pass_On(SCREEN_DISCONNECT_WAIT);
    EXPECT_EQ(Play_Script_Left(), 2u) << "its own screen, its wait not over";
    Pass_On(PANEL_GAME_OVER);
    EXPECT_EQ(Play_Script_Left(), 1u) << "the next step's screen: passed over";
    Pass_On(PANEL_GAME_OVER);
    EXPECT_EQ(Play_Script_Left(), 1u) << "the close waits its own time";
}

}  // namespace play_script_step
