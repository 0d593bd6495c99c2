// The battle panel's fixed buttons and leaving the game: the screens they
// ask for, the network game and alliance lock the diplomacy screen needs,
// and presses other than code 6.
#include <gtest/gtest.h>

#include "control/panel/panel_cmd_hooks.h"
#include "control/panel/panel_commands.h"
#include "core/shell/game_state.h"
#include "tests/control/select_fixture.h"
#include "ui/controls/control.h"

namespace select_test {
namespace {

// Put into NextPanelId before a press. It differs from the screens 60 and 76 expected below, so
// finding it afterwards shows that the handler requested nothing.
constexpr i32 NO_SCREEN = -7;
// Lives at namespace scope so that the captureless hook lambda can read it and a test can change
// the answer between presses.
i32 g_locked = 0;

class PanelFixedButtons : public SelectEnv {
  protected:
    void SetUp() override {
        SelectEnv::SetUp();
        NextPanelId = NO_SCREEN;
        GameLoopState = LOOP_NEW_GAME;
        g_locked = 0;
        Panel_Cmd_Hooks.openGameMenu = [] { g_log.push_back("game menu"); };
        Panel_Cmd_Hooks.localAllianceLocked = [] { return g_locked; };
    }
    void TearDown() override {
        // Clears the lambdas installed in SetUp so that they don't answer for tests that run
        // later.
        Panel_Cmd_Hooks = {};
        NextPanelId = NO_SCREEN;
        GameLoopState = LOOP_NEW_GAME;
        SelectEnv::TearDown();
    }
    static i32 Press(i32 (*handler)(const InputEvent*, Control*, i32), i32 code = CODE_ACTIVATED) {
        Control button;
        InputEvent event;
        return handler(&event, &button, code);
    }
};

TEST_F(PanelFixedButtons, MenuAndChatOpenWithoutASelectionOnAPressOnly) {
    // An ignored press also returns 1, so the result can't tell it from one that acted. The empty
    // log and the untouched NextPanelId do.
    EXPECT_EQ(Press(Btn_GameMenu, CODE_ENABLED), 1);
    EXPECT_EQ(Press(Btn_Chat, CODE_ENABLED), 1);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(NextPanelId, NO_SCREEN);
    EXPECT_EQ(Press(Btn_GameMenu), 1);
    EXPECT_EQ(Press(Btn_Chat), 1);
    EXPECT_EQ(g_log, std::vector<std::string>{"game menu"});
    EXPECT_EQ(NextPanelId, 60);
}

TEST_F(PanelFixedButtons, DiplomacyOpensInAnUnlockedNetworkGameOnly) {
    struct Case {
        GameType type;
        i32 locked;
        i32 next;
    };
    const Case cases[] = {
        {GAME_SKIRMISH, 0, NO_SCREEN}, {GAME_NETWORK, 1, NO_SCREEN}, {GAME_NETWORK, 0, 76}};
    for (const Case& c : cases) {
        // Reset for every case, or a screen requested by one case could pass for the result of the
        // next.
        NextPanelId = NO_SCREEN;
        GetGameInfoManager()->gameType = c.type;
        g_locked = c.locked;
        EXPECT_EQ(Press(Btn_Alliance), 1);
        EXPECT_EQ(NextPanelId, c.next) << c.type << " locked " << c.locked;
    }
}

TEST_F(PanelFixedButtons, LeavingTheGameNeedsASelectedUnit) {
    // The three presses separate the two conditions: code 6 with nothing selected, another code
    // with a unit selected, then both together. The last one alone ends the battle.
    Press(Btn_LeaveGame);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    Add(1001, 100, 100)->JoinSelection();
    Press(Btn_LeaveGame, CODE_ENABLED);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    Press(Btn_LeaveGame);
    EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
}

}  // namespace
}  // namespace select_test
