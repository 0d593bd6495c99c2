// The battle executor: what each kind of record reaches, the filter while a
// message line takes text, the speed keys' limits and the network wait.
#include "control/command/user_cmd_exec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command/command_queue.h"
#include "control/command/user_cmd_hooks.h"
#include "control/command/user_cmd_shell_hooks.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"

namespace {

// Feeds command records to the battle executor while its hooks are replaced by small functions
// that write a line to g_log or read and set the other globals here. Most tests hand a record
// straight to ExecUserCommand, others go through the ring, and the log is mostly compared whole,
// so a surplus call or a wrong order fails as a lost one does. The last test uses the installed
// shell hooks instead and follows a battle from opening the ring to closing it.
std::vector<std::string> g_log;
i32 g_textEntry = 0;
i32 g_speed = 30;
i32 g_netWait = 0;

void Log(const std::string& s) {
    g_log.push_back(s);
}

class Executor : public ::testing::Test {
  protected:
    // The hook functions capture nothing and work on the globals above, which outlive a test, so
    // their values are set again before each one.
    void SetUp() override {
        g_log.clear();
        g_textEntry = 0;
        g_speed = 30;
        g_netWait = 0;
        Screen_Width = 640;
        Screen_Height = 480;
        UnitListMode = 0;
        User_Cmd_Hooks = {};
        User_Cmd_Hooks.textEntryActive = [] { return g_textEntry; };
        User_Cmd_Hooks.selectionCommand = [](i32 code, i32 param) {
            Log("selection " + std::to_string(code) + " " + std::to_string(param));
        };
        User_Cmd_Hooks.openScreen = [](i32 s) { Log("screen " + std::to_string(s)); };
        User_Cmd_Hooks.miniMapReleaseMouse = [] { Log("release mouse"); };
        User_Cmd_Hooks.showMessage = [](i32 id) { Log("message " + std::to_string(id)); };
        User_Cmd_Hooks.gameSpeed = [] { return g_speed; };
        User_Cmd_Hooks.setGameSpeed = [](i32 s) { g_speed = s; };
        // The panel takes the rows from y = 400 down on a screen 480 high; the map has the rest.
        User_Cmd_Hooks.panelContainsPoint = [](i32, i32 y) { return y >= 400 ? 1 : 0; };
        User_Cmd_Hooks.viewTopLeft = [](i32* x, i32* y) {
            *x = 1000;
            *y = 2000;
        };
        User_Cmd_Hooks.checkScrollStart = [] { Log("edge scroll"); };
        User_Cmd_Hooks.updateCommandCursor = [] { Log("cursor"); };
        User_Cmd_Hooks.informBattlePanel = [](const UserCmd*, i32 e) {
            Log("panel " + std::to_string(e));
        };
        User_Cmd_Hooks.leftPressAction = [](const UserCmd*) { Log("left press"); };
        User_Cmd_Hooks.rightPressAction = [](const UserCmd*) { Log("right press"); };
        User_Cmd_Hooks.netWaitFlag = [] { return g_netWait; };
        User_Cmd_Hooks.raiseNetWaitPanel = [] { Log("net wait panel"); };
        gCommandQueue.Reset(1);
        gCommandQueue.Open();
        GameLoopState = LOOP_NEW_GAME;
    }
    void TearDown() override {
        User_Cmd_Hooks = {};
        gCommandQueue.Reset(1);
        DeleteGameInfoManager();
    }
    // The default pointer position is clear of both the panel and the screen edges, so a test that
    // gives none gets neither panel events nor edge scrolling from it.
    static UserCmd Record(i32 code, i32 param = 0, i16 x = 100, i16 y = 100) {
        UserCmd c{};
        c.code = code;
        c.param = param;
        c.mouseX = x;
        c.mouseY = y;
        return c;
    }
    // The record is passed by value, so the executor gets a copy. A record that is swallowed must
    // return 1 as well.
    static void Exec(UserCmd c) { EXPECT_EQ(ExecUserCommand(&c), 1); }
};

TEST_F(Executor, TextEntryConsumesKeysButReturnStillOpensTheChatLine) {
    g_textEntry = 1;
    Exec(Record(UC_STORE_GROUP, 3));
    Exec(Record(UC_SPEED_UP));
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(g_speed, 30);
    Exec(Record(UC_RETURN));
    // The mouse is released before the screen opens, and the order in the log holds that fixed.
    EXPECT_EQ(g_log, (std::vector<std::string>{"release mouse", "screen 60"}));

    g_log.clear();
    g_textEntry = 0;
    // The same record as before now reaches the selection hook, which shows that only the text
    // entry held it back.
    Exec(Record(UC_STORE_GROUP, 3));
    EXPECT_EQ(g_log, (std::vector<std::string>{"selection 62 3"}));
}

TEST_F(Executor, SpeedKeysStayWithinTwelveAndThirtySix) {
    struct Case {
        i32 before;
        i32 code;
        i32 after;
        const char* message;  // null: none
    };
    // A step is 5, cut off at the limits: 20 + 5 = 25, but 33 + 5 = 38 becomes 36 and 13 - 5 = 8
    // becomes 12. A shortened step still shows its message, while a key pressed at the limit
    // changes nothing and shows none.
    const Case cases[] = {
        {36, UC_SPEED_UP, 36, nullptr},           {12, UC_SPEED_DOWN, 12, nullptr},
        {33, UC_SPEED_UP, 36, "message 28037"},   {35, UC_SPEED_UP, 36, "message 28037"},
        {20, UC_SPEED_UP, 25, "message 28037"},   {13, UC_SPEED_DOWN, 12, "message 28038"},
        {30, UC_SPEED_DOWN, 25, "message 28038"},
    };
    for (const Case& c : cases) {
        g_log.clear();
        g_speed = c.before;
        Exec(Record(c.code));
        EXPECT_EQ(g_speed, c.after) << c.before << " " << c.code;
        EXPECT_EQ(g_log,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.before << " " << c.code;
    }
}

TEST_F(Executor, SpeedKeysAndQuickLoadDoNothingInANetworkGame) {
    CreateGameInfoManager();
    GetGameInfoManager()->gameType = GAME_NETWORK;
    Exec(Record(UC_SPEED_UP));
    Exec(Record(UC_QUICK_LOAD));
    EXPECT_EQ(g_speed, 30);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    // Changing only the game type shows that the network game, and not the record itself, stopped
    // the quick load.
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    Exec(Record(UC_QUICK_LOAD));
    EXPECT_EQ(GameLoopState, LOOP_QUICK_LOAD);
}

TEST_F(Executor, GameOverSetsVictoryOrDefeat) {
    Exec(Record(UC_GAME_OVER, 1));
    EXPECT_EQ(GameLoopState, LOOP_VICTORY);
    Exec(Record(UC_GAME_OVER, 0));
    EXPECT_EQ(GameLoopState, LOOP_DEFEAT);
}

TEST_F(Executor, PointerMovementFindsTheMapPointAndTheEdges) {
    Exec(Record(UC_MOUSE_MOVE, 0, 100, 50));
    // The map point is the view's top left plus the pointer: 1000 + 100 = 1100 and 2000 + 50 =
    // 2050.
    EXPECT_EQ(MapPointX, 1100);
    EXPECT_EQ(MapPointY, 2050);
    EXPECT_EQ(LastPointerX, 100);
    EXPECT_EQ(g_log, (std::vector<std::string>{"cursor"}));

    g_log.clear();
    Exec(Record(UC_MOUSE_MOVE, 0, 100, 420));  // over the panel
    // There is no map under the panel, so the point found by the previous move must not linger.
    EXPECT_EQ(MapPointX, MAP_POINT_NONE);
    EXPECT_EQ(MapPointY, MAP_POINT_NONE);
    EXPECT_EQ(g_log, (std::vector<std::string>{"cursor", "panel 100"}));

    g_log.clear();
    // On a screen 640 wide x = 639 is the last column. The edge scroll then takes the place of the
    // cursor update.
    Exec(Record(UC_MOUSE_MOVE, 0, 639, 200));  // the right edge
    EXPECT_EQ(g_log, (std::vector<std::string>{"edge scroll"}));
}

TEST_F(Executor, ButtonsGoToThePanelOrTheMap) {
    Exec(Record(UC_LEFT_DOWN, 0, 100, 100));
    Exec(Record(UC_RIGHT_DOWN, 0, 100, 100));
    // Releasing the right button over the map leaves no line, so four records give three entries.
    Exec(Record(UC_RIGHT_UP, 0, 100, 100));
    Exec(Record(UC_LEFT_DOWN, 0, 100, 450));
    EXPECT_EQ(g_log, (std::vector<std::string>{"left press", "right press", "panel 100"}));
}

TEST_F(Executor, RunDrainsTheRingAndRaisesTheNetworkWait) {
    gCommandQueue.SetExecutor(RunUserCommands);
    gCommandQueue.PushParam(UC_STORE_GROUP, 1);
    gCommandQueue.PushParam(UC_RECALL_GROUP, 1);
    EXPECT_EQ(gCommandQueue.Run(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"selection 62 1", "selection 63 1"}));
    // The ring is empty after the run, and the records came out in the order they were pushed.
    EXPECT_EQ(gCommandQueue.Pop(), nullptr);

    g_log.clear();
    g_netWait = 1;
    gCommandQueue.PushParam(UC_STORE_GROUP, 2);
    EXPECT_EQ(gCommandQueue.Run(), 0);
    // Nothing here clears the flag, and the wait is raised twice in this run, with the mouse
    // released before the panel each time.
    EXPECT_EQ(g_log, (std::vector<std::string>{"selection 62 2", "release mouse", "net wait panel",
                                               "release mouse", "net wait panel"}));
}

}  // namespace

