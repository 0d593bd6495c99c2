// The wait box over the open screen and the wait screen's blink thread:
// starting, stopping (twice, and while the caller holds the panel lock),
// toggling beside the main thread's menu updates, and its share of a core.
#include <pthread.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/clock.h"
#include "platform/sync.h"
#include "tests/screens/title_fixture.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_screen.h"
#include "ui/pictures/picture.h"

using namespace titletest;

namespace {

constexpr u16 BOARD_565 = 0x4208;

class WaitBox : public TitleDisplay {
  protected:
    void SetUp() override {
        TitleDisplay::SetUp();
        Write_Plain_Image("MJEPOP.HMX", 332, 108, POPUP_WORD);
        for (u32& c : colours) c = BOARD_565;
        ControlDesc root = Plain_Desc(1, CT_CONTAINER, PT_COLOR, 0, 0, TITLE_W, TITLE_H);
        root.colours = colours;
        board.reset(root.CreateControl(0));
        _mainPanel = board.get();
        for (i32 page = 0; page < 2; ++page) {
            board->Invalidate();
            Update_Menu_Screen();
        }
    }
    void TearDown() override {
        _mainPanel = nullptr;
        board.reset();
        Platform_Clock_Release();
        TitleDisplay::TearDown();
    }
    // The board with the wait box's popup over it and its bar's first
    // segments.
    RefPage Box_Reference(i32 segments) const {
        RefPage p(BOARD_565);
        p.Fill(234, 246, 332, 108, popupShown);
        Add_Segments(p, segments, 309, 306, 210, 28);
        return p;
    }
    // One update of the open board as a loop pass makes it, under the lock.
    void Update_Board() {
        EnterCriticalSection(&Screen_Lock);
        board->Invalidate();
        Update_Menu_Screen();
        LeaveCriticalSection(&Screen_Lock);
    }

    u32 colours[COLOR_COUNT] = {};
    std::unique_ptr<Control> board;
};

TEST_F(WaitBox, ShowsOverTheOpenScreenAndPutsItsBoardBack) {
    ASSERT_EQ(Draw_Wait_Box(nullptr), 1);
    EXPECT_TRUE(Shows(0, Box_Reference(0)));
    EXPECT_TRUE(Shows(1, Box_Reference(0)));
    EXPECT_EQ(_mainPanel, board.get());
    EXPECT_EQ(Progress_Bar.enabled, 1);
    EXPECT_EQ(Progress_Bar.x, 309);
    EXPECT_EQ(Progress_Bar.y, 306);
    EXPECT_EQ(Progress_Bar.width, 210);
    EXPECT_EQ(Progress_Bar.height, 28);
    // The box is gone from the board: the next update shows the board alone.
    Update_Board();
    EXPECT_TRUE(Shows(0, RefPage(BOARD_565)));
}

TEST_F(WaitBox, WithoutItsImageTheBoxFailsAndDrawsNothing) {
    std::remove("MJEPOP.HMX");
    EXPECT_EQ(Draw_Wait_Box("JOINING"), 0);
    EXPECT_TRUE(Shows(0, RefPage(BOARD_565)));
    EXPECT_EQ(Progress_Bar.enabled, 0);
    EXPECT_EQ(_mainPanel, board.get());
}

TEST_F(WaitBox, StoppingTwiceOrNeverStartedReturnsZero) {
    WaitScreen idle;
    EXPECT_EQ(idle.Stop(), 0) << "idle";
    WaitScreen screen;
    ASSERT_EQ(screen.Start(nullptr), 1);
    EXPECT_EQ(screen.Stop(), 1);
    EXPECT_FALSE(screen.thread.joinable());
    EXPECT_EQ(Progress_Bar.enabled, 0) << "the first stop disables the bar";
    EXPECT_EQ(Progress_Bar.width, 0);
    EXPECT_EQ(screen.Stop(), 0) << "second stop";
    // Started again after a stop, it runs and stops once more.
    ASSERT_EQ(screen.Start("AGAIN"), 1);
    EXPECT_EQ(screen.Start("RESTARTED"), 1) << "a running screen is stopped first";
    EXPECT_EQ(screen.Stop(), 1);
    EXPECT_EQ(screen.Stop(), 0);
}

TEST_F(WaitBox, TheLoadingScreenShowsTheTitleAndItsStopLeavesTheBar) {
    LoadScreen load;
    EXPECT_EQ(load.Show(), 1);
    EXPECT_TRUE(Shows(0, Title_Reference()));
    EXPECT_EQ(load.Stop(), 0);
    EXPECT_EQ(Progress_Bar.enabled, 1);
    EXPECT_EQ(Draw_Progress(100), 1);
}

// The blink thread's CPU time so far, in milliseconds.
double Thread_Cpu_Ms(std::thread& t) {
    clockid_t clock;
    if (pthread_getcpuclockid(t.native_handle(), &clock) != 0) return -1;
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

class WaitScreenThreads : public WaitBox {};

TEST_F(WaitScreenThreads, BlinksWhileTheMainThreadUpdatesTheMenuScreen) {
    Platform_Clock_Drive(5000);
    WaitScreen screen;
    ASSERT_EQ(screen.Start(nullptr), 1);
    // The clock moves a period every few updates; the thread toggles in
    // between, drawing only while the main thread is out of the lock.
    const u32 last = 5000 + 1001 * 5;
    for (i32 pass = 0; pass < 120; ++pass) {
        Update_Board();
        if (pass % 12 == 11) Platform_Clock_Advance(1001);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(timeGetTime(), 5000 + 1001 * 10);
    EXPECT_EQ(screen.Stop(), 1);
    EXPECT_GE(screen.lastToggle, last) << "the thread toggled as the clock moved";
    EXPECT_LE(screen.lastToggle, timeGetTime());
}

TEST_F(WaitScreenThreads, StopsWhileTheCallerHoldsThePanelLock) {
    Platform_Clock_Drive(5000);
    EnterCriticalSection(&Screen_Lock);
    WaitScreen screen;
    ASSERT_EQ(screen.Start("HOSTING"), 1);
    for (i32 i = 0; i < 5; ++i) {
        Platform_Clock_Advance(1001);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(screen.Stop(), 1);
    LeaveCriticalSection(&Screen_Lock);
    // Held out of the lock, the thread never drew a segment.
    EXPECT_TRUE(Shows(0, Box_Reference(0)));
    EXPECT_EQ(screen.lastToggle, 0u);
}

TEST_F(WaitScreenThreads, TakesASmallShareOfACore) {
    WaitScreen screen;
    ASSERT_EQ(screen.Start(nullptr), 1);
    const double before = Thread_Cpu_Ms(screen.thread);
    ASSERT_GE(before, 0);
    constexpr i32 WAIT_MS = 1500;
    std::this_thread::sleep_for(std::chrono::milliseconds(WAIT_MS));
    const double used = Thread_Cpu_Ms(screen.thread) - before;
    EXPECT_EQ(screen.Stop(), 1);
    // A thread that spun on the clock would use the whole wait.
    EXPECT_LT(used, WAIT_MS / 10.0);
}

}  // namespace
