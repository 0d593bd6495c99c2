// The game menus over a battle and the panels they open, driven through
// their hot keys, the close command and stale results: where each way out
// leads, the network menu's pause label, the briefing's text by the game's
// settings, and what leaving a single or a network game leaves behind.
#include "screens/ingame/game_menus.h"

#include <string>

#include "ai/team/team.h"
#include "control/command/user_cmd_hooks.h"
#include "control/panel/panel_cmd_hooks.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/local_setup.h"
#include "netgame/setup/net_setup_block.h"
#include "screens/campaign/mission_lines.h"
#include "screens/ingame/game_over_panel.h"
#include "screens/ingame/ingame_options.h"
#include "screens/saveload/saveload_screens.h"
#include "screens/score/score_results.h"
#include "tests/screens/ingame_fixture.h"
#include "tools/formats/map_writer.h"
#include "world/map/msg_table.h"

using namespace ingametest;

namespace {

// Counts on the digit keys having consecutive scan codes: Digit(1) is KEY_ONE and Digit(4) is
// KEY_ONE + 3. The sum is an int, hence the cast.
constexpr i16 Digit(i32 n) {
    return static_cast<i16>(KEY_ONE + n - 1);
}
// A result no button of the panels gives (a stale event's).
constexpr i32 STALE_RESULT = 4711;

class GameMenus : public IngamePanels {
  protected:
    void SetUp() override {
        // The base runs first, since the lines below write to the game info manager. The skirmish
        // is a default that tests of other games replace.
        IngamePanels::SetUp();
        battleRunning = 1;
        Net_Session.paused = 0;
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
    }
    void TearDown() override {
        // Hooks, pause flag and message table are global, so they are cleared here before the base
        // takes its own state down.
        User_Cmd_Hooks = {};
        Panel_Cmd_Hooks = {};
        Net_Session.paused = 0;
        ReturnToLobbyFlag = 0;
        MsgTable_Free();
        IngamePanels::TearDown();
    }
    // Opens the screen, presses the key and ends the board: what follows.
    static std::pair<i32, i32> After(i32 screen, i32 caller, i16 key) {
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. A
        // board that did not open gives -2, -2, which matches no expected pair.
        EXPECT_NE(Open_Board(screen, caller), nullptr);
        if (!Main_Board()) return {-2, -2};
        Press(key);
        End();
        return {NextPanelId, NextPanelArgument};
    }
    // The game menus' root is a full-screen container, not a panel root.
    static Control* Open_Board(i32 screen, i32 caller) {
        // Takes the panel manager's own route, a request followed by a start, so the screen gets
        // its caller the way it does in play.
        SetNextPanel(screen, caller);
        return PanelManagerStartPanel() ? Main_Board() : nullptr;
    }
    static std::string Label_Of(u16 id) {
        Control* c = FindCtrl(Main_Board(), id);
        // A missing control gives an empty label, so the comparison fails without reading through
        // null.
        return c ? c->label : "";
    }
};

TEST_F(GameMenus, EveryWayOutOfAPanelLeadsWhereItShould) {
    // A step forward passes the number of the screen it leaves as the argument, and the way back
    // goes to that number with argument 0. From the single game menu, key 6 gives the leave screen
    // with 57, and Escape there gives 57 with 0. Enter differs between the options: in the first
    // options panel it returns to the battle, in the further options it goes back one panel.
    const struct {
        i32 gameType, screen, caller;
        i16 key;
        i32 next, argument;
    } cases[] = {
        // The single game menu: back, load, save, options, briefing, leave.
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_MENU, 0, PANEL_KEY_ESCAPE, NO_PANEL, 0},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_MENU, 0, Digit(1), NO_PANEL, 0},
        {GAME_CAMPAIGN, SCREEN_SINGLE_GAME_MENU, 0, Digit(2), SCREEN_LOAD_IN_GAME, 57},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_MENU, 0, Digit(3), SCREEN_SAVE_GAME, 57},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_MENU, 0, Digit(4), SCREEN_SINGLE_GAME_OPTIONS, 57},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_MENU, 0, Digit(5), SCREEN_BRIEFING_TEXT, 57},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_MENU, 0, Digit(6), SCREEN_LEAVE_SINGLE_GAME, 57},
        // The network game menu: back, options, leave.
        {GAME_NETWORK, SCREEN_NET_GAME_MENU, 0, PANEL_KEY_ESCAPE, NO_PANEL, 0},
        {GAME_NETWORK, SCREEN_NET_GAME_MENU, 0, Digit(1), NO_PANEL, 0},
        {GAME_NETWORK, SCREEN_NET_GAME_MENU, 0, Digit(3), SCREEN_NET_GAME_OPTIONS, 52},
        {GAME_NETWORK, SCREEN_NET_GAME_MENU, 0, Digit(4), SCREEN_LEAVE_NET_GAME, 52},
        // A leave confirmation goes back to its menu.
        {GAME_SKIRMISH, SCREEN_LEAVE_SINGLE_GAME, 57, PANEL_KEY_ESCAPE, 57, 0},
        {GAME_SKIRMISH, SCREEN_LEAVE_SINGLE_GAME, 57, Digit(1), 57, 0},
        {GAME_NETWORK, SCREEN_LEAVE_NET_GAME, 52, PANEL_KEY_ESCAPE, 52, 0},
        {GAME_NETWORK, SCREEN_LEAVE_NET_GAME, 52, Digit(1), 52, 0},
        // The briefing returns to its caller.
        {GAME_SKIRMISH, SCREEN_BRIEFING_TEXT, 57, PANEL_KEY_ESCAPE, 57, 0},
        {GAME_SKIRMISH, SCREEN_BRIEFING_TEXT, 57, PANEL_KEY_ENTER, 57, 0},
        {GAME_SKIRMISH, SCREEN_BRIEFING_TEXT, 57, Digit(1), 57, 0},
        // The options go back to their menu, which opens anew.
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_OPTIONS, 57, PANEL_KEY_ESCAPE, 57, 0},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_OPTIONS, 57, Digit(2), 55, 58},
        {GAME_SKIRMISH, SCREEN_SINGLE_GAME_OPTIONS, 57, PANEL_KEY_ENTER, NO_PANEL, 0},
        {GAME_NETWORK, SCREEN_NET_GAME_OPTIONS, 52, PANEL_KEY_ESCAPE, 52, 0},
        {GAME_NETWORK, SCREEN_NET_GAME_OPTIONS, 52, Digit(2), 55, 54},
        {GAME_NETWORK, SCREEN_NET_GAME_OPTIONS, 52, PANEL_KEY_ENTER, NO_PANEL, 0},
        {GAME_SKIRMISH, SCREEN_MORE_GAME_OPTIONS, 58, PANEL_KEY_ESCAPE, 58, 0},
        {GAME_NETWORK, SCREEN_MORE_GAME_OPTIONS, 54, PANEL_KEY_ENTER, 54, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " key " << c.key);
        // Set before the screen opens, since the cases mix single and network games.
        GetGameInfoManager()->gameType = c.gameType;
        EXPECT_EQ(After(c.screen, c.caller, c.key), std::make_pair(c.next, c.argument));
        // Cleared so that a case that sets nothing cannot pass on the result of the one before.
        NextPanelId = NO_PANEL;
        NextPanelArgument = 0;
    }
}