namespace {

TEST(UserCommandShellHooks, TheBattleOpensTheRingUnderItsExecutorAndItsEndClosesIt) {
    Install_User_Command_Hooks();
    gCommandQueue.Reset(1);
    // Another executor goes in first, so the check after the start proves that the hook replaced
    // it. The unary plus turns the lambda into a plain function pointer.
    gCommandQueue.SetExecutor(+[]() -> i32 { return 9; });
    EXPECT_EQ(Run_Hook(Shell_Hooks.CommandQueue_Start), 1);
    EXPECT_EQ(gCommandQueue.Executor(), &RunUserCommands);
    // The ring takes a push only while it is open: 1 here, and 0 for the same push after the
    // disable hook has run.
    EXPECT_EQ(gCommandQueue.PushParam(UC_GAME_OVER, 1), 1);
    GameLoopState = LOOP_NEW_GAME;
    EXPECT_EQ(Shell_Hooks.RunUserCommands(0), 0);
    EXPECT_EQ(GameLoopState, LOOP_VICTORY);
    EXPECT_EQ(Save_Game_Hooks.SLCommandQueue, &SLCommandQueue);
    EXPECT_EQ(Run_Hook(Shell_Hooks.CommandQueue_Disable), 1);
    EXPECT_EQ(gCommandQueue.PushParam(UC_GAME_OVER, 1), 0);
    // The hook tables are global and this test has no fixture, so it must empty them itself.
    Shell_Hooks = {};
    Save_Game_Hooks = {};
}

}  // namespace
