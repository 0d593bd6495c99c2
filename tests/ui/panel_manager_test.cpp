// The panel manager with a screen table of the tests' own: requests, the
// fallback of screens that cannot be made, screens that close under the
// front-end loop and the in-game step, the input route of an open board.
#include "ui/panel/panel_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "control/command/command_queue.h"
#include "control/command/user_cmd_exec.h"
#include "control/menu/ui_install.h"
#include "control/repaint/refresh_regions.h"
#include "core/shell/frame_loop.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "engine/memory/heap.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_fixture.h"
#include "ui/panel/menu_board.h"
#include "ui/scroll/scroll_bar.h"

using namespace uitest;

namespace {

// What the test screens did: "c<id>(<arg>)" for a creation, "x<id>" for an
// exit function.
std::vector<std::string> screenLog;
// The screen each exit function asks for next (-1: none).
i32 nextAfterExit = -1;
// Screens whose create function fails.
std::vector<i32> failing;
// An idle event closes the board after this many passes (0: never).
i32 closeAfterIdles = 0;
// Counts over all boards of a test, not per board. With closeAfterIdles at 2 the first board
// closes on its second idle event, and a board opened after it closes on its first, since the
// count is then already 3.
i32 idles = 0;

i32 Board_Callback(const InputEvent* e, Control* board, i32) {
    // The event may be null, so it is tested first. The count moves only on idle events and only
    // while closing is switched on.
    if (e && e->kind == IK_IDLE && closeAfterIdles && ++idles >= closeAfterIdles) {
        board->result = 77;
        board->SetState(STATE_CLOSED, CODE_CLOSED);
    }
    return 1;
}

ControlDesc slider[] = {Desc(3, CT_CONTROL, 0, 0, 10, 10)};
ControlDesc boardKids[] = {Box_Of(2, 100, 100, 200, 10, slider, 1)};

// A create function is told its argument but not its screen, so the id is built in as a template
// parameter. The call is logged before the failure check, which is why refused attempts appear in
// the log too.
template <int ID>
Control* Create_Test_Screen(i32 argument) {
    screenLog.push_back("c" + std::to_string(ID) + "(" + std::to_string(argument) + ")");
    for (const i32 f : failing)
        if (f == ID) return nullptr;
    // The box with id 2 becomes a slider whose moving part is control 3, ten pixels wide in a
    // track of 200.
    boardKids[0].callback = Slider_OnEvent;
    ControlDesc board = Box_Of(1, 0, 0, 640, 480, boardKids, 1);
    board.callback = Board_Callback;
    return Init_Menu_Board(&board, nullptr, nullptr);
}

void Exit_Test_Screen() {
    // Reads the id from PanelManager, so the log is right only if currentId still names the
    // closing screen while its exit function runs.
    screenLog.push_back("x" + std::to_string(PanelManager.currentId));
    Close_Panel(Main_Board());
    if (nextAfterExit != NO_PANEL) SetNextPanel(nextAfterExit, 0);
    // The request is used once. Without this the next screen's exit would ask for the same screen
    // again and the front-end loop would go on.
    nextAfterExit = NO_PANEL;
}

// Works on the real panel manager and command ring, but with a screen table that holds only the
// test screens. The table, the pending request and the logs are globals, so each test sets them
// anew.
class PanelManagerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetRefreshRegions();
        Install_Ui_Hooks();
        for (ScreenRow& r : ScreenTable) r = ScreenRow{};
        Register_Screen(3, Create_Test_Screen<3>, Exit_Test_Screen);
        Register_Screen(4, Create_Test_Screen<4>, Exit_Test_Screen);
        Register_Screen(72, Create_Test_Screen<72>, Exit_Test_Screen);
        // Rows that are no screen: 0 has no exit function; 5 cannot be made.
        ScreenTable[0] = {0, Create_Test_Screen<0>, nullptr};
        Register_Screen(5, Create_Test_Screen<5>, Exit_Test_Screen);
        PanelManager = PanelManagerState{};
        NextPanelId = NO_PANEL;
        NextPanelArgument = 0;
        screenLog.clear();
        failing.clear();
        nextAfterExit = NO_PANEL;
        closeAfterIdles = idles = 0;
        gCommandQueue.Reset(1);
        // The ring starts with the game's own executor. Tests compare against it to see that an
        // open board takes the ring over and hands it back.
        gCommandQueue.SetExecutor(RunUserCommands);
        gCommandQueue.Open();
    }
    void TearDown() override {
        // A drag that a test left unfinished would keep this pointing at a control that
        // Close_Panel deletes.
        if (_subPanel) _subPanel = nullptr;
        if (Main_Board()) Close_Panel(Main_Board());
        Shell_Hooks = ShellHooks{};
        gCommandQueue.Reset(0);
        UiTest::TearDown();
    }
};

