// The game's recorder and replay at their seams: the clock, the keyboard,
// the command ring, the window's messages, the screens and the tick digests. A recording keeps
// runs of equal answers; a replay gives the recorded answers whatever the
// live ones are, names the first screen that differs and what it takes
// past the record's end, and counts what the run left untaken.
#include "sim/play_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/command/command_queue.h"
#include "core/shell/shell_hooks.h"
#include "engine/input/keyboard_api.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/window.h"
#include "sim/sim_state_hash.h"
#include "ui/panel/panel_manager.h"

namespace {

// Keyboard scan codes.
constexpr i32 SCAN_ESCAPE = 1;
constexpr i32 SCAN_ENTER = 28;

std::vector<std::string> differences;

i32 Start_Screen(i32 id) {
    PanelManager.currentId = id;
    return 1;
}

class PlaySeams : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Shell_Hooks;
        Shell_Hooks.PanelManagerStartPanel = Start_Screen;
        Shell_Hooks.Battle_Tick_Done = nullptr;
        Play_Replay_Differs = [](const std::string& what) { differences.push_back(what); };
        differences.clear();
        gCommandQueue.Reset(0);
        gCommandQueue.Open();
    }
    void TearDown() override {
        Play_Record_Stop();
        Play_Replay_Differs = nullptr;
        Platform_Clock_Release();
        gCommandQueue.Reset(0);
        Shell_Hooks = saved;
    }
    // A short run: what it took, in order of taking.
    struct Took {
        std::vector<u32> clock;
        std::vector<i32> popped;  // command codes, 0 for none
        i32 held = -1;
    };
    Took Run(u32 clockStart, i32 screen) {
        Took t;
        Platform_Clock_Drive(clockStart);
        for (int k = 0; k < 3; ++k) t.clock.push_back(timeGetTime());
        Platform_Clock_Advance(5);
        t.clock.push_back(timeGetTime());
        gCommandQueue.PushParam(UC_RECALL_GROUP, 4);
        for (int k = 0; k < 3; ++k) {
            const UserCmd* c = gCommandQueue.Pop();
            t.popped.push_back(c ? c->code : 0);
        }
        Run_Hook(Shell_Hooks.PanelManagerStartPanel, screen);
        Run_Hook(Shell_Hooks.Battle_Tick_Done);
        t.held = Key_Is_Down(SCAN_ESCAPE);
        return t;
    }

    ShellHooks saved;
};

TEST_F(PlaySeams, ARecordedRunReplaysWithItsAnswersWhateverTheLiveOnesAre) {
    Play_Record_Begin(stderr);
    const Took live = Run(1000, 36);
    const InputRecord record = Play_Record_Stop();
    EXPECT_EQ(live.clock, (std::vector<u32>{1000, 1000, 1000, 1005}));
    EXPECT_EQ(live.popped, (std::vector<i32>{UC_RECALL_GROUP, 0, 0}));
    EXPECT_EQ(record.version, PLAY_RECORD_VERSION);

    // Equal answers in a row are one run, kept when it ends.
    std::vector<std::pair<u8, u32>> kinds;
    for (const PlayEvent& e : record.events) kinds.emplace_back(e.kind, e.count);
    const std::vector<std::pair<u8, u32>> want = {
        {PLAY_CLOCK, 3}, {PLAY_POP, 1},      {PLAY_SCREEN, 1}, {PLAY_DIGEST, 1},
        {PLAY_CLOCK, 1}, {PLAY_KEY_DOWN, 1}, {PLAY_POP, 2},
    };
    EXPECT_EQ(kinds, want);
    for (const PlayEvent& e : record.events) {
        if (e.kind == PLAY_SCREEN) EXPECT_EQ(e.screen, 36);
        if (e.kind == PLAY_DIGEST) EXPECT_EQ(e.digest, Hash_Game_State());
        if (e.kind == PLAY_POP && e.popped) EXPECT_EQ(e.command.param, 4);
    }

    // Another clock, nothing pushed: the record's answers all the same.
    Play_Replay_Begin(record, stderr);
    gCommandQueue.Reset(0);
    Platform_Clock_Drive(77);
    Took again;
    for (int k = 0; k < 4; ++k) again.clock.push_back(timeGetTime());
    for (int k = 0; k < 3; ++k) {
        const UserCmd* c = gCommandQueue.Pop();
        again.popped.push_back(c ? c->code : 0);
    }
    Run_Hook(Shell_Hooks.PanelManagerStartPanel, 36);
    Run_Hook(Shell_Hooks.Battle_Tick_Done);
    again.held = Key_Is_Down(SCAN_ESCAPE);
    EXPECT_EQ(again.clock, live.clock);
    EXPECT_EQ(again.popped, live.popped);
    EXPECT_EQ(again.held, 0);
    EXPECT_EQ(Play_Replay_Check_End(stderr), 0);
    EXPECT_TRUE(differences.empty()) << differences.front();
}

