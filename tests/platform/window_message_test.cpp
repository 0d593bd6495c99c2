/*
 * Checks the platform layer's window calls: class registration, frame geometry, the message queue,
 * waiting and timers. The fixture registers one class whose procedure logs each message in g_seen
 * before passing it to DefWindowProcA, so a test can compare the exact order of delivery. Posted
 * and timer messages stay in the queue until a test peeks or gets them, and a posted one reaches
 * the procedure when it is dispatched, while creating a window or sending a message calls the
 * procedure directly. The clock can be driven by hand, which makes timer periods exact; a test
 * that drives it has to release it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/message.h"
#include "platform/seam.h"
#include "platform/window_record.h"
#include "platform/window_timer.h"

namespace {
std::vector<UINT> g_seen;

LRESULT Recording_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

class Windows : public ::testing::Test {
  protected:
    void SetUp() override {
        g_seen.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Recording_Proc;
        wc.lpszClassName = "torv window test";
        // Registering a name twice returns 0, so this relies on TearDown having freed the name
        // after the previous test.
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    void TearDown() override {
        UnregisterClassA("torv window test", nullptr);
        // Messages a test leaves unread would otherwise turn up in the next test that peeks with a
        // null window.
        Platform_Clear_Messages();
    }
    // The outer size is a 300 x 200 client area plus its frame: 3 + 300 + 3 = 306 across and 25 +
    // 200 + 3 = 228 down.
    HWND Make(DWORD style = WS_CAPTION | WS_SYSMENU) {
        return CreateWindowExA(0, "torv window test", "title", style, 10, 20, 306, 228, nullptr,
                               nullptr, nullptr, nullptr);
    }
};
}  // namespace

TEST_F(Windows, ClassesAreRegisteredOnce) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Recording_Proc;
    wc.lpszClassName = "torv window test";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    // A class without a procedure is refused even though its name is free.
    wc.lpfnWndProc = nullptr;
    wc.lpszClassName = "other";
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "unknown", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(UnregisterClassA("unknown", nullptr), 0);
}

TEST_F(Windows, GeometryOfAFramedWindow) {
    RECT r{0, 0, 300, 200};
    ASSERT_EQ(AdjustWindowRect(&r, WS_CAPTION, 0), 1);
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.top, -25);
    EXPECT_EQ(r.right, 303);
    EXPECT_EQ(r.bottom, 203);
    RECT withMenu{0, 0, 300, 200};
    AdjustWindowRect(&withMenu, WS_CAPTION, 1);
    // The menu bar takes another 20 above the caption: -25 becomes -45.
    EXPECT_EQ(withMenu.top, -45);
    RECT popup{0, 0, 300, 200};
    AdjustWindowRect(&popup, WS_POPUP, 0);
    EXPECT_EQ(popup.top, 0);

    HWND w = Make();
    ASSERT_NE(w, nullptr);
    RECT client{};
    ASSERT_EQ(GetClientRect(w, &client), 1);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    POINT p{0, 0};
    ClientToScreen(w, &p);
    // The client origin is the window's position plus the frame: 10 + 3 = 13 and 20 + 25 = 45.
    EXPECT_EQ(p.x, 13);
    EXPECT_EQ(p.y, 45);
    EXPECT_EQ(g_seen, std::vector<UINT>{WM_CREATE});
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    DestroyWindow(w);
}

TEST_F(Windows, CloseDestroysThroughTheDefaultHandling) {
    HWND w = Make();
    // ShowWindow returns whether the window was visible before the call. It was created without
    // WS_VISIBLE, hence 0 first and 1 after.
    EXPECT_EQ(ShowWindow(w, SW_SHOWNORMAL), 0);
    EXPECT_EQ(ShowWindow(w, SW_MINIMIZE), 1);
    ASSERT_EQ(PostMessageA(w, WM_CLOSE, 0, 0), 1);
    MSG msg;
    ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(msg.hwnd, w);
    // DefWindowProcA answers WM_CLOSE by destroying the window, which sends WM_DESTROY before the
    // dispatch returns, so both are logged by the next line.
    DispatchMessageA(&msg);
    EXPECT_EQ(g_seen, (std::vector<UINT>{WM_CREATE, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(IsWindow(w), 0);
    EXPECT_EQ(PostMessageA(w, WM_USER, 0, 0), 0);  // a destroyed window takes nothing
    EXPECT_EQ(DestroyWindow(w), 0);
    RECT gone{};
    EXPECT_EQ(GetClientRect(w, &gone), 0);
}

TEST_F(Windows, PeekFiltersAndKeeps) {
    HWND a = Make();
    HWND b = Make();
    PostMessageA(a, WM_USER + 1, 1, 0);
    PostMessageA(b, WM_USER + 2, 2, 0);
    PostMessageA(a, WM_TIMER, 3, 0);
    MSG msg;
    // The window filter passes over the earlier message of a, and PM_NOREMOVE leaves this one in
    // the queue, where it is found again last.
    ASSERT_EQ(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_EQ(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE), 1);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE), 0);
    ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.wParam, 1u);  // order of posting
    ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 0);
    // A sent message goes straight to the procedure, so it is logged without any peek or dispatch.
    EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 0);
    EXPECT_EQ(g_seen.back(), WM_USER);
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(WindowMessagesThreads, GetMessageWaitsForAPostFromAnotherThread) {
    // Both posts come from the second thread yet are read by the main one, so the queue is shared
    // between threads.
    std::thread poster([] {
        PostMessageA(nullptr, WM_USER + 7, 7, 0);
        PostQuitMessage(4);
    });
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_USER + 7);
    EXPECT_EQ(DispatchMessageA(&msg), 0);  // no window: nobody to call
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 4u);
    poster.join();
}

// An idle loop's pause is long here: should it not end as it must, the
// test runs into its time limit.
constexpr u32 LONG_IDLE_MS = 10 * 60 * 1000;

TEST(WindowMessagesThreads, AnIdlePauseEndsWithAPostFromAnotherThread) {
    std::thread poster([] { PostMessageA(nullptr, WM_USER + 8, 8, 0); });
    // This holds whichever thread runs first: a post made before the wait starts ends it too. The
    // wait takes nothing from the queue, so the peek below still finds the message.
    Wait_For_Message(LONG_IDLE_MS);
    poster.join();
    MSG msg;
    ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_USER + 8);
    // A message already waiting ends it at once.
    PostMessageA(nullptr, WM_USER + 9, 9, 0);
    Wait_For_Message(LONG_IDLE_MS);
    ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_USER + 9);
}

TEST(WindowMessages, AnIdlePauseTakesNoTimeOnADrivenClockOrInAReplay) {
    // A driven clock moves only when the test moves it: the pause neither
    // waits nor moves it as a Sleep would.
    Platform_Clock_Drive(500);
    Wait_For_Message(LONG_IDLE_MS);
    EXPECT_EQ(timeGetTime(), 500u);
    Platform_Clock_Release();
    // The clock is released before this, so the second wait must return at once because of the
    // seam and not because of a driven clock.
    Platform_Seam_Install([](SeamKind, SeamValue*) {}, true);
    Wait_For_Message(LONG_IDLE_MS);
    Platform_Seam_Install(nullptr, false);
}

TEST_F(Windows, TimersPostTheirMessageEachPeriodOfTheClock) {
    Platform_Clock_Drive(500);
    HWND w = Make();
    // The timer is due at 500 + 10000 = 10500; the clock reads 10499 at the second peek and 10500
    // at the third.
    ASSERT_NE(SetTimer(w, 7, 10000, nullptr), 0u);
    MSG msg{};
    EXPECT_EQ(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE), 0);
    Platform_Clock_Advance(9999);
    EXPECT_EQ(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE), 0);
    Platform_Clock_Advance(1);
    ASSERT_EQ(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE), 1);
    EXPECT_EQ(msg.wParam, 7u);
    // One message a period, however late the look.
    Platform_Clock_Advance(35000);
    // The clock is now at 45500, past the periods ending at 20500, 30500 and 40500, yet a single
    // message waits.
    EXPECT_EQ(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE), 1);
    EXPECT_EQ(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE), 0);
    EXPECT_EQ(KillTimer(w, 7), 1);
    EXPECT_EQ(KillTimer(w, 7), 0);
    Platform_Clock_Advance(20000);
    EXPECT_EQ(PeekMessageA(&msg, w, WM_TIMER, WM_TIMER, PM_REMOVE), 0);
    DestroyWindow(w);
    Platform_Clock_Release();
}