TEST_F(PanelManagerTest, TheLaterOfTwoRequestsStarts) {
    // There is one pending request, not a queue, so the second call overwrites both the id and the
    // argument of the first.
    SetNextPanel(3, 5);
    SetNextPanel(4, 6);
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    EXPECT_EQ(screenLog, std::vector<std::string>{"c4(6)"});
    EXPECT_EQ(PanelManager.currentId, 4);
    EXPECT_EQ(PanelManager.currentArgument, 6);
    EXPECT_EQ(NextPanelId, NO_PANEL);
    EXPECT_EQ(_mainPanel, Main_Board());
    ASSERT_EQ(PanelManagerEndPanel(), 1);
    EXPECT_EQ(PanelManager.currentId, 4);  // so that the exit may reload it
}

TEST_F(PanelManagerTest, AScreenThatCannotBeMadeFallsBack) {
    struct Case {
        const char* name;
        i32 request;
        const char* errorText;
        i32 currentArgument;
        bool currentFails;
        std::vector<std::string> log;
        i32 started;
        i32 currentId;
    };
    // When the requested screen cannot be started, a pending error text together with a current
    // argument of 0 leads to screen 72, with the current id 3 as its argument. Otherwise screen 3
    // is made again with its own argument 8. If that fails as well, nothing starts and the current
    // id becomes 0.
    const Case cases[] = {
        {"row 0 is no screen; with an error text: the error box",
         0,
         "broken",
         0,
         false,
         {"c72(3)"},
         1,
         72},
        {"5 cannot be made: the current screen again",
         5,
         nullptr,
         8,
         false,
         {"c5(0)", "c3(8)"},
         1,
         3},
        {"97: the current screen again", 97, nullptr, 8, false, {"c3(8)"}, 1, 3},
        {"an error text is dropped when the current screen has an argument",
         -5,
         "broken",
         8,
         false,
         {"c3(8)"},
         1,
         3},
        {"-5, and the current screen fails too", -5, nullptr, 8, true, {"c3(8)"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screenLog.clear();
        failing = {5};
        if (c.currentFails) failing.push_back(3);
        PanelManager = PanelManagerState{};
        // Set by hand, so screen 3 counts as current without a board having been made for it. This
        // keeps it out of the log until the fallback makes it.
        PanelManager.currentId = 3;
        PanelManager.currentArgument = c.currentArgument;
        PanelManager.pendingErrorText = c.errorText;
        SetNextPanel(c.request, 0);
        const i32 started = PanelManagerStartPanel();
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(screenLog, c.log);
        EXPECT_EQ(PanelManager.currentId, c.currentId);
        // The screen made keeps the argument it was made with, so that it
        // can return to its caller: "c72(3)" goes back to screen 3.
        const std::string& made = c.log.back();
        // The expected argument is read from the last log entry: in "c72(3)" the number after the
        // bracket is 3. If nothing started, 0 is expected, although the log still ends in the
        // failed attempt.
        const i32 madeWith = c.started ? std::atoi(made.c_str() + made.find('(') + 1) : 0;
        EXPECT_EQ(PanelManager.currentArgument, madeWith);
        EXPECT_EQ(NextPanelId, NO_PANEL);
        if (started) PanelManagerEndPanel();
    }
}

TEST_F(PanelManagerTest, AFrontEndWithoutAScreenToStartEnds) {
    Install_Panel_Manager();
    // The one requested screen fails and there is no current screen to go back to, so RunPanels
    // gives 0 at once.
    failing = {3};
    EXPECT_EQ(RunPanels(3, 0), 0);
    EXPECT_EQ(_mainPanel, nullptr);
}

TEST_F(PanelManagerTest, AScreenClosedUnderTheFrontEndLoopRunsItsExitOnce) {
    Install_Panel_Manager();
    // Passes the loop's command step on to the ring, so that whichever executor is set at the time
    // gets to run.
    Shell_Hooks.RunUserCommands = [](i32) { return gCommandQueue.Run(); };
    closeAfterIdles = 2;
    nextAfterExit = 4;
    ASSERT_EQ(RunPanels(3, 9), 1);
    // 3 closes and asks for 4, which closes and asks for nothing.
    EXPECT_EQ(screenLog, (std::vector<std::string>{"c3(9)", "x3", "c4(0)", "x4"}));
    EXPECT_EQ(_mainPanel, nullptr);
    EXPECT_EQ(gCommandQueue.Executor(), RunUserCommands);
}

TEST_F(PanelManagerTest, AScreenClosedInABattleRunsItsExitOnceAndGivesTheRingBack) {
    Install_Panel_Manager();
    SetNextPanel(3, 0);
    // The first step starts the requested screen and the second one finds it open, so the log must
    // still hold a single creation.
    Step_Game_Screens();
    ASSERT_NE(Main_Board(), nullptr);
    EXPECT_EQ(gCommandQueue.Executor(), Menu_Input_Callback);
    Step_Game_Screens();
    EXPECT_EQ(screenLog, std::vector<std::string>{"c3(0)"});
    // Closing only changes the state here; the exit function runs in the next step.
    Main_Board()->SetState(STATE_CLOSED, CODE_CLOSED);
    Step_Game_Screens();
    EXPECT_EQ(screenLog, (std::vector<std::string>{"c3(0)", "x3"}));
    EXPECT_EQ(_mainPanel, nullptr);
    EXPECT_EQ(gCommandQueue.Executor(), RunUserCommands);
}

TEST_F(PanelManagerTest, ACloseRequestWaitsForTheSliderDragToEnd) {
    static i32 level = 0;
    SetNextPanel(3, 0);
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    Control* board = Main_Board();
    Control* bar = board->FindChildById(2);
    // The slider works on a number through the address kept in its value. The number is static
    // because the board lives on until TearDown, after this function has returned.
    bar->value = reinterpret_cast<std::intptr_t>(&level);
    // The point lies on control 3, which covers 100 to 109 both ways. The press makes the slider
    // the sub-panel, and a close request is not obeyed while that is set.
    const InputEvent press = Event(IK_LEFT_DOWN, 105, 105);
    board->HandleEvent(&press, 0);
    ASSERT_EQ(_subPanel, bar);
    gCommandQueue.PushParam(IK_CLOSE, 0);
    while (Menu_Input_Callback()) {
    }
    EXPECT_EQ(board->state, STATE_NORMAL);
    // Sent straight to the slider, at an x just past the track's last pixel 299: the drag ends
    // wherever the button is let go.
    const InputEvent release = Event(IK_LEFT_UP, 300, 105);
    bar->HandleEvent(&release, 0);
    EXPECT_EQ(_subPanel, nullptr);
    gCommandQueue.PushParam(IK_CLOSE, 0);
    while (Menu_Input_Callback()) {
    }
    EXPECT_EQ(board->state, STATE_CLOSED);
    EXPECT_EQ(board->result, RESULT_NO_CHOICE);
}

TEST_F(PanelManagerTest, TheBoardsInputTakesDuelRequestsAndIgnoresOtherKinds) {
    SetNextPanel(3, 0);
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    DuelRequestArrived = 0;
    // Kinds 7 and 39 mean nothing to the board, yet they are taken off the ring like the third. If
    // they stayed, they would block what follows.
    for (const i32 kind : {7, 39, static_cast<i32>(IK_DUEL_REQUEST)})
        gCommandQueue.PushParam(kind, 0);
    i32 taken = 0;
    while (Menu_Input_Callback()) ++taken;
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(DuelRequestArrived, 1);
    EXPECT_EQ(Main_Board()->state, STATE_NORMAL);
    DuelRequestArrived = 0;
}

TEST_F(PanelManagerTest, HotKeysAndRegisteredSlotsFindTheirControls) {
    // Slots run from 14 to 39 and sit in CtrlTable at slot - 14, so 13 and 40 below are the
    // nearest numbers outside. Registering stores only the control's id; the refresh on the open
    // board finds the control and its place, 100 across for control 2.
    Register_Ctrl_Slot(14, 2);
    Register_Ctrl_Slot(39, 99);
    SetNextPanel(3, 0);
    ASSERT_EQ(PanelManagerStartPanel(), 1);
    Refresh_Ctrl_Slots(Main_Board());
    EXPECT_EQ(CtrlTable[0].x, 100);
    EXPECT_EQ(CtrlTable[39 - 14].used, 0);  // 99 is not on the board
    EXPECT_EQ(Send_Ctrl_Click(13), 0);
    EXPECT_EQ(Send_Ctrl_Click(40), 0);
    EXPECT_EQ(Send_Ctrl_Click(39), 0);
    EXPECT_EQ(Send_Ctrl_Click(14), 1);
    // The board has no control 55, so the hot key is refused.
    EXPECT_EQ(Panel_SetHotKey(55, 1, 0), 0);
    EXPECT_EQ(Panel_SetHotKey(2, 28, 0), 1);
    EXPECT_EQ(Panel_SetHotKey2(3, 29, 8), 1);
    EXPECT_EQ(FindCtrl(Main_Board(), 3)->picture != nullptr, true);
    Clear_Ctrl_Table();
    EXPECT_EQ(Send_Ctrl_Click(14), 0);
}

TEST(MenuEntryWithoutScreens, StopsWithTheMenuError) {
    TempDir install;
    Copy_Demo_Installation(install.path());
    TempDir dumps(true);
    // Runs in a child process because MenuEntry is expected to end it. Exit codes 90 and 91 mark a
    // failed preparation, and 0 would mean that MenuEntry returned, so a status of 3 can only come
    // from the stop itself.
    ChildResult r = Run_In_Child([&] {
        if (chdir(install.path().c_str()) != 0) std::_Exit(90);
        if (!Init_Mem(16 << 20, 16 << 20, 4000)) std::_Exit(91);
        // With every row empty, neither the first menu screen nor a fallback can be made.
        for (ScreenRow& row : ScreenTable) row = ScreenRow{};
        Install_Panel_Manager();
        MenuEntry();
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("05398145"), std::string::npos) << r.err;
}

}  // namespace