TEST_F(GameMenus, AnUnknownResultRebuildsThePanelWithItsCaller) {
    // The first entry spells out std::pair so that the element type can be deduced; the braces
    // after it then convert to it.
    for (const auto& [screen, caller] : {std::pair{SCREEN_SINGLE_GAME_MENU, 0},
                                         {SCREEN_NET_GAME_MENU, 0},
                                         {SCREEN_BRIEFING_TEXT, 57},
                                         {SCREEN_LEAVE_SINGLE_GAME, 57},
                                         {SCREEN_LEAVE_NET_GAME, 52},
                                         {SCREEN_SINGLE_GAME_OPTIONS, 57},
                                         {SCREEN_NET_GAME_OPTIONS, 52}}) {
        SCOPED_TRACE(screen);
        ASSERT_NE(Open_Board(screen, caller), nullptr);
        // Ends the board with a result none of its buttons gives. The screen has to ask for itself
        // again with the same caller, because without the caller its way back would be lost.
        Close_Board_With(Main_Board(), STALE_RESULT);
        End();
        EXPECT_EQ(NextPanelId, screen);
        EXPECT_EQ(NextPanelArgument, caller);
        // Nothing was left or ended on the way.
        EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
        NextPanelId = NO_PANEL;
    }
}

TEST_F(GameMenus, TheMenuKeyOpensTheMenuOfTheGameOnlyWhenNothingIsOpen) {
    Install_Ingame_Screens();
    // Skirmish and campaign share one menu and the network game has its own. The user command and
    // the panel command are tried in turn, with the request cleared between them so that the
    // second cannot pass on the first one's result.
    for (const auto& [type, menu] : {std::pair{GAME_SKIRMISH, SCREEN_SINGLE_GAME_MENU},
                                     {GAME_CAMPAIGN, SCREEN_SINGLE_GAME_MENU},
                                     {GAME_NETWORK, SCREEN_NET_GAME_MENU}}) {
        GetGameInfoManager()->gameType = type;
        NextPanelId = NO_PANEL;
        User_Cmd_Hooks.openGameMenu();
        EXPECT_EQ(NextPanelId, menu);
        EXPECT_EQ(NextPanelArgument, 0);
        NextPanelId = NO_PANEL;
        Panel_Cmd_Hooks.openGameMenu();
        EXPECT_EQ(NextPanelId, menu);
    }
    // Under an open board, or with a request pending, nothing more is asked.
    NextPanelId = SCREEN_BRIEFING_TEXT;
    // The menu would replace the briefing that is already asked for, so the pending request has to
    // stay as it is.
    Open_Game_Menu();
    EXPECT_EQ(NextPanelId, SCREEN_BRIEFING_TEXT);
    ASSERT_NE(Open(SCREEN_BRIEFING_TEXT, 57), nullptr);
    // Here the open board alone holds the menu back, as no request is pending any more.
    Open_Game_Menu();
    EXPECT_EQ(NextPanelId, NO_PANEL);
}

