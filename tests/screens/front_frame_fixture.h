// The front-end frame on the demo installation's menu pack: an 800 x 600
// screen without a display, the toolkit's hooks recording, input records
// queued for the open board, the frame's outside calls recorded and answered
// as each test sets them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "screens/frame/front_frame.h"
#include "screens/options/option_records.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/ui_fixture.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace frametest {

// What the frame asked of the layers above it, in order.
inline std::vector<std::string> asked;
// Input records not yet read; the popInput hook takes them from the front, so they arrive in the
// order they were queued.
inline std::deque<InputEvent> pending;
// Answers of the outside calls.
inline i32 sessionIsOpen = 0;
inline i32 versionCurrent = 1;
inline i32 updateServer = 1;
inline i32 updaterStarts = 1;
// Used up from the front, one per connect call; once it is empty the answer is 0.
inline std::vector<i32> connectAnswers;

inline void Ask(const std::string& what) {
    asked.push_back(what);
}

// The lambdas capture nothing and work on the variables above, so a test can change an answer
// after the hooks are installed. The question whether a session is open is answered without being
// recorded, which keeps it out of the order that asked shows.
inline FrontFrameHooks Recording_Hooks() {
    FrontFrameHooks h;
    h.sessionOpen = [] { return sessionIsOpen; };
    h.closeSession = [] { Ask("close session"); };
    h.sendLeaveGame = [] { Ask("leave game"); };
    // The comma operator records the call first and then gives the hook's result.
    h.playCreditsMovie = [] { return Ask("credits"), 1; };
    h.playEarnedMovies = [] { return Ask("earned movies"), 1; };
    h.openHomePage = [] { return Ask("home page"), 1; };
    h.openHeroPage = [] { return Ask("hero page"), 1; };
    h.checkVersion = [] { return Ask("version"), versionCurrent; };
    h.getUpdateServer = [](u32* address) {
        Ask("update server");
        *address = 0x0A000102;  // 10.0.1.2
        return updateServer;
    };
    h.startUpdater = [](const char* dotted) {
        Ask(std::string("updater ") + dotted);
        return updaterStarts;
    };
    h.startLobbyClient = [] { Ask("lobby client"); };
    h.connectLobby = [] {
        Ask("connect");
        if (connectAnswers.empty()) return 0;
        const i32 r = connectAnswers.front();
        connectAnswers.erase(connectAnswers.begin());
        return r;
    };
    h.startLobbyThreads = [] { Ask("lobby threads"); };
    return h;
}

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The heap comes first because the steps after it may allocate, and TearDown ends it after
        // the other resources are freed.
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Driver_Type = DRIVER_NONE;
        // Chosen before the pixel tables are built for it.
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Install_Shape_Hooks();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("menu"), 0);
        Screen_Width = 800;
        Screen_Height = 600;
        uitest::Reset_Ui_State();
        Ui_Hooks.popInput = [](InputEvent* e) {
            // An empty queue gives 0 and leaves the caller's record untouched.
            if (pending.empty()) return 0;
            *e = pending.front();
            pending.pop_front();
            return 1;
        };
        savedFatal = System_Error_Msg_Hook;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        // These variables outlive a test, so what the one before recorded or queued has to go.
        asked.clear();
        pending.clear();
        sessionIsOpen = 0;
        versionCurrent = updateServer = updaterStarts = 1;
        connectAnswers.clear();
        Front_Frame_Hooks = Recording_Hooks();
        Net_Setup = NetSetupRecord{};
        Options_Reset();
        Set_Chat_Mode(CHAT_TO_ALLIES);
        // Recipients and mode start away from the values Chat_Reset looks for, -1 and CHAT_TO_ALL.
        // It can then be true only if something has reset them since.
        for (i32& r : Chat_Recipients) r = 4;
        CreateGameInfoManager();
        GameLoopState = LOOP_NEW_GAME;
        NextPanelId = NO_PANEL;
        NextPanelArgument = 0;
        PanelManager = PanelManagerState{};
        ASSERT_EQ(Init_Menu_Resources(), 1);
    }
    void TearDown() override {
        // The board closes while its images, the pack and the heap still exist; the steps below
        // take those away in that order.
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = _subPanel = nullptr;
        Free_Menu_Images();
        Close_Pack("menu");
        DeleteGameInfoManager();
        Front_Frame_Hooks = FrontFrameHooks{};
        Ui_Hooks = UiHooks{};
        System_Error_Msg_Hook = savedFatal;
        Palette_Free_All();
        Shape_Class_Hooks = {};
        End_Mem();
        Screen_Width = Screen_Height = 0;
    }

    // Runs the board's input until the queue is empty.
    static void Run_Input() {
        while (!pending.empty()) Menu_Input_Callback();
    }
    static void Key(i16 scanCode) {
        InputEvent e;
        e.kind = IK_KEY;
        e.key = scanCode;
        pending.push_back(e);
        Run_Input();
    }
    static void Click(const Control* c) {
        // The middle of the control in whole pixels: edges at 10 and 21 give 15. The move comes
        // before the button so that the pointer is already over the control when it goes down.
        const i32 x = (c->Left() + c->Right()) / 2, y = (c->Top() + c->Bottom()) / 2;
        pending.push_back(uitest::Event(IK_MOUSE_MOVE, x, y));
        pending.push_back(uitest::Event(IK_LEFT_DOWN, x, y));
        pending.push_back(uitest::Event(IK_LEFT_UP, x, y));
        Run_Input();
    }
    static bool Chat_Reset() {
        for (i32 r : Chat_Recipients)
            if (r != -1) return false;
        return Get_Chat_Mode() == CHAT_TO_ALL;
    }

    // A member is built before SetUp and destroyed after TearDown, so the directory outlasts the
    // open pack.
    TempDir dir{true};
    void (*savedFatal)(i32) = nullptr;
};

}  // namespace frametest