TEST_F(PlaySeams, AReplayNamesItsFirstDifferenceAndWhatItLeftOrLacked) {
    Play_Record_Begin(stderr);
    Run(1000, 36);
    const InputRecord record = Play_Record_Stop();

    Play_Replay_Begin(record, stderr);
    Run(1000, 37);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0],
              "screen 37 started where the record has screen 36 (the record's screen number 1)");
    timeGetTime();
    Key_Is_Down(SCAN_ENTER);
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[1], "the run takes a clock reading past the record's end");
    EXPECT_EQ(differences[2], "the run takes a held-key look past the record's end");
    Play_Record_Stop();

    // A run that stops short: the record's screen it did not reach, then
    // what it did not take.
    Play_Replay_Begin(record, stderr);
    EXPECT_EQ(Play_Replay_Check_End(stderr), PLAY_REPLAY_DIFFERS);
    Play_Record_Stop();
    Play_Replay_Begin(record, stderr);
    Run_Hook(Shell_Hooks.PanelManagerStartPanel, 36);
    Run_Hook(Shell_Hooks.Battle_Tick_Done);
    timeGetTime();
    EXPECT_EQ(Play_Replay_Check_End(stderr), PLAY_REPLAY_DIFFERS);
    // Another key looked at than the record's.
    Play_Record_Stop();
    Play_Replay_Begin(record, stderr);
    Key_Is_Down(SCAN_ENTER);
    EXPECT_EQ(differences.back(), "the run asks whether key " + std::to_string(SCAN_ENTER) +
                                      " is held where the record asks about key " +
                                      std::to_string(SCAN_ESCAPE));
}

// The window system posts messages (from its event pump): a windowed run
// takes messages its headless replay never sees posted. The replay gets them
// from the record, addressed to the window asked about, and the posts read no clock
// the replay would lack.
std::vector<std::pair<UINT, WPARAM>> g_handled;

LRESULT Handling_Proc(HWND, UINT message, WPARAM wParam, LPARAM) {
    g_handled.emplace_back(message, wParam);
    return 0;
}

TEST_F(PlaySeams, WindowMessagesPostedFromOutsideReplayFromTheRecord) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Handling_Proc;
    wc.lpszClassName = "torv record test";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, "torv record test", "t", WS_POPUP, 0, 0, 64, 64, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    auto pump = [window] {
        MSG msg{};
        while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        return timeGetTime();
    };
    g_handled.clear();
    Platform_Clock_Drive(500);
    Play_Record_Begin(stderr);
    // Posted on the recording thread, as the window system's pump does.
    PostMessageA(window, WM_SETFOCUS, 0, 0);
    PostMessageA(window, WM_CHAR, 'a', 1);
    const u32 clock = pump();
    const InputRecord record = Play_Record_Stop();
    const auto live = g_handled;
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(clock, 500u);
    // The pump's own reading and one for each look's due timers: the posts
    // read none.
    std::size_t clocks = 0, looks = 0;
    for (const PlayEvent& e : record.events) {
        if (e.kind == PLAY_CLOCK) clocks += e.count;
        if (e.kind == PLAY_MESSAGE) looks += e.count;
    }
    EXPECT_EQ(looks, 3u);
    EXPECT_EQ(clocks, looks + 1) << "a post reads no clock through the seam";

    g_handled.clear();
    Platform_Clock_Drive(9000);
    Play_Replay_Begin(record, stderr);
    EXPECT_EQ(pump(), 500u);
    EXPECT_EQ(g_handled, live);
    EXPECT_EQ(Play_Replay_Check_End(stderr), 0);
    EXPECT_TRUE(differences.empty()) << differences.front();
    Play_Record_Stop();
    DestroyWindow(window);
    Platform_Clear_Messages();
    UnregisterClassA("torv record test", nullptr);
}

}  // namespace
