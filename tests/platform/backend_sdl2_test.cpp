// The sdl2 backend in a real X server (Xvfb): page 0 appears in the window,
// and Alt+F4 on the window arrives as WM_CLOSE. Skipped where the program was
// built without SDL2 or Xvfb, xdotool or ImageMagick's import is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/ddraw.h"
#include "platform/message.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"

namespace {
bool g_closed = false;
LRESULT Close_Noting_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) g_closed = true;
    return DefWindowProcA(window, message, wParam, lParam);
}

// How long the child waits for a state the server and the window reach:
// minutes, so that a loaded machine only makes the test slower.
constexpr int STATE_WAIT_MS = 180000;

void Pump_For(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end && !g_closed) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// In the child: a window with a red and a blue half, a screenshot, Alt+F4.
void Show_And_Close(const std::string& shot) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Close_Noting_Proc;
    wc.lpszClassName = "torv sdl2 test";
    RegisterClassA(&wc);
    if (std::string(Platform_Backend().Name()) != "sdl2") std::_Exit(10);
    HWND window = CreateWindowExA(0, "torv sdl2 test", "torv sdl2 test", WS_CAPTION, 0, 0, 206, 128,
                                  nullptr, nullptr, nullptr, nullptr);
    if (!window) std::_Exit(11);
    ShowWindow(window, SW_SHOWNORMAL);
    IDirectDraw* first = nullptr;
    void* object = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr))) std::_Exit(12);
    first->QueryInterface(IID_IDirectDraw4, &object);
    auto* dd = static_cast<IDirectDraw4*>(object);
    dd->SetCooperativeLevel(window, DDSCL_NORMAL);
    dd->SetDisplayMode(1024, 768, 16, 0, 0);
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface4* screen = nullptr;
    if (FAILED(dd->CreateSurface(&desc, &screen, nullptr))) std::_Exit(13);
    // The client area is (3, 25) .. (203, 125) on the desktop.
    DDBLTFX red{sizeof(DDBLTFX), 0xF800};
    DDBLTFX blue{sizeof(DDBLTFX), 0x001F};
    RECT left{3, 25, 103, 125};
    RECT right{103, 25, 203, 125};
    screen->Blt(&left, nullptr, nullptr, DDBLT_COLORFILL, &red);
    screen->Blt(&right, nullptr, nullptr, DDBLT_COLORFILL, &blue);
    // Screenshots until one shows the window's red half.
    const std::string grab = "import -window root -depth 8 rgb:" + shot;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(STATE_WAIT_MS);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < until) {
        Pump_For(200);
        if (std::system(grab.c_str()) != 0) std::_Exit(14);
        const std::string rgb = Whole_File(shot);
        for (size_t at = 0; !shown && at + 2 < rgb.size(); at += 3)
            shown = rgb.compare(at, 3, "\xFF\x00\x00", 3) == 0;
    }
    std::system(
        "w=$(xdotool search --name 'torv sdl2 test' | head -1) && xdotool windowfocus --sync "
        "\"$w\" && xdotool key --clearmodifiers alt+F4");
    Pump_For(STATE_WAIT_MS);
    std::_Exit(g_closed && !IsWindow(window) ? 0 : 15);
}
}  // namespace

TEST(BackendSdl2, ShowsPageZeroAndClosesOnAltF4) {
    if (!Platform_Has_Sdl2()) GTEST_SKIP() << "built without SDL2";
    if (!Have_Program("Xvfb") || !Have_Program("xdotool") || !Have_Program("import"))
        GTEST_SKIP() << "Xvfb, xdotool or import is missing";
    TempDir dir;
    pid_t server = 0;
    int display = Start_Xvfb(&server, 1024, 768);
    if (display < 0) {
        if (server > 0) ::kill(server, SIGTERM), ::waitpid(server, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }
    const std::string shot = dir.file("shot.rgb");
    ChildResult child = Run_In_Child([&] {
        std::string name = ":";
        name += std::to_string(display);
        setenv("DISPLAY", name.c_str(), 1);
        setenv("TORV_BACKEND", "sdl2", 1);
        Show_And_Close(shot);
    });
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    if (child.status == 10) GTEST_SKIP() << "the backend was chosen before this test";
    ASSERT_TRUE(child.exited);
    ASSERT_EQ(child.status, 0) << child.err;
    std::string rgb = Whole_File(shot);
    ASSERT_EQ(rgb.size(), 1024u * 768u * 3u);
    auto pixel = [&](int x, int y) {
        size_t at = (static_cast<size_t>(y) * 1024 + x) * 3;
        return (static_cast<u8>(rgb[at]) << 16) | (static_cast<u8>(rgb[at + 1]) << 8) |
               static_cast<u8>(rgb[at + 2]);
    };
    // The window shows its client area where SDL placed it; find the red
    // half, then the blue half right of it.
    int found = -1;
    for (int y = 0; y < 768 && found < 0; ++y)
        for (int x = 0; x < 1024; ++x)
            if (pixel(x, y) == 0xFF0000) {
                found = y * 1024 + x;
                break;
            }
    ASSERT_GE(found, 0) << "no red in the screenshot";
    int x0 = found % 1024, y0 = found / 1024;
    EXPECT_EQ(pixel(x0 + 50, y0 + 50), 0xFF0000);
    EXPECT_EQ(pixel(x0 + 150, y0 + 50), 0x0000FF);
    EXPECT_EQ(pixel(x0 + 150, y0 + 99), 0x0000FF);
}