TEST_F(GameMenus, PauseReopensTheNetworkMenuWithTheOtherLabel) {
    GetGameInfoManager()->gameType = GAME_NETWORK;
    ASSERT_NE(Open_Board(SCREEN_NET_GAME_MENU, 0), nullptr);
    // The label names what the key will do next, not the present state: PAUSE while the game runs,
    // RESUME while it is paused.
    EXPECT_EQ(Label_Of(ID_NET_MENU_PAUSE), "PAUSE");
    Press(Digit(2));
    End();
    EXPECT_EQ(Net_Session.paused, 1);
    // An ASSERT, because the reopening below uses this number. The toggle closes the menu and asks
    // for it again, and the new label appears when it is rebuilt.
    ASSERT_EQ(NextPanelId, SCREEN_NET_GAME_MENU);
    EXPECT_EQ(NextPanelArgument, 0);
    ASSERT_NE(Open_Board(NextPanelId, NextPanelArgument), nullptr);
    EXPECT_EQ(Label_Of(ID_NET_MENU_PAUSE), "RESUME");
    Press(Digit(2));
    End();
    EXPECT_EQ(Net_Session.paused, 0);
    ASSERT_NE(Open_Board(NextPanelId, NextPanelArgument), nullptr);
    EXPECT_EQ(Label_Of(ID_NET_MENU_PAUSE), "PAUSE");
    // The battle's pause key does the same.
    ASSERT_NE(User_Cmd_Hooks.netTogglePause, nullptr);
    // Works on the same flag as the menu's key, so it goes from 0 to 1 here.
    User_Cmd_Hooks.netTogglePause();
    EXPECT_EQ(Net_Session.paused, 1);
}

// The game's own settings' map with a briefing of two lines.
void Map_With_Briefing(const std::string& briefing) {
    mapfile::MapFile map;
    map.title = {0, "", briefing, "title"};
    // The path is relative, so the map lands in the working directory. A failed save leaves only
    // this helper, not the test that called it.
    ASSERT_TRUE(mapfile::Build(map).save("BRIEF.MAP"));
    std::snprintf(Get_Local_Game_Settings()->mapPath, sizeof Get_Local_Game_Settings()->mapPath,
                  "%s", "BRIEF.MAP");
}

TEST_F(GameMenus, TheBriefingListsTheMapsTextOnlyOnItsOwnSettings) {
    Map_With_Briefing("Hold the bridge.\nWait for the convoy.");
    const struct {
        i32 subType;
        std::vector<std::string> lines;
    } cases[] = {{1, {"Hold the bridge.", "Wait for the convoy."}},
                 {0, {"NO BRIEFING"}},
                 {2, {"NO BRIEFING"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subType);
        GetGameInfoManager()->subType = c.subType;
        // Drops the texts loaded for the case before, so that the map's lines from subtype 1
        // cannot turn up under 0 or 2.
        MsgTable_Free();
        Control* root = Open(SCREEN_BRIEFING_TEXT, 57);
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->label, "BRIEFING");
        EXPECT_EQ(Lines(root->FindChildById(ID_PANEL_LIST)), c.lines);
        Press(PANEL_KEY_ENTER);
        End();
    }
}

TEST_F(GameMenus, LeavingASingleGameEndsTheBattle) {
    // Fills the first control slot, so that finding it unused at the end shows that leaving
    // released it.
    Register_Ctrl_Slot(CTRL_SLOT_FIRST, 1009);
    // Enter confirms leaving, while Escape and the first key go back to the menu. No panel
    // follows, and the battle's end is passed on through GameLoopState.
    EXPECT_EQ(After(SCREEN_LEAVE_SINGLE_GAME, 57, PANEL_KEY_ENTER), std::make_pair(NO_PANEL, 0));
    EXPECT_EQ(GameLoopState, LOOP_BATTLE_OVER);
    EXPECT_EQ(CtrlTable[0].used, 0);
}

}  // namespace
