/*
 * Brings the display up and down and changes its video mode. Create_Display makes the window,
 * binds a renderer to it, allocates the page table and only then applies the mode, as each step
 * relies on the ones before. From there on the work goes through the entries of Driver_Table,
 * which the bound driver supplies. Set_Video_Mode releases the old mode, waits while messages are
 * handled and applies the new one with the same page count.
 */
#include "engine/display/display_core.h"

#include <cstdio>
#include <cstring>

#include "engine/display/dd_pages.h"
#include "engine/display/driver_table.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "platform/clock.h"
#include "platform/message.h"

namespace {
constexpr u32 kModeSettleMs = 2000;
constexpr u32 kPumpPauseMs = 10;
// There is no sizing border, so the user cannot change the client size.
constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Removes, translates and dispatches every waiting message; whether any was.
bool Pump_Messages() {
    bool any = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        any = true;
    }
    return any;
}
}  // namespace

// Returns null without an application record, or when the class cannot be registered.
HWND Create_Main_Window(i32 width, i32 height, i32 fullScreen, ApplicationRecord* application,
                        WindowClassRecord* windowClass) {
    if (!application) return nullptr;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = application->windowProc;
    wc.hInstance = application->instance;
    wc.hIcon = application->icon;
    if (windowClass) {
        wc.hCursor = windowClass->cursor;
        wc.hbrBackground = windowClass->background;
        wc.lpszMenuName = windowClass->menuName;
        wc.lpszClassName = windowClass->className;
    } else {
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = DEFAULT_WINDOW_CLASS;
    }
    if (!RegisterClassA(&wc)) return nullptr;
    if (fullScreen)
        return CreateWindowExA(0, wc.lpszClassName, application->title, WS_POPUP, 0, 0, width,
                               height, nullptr, nullptr, application->instance, nullptr);
    // The client area must be exactly width by height, so the frame is added around it. With a
    // 3-pixel border and a 19-pixel caption, 640 x 480 becomes (-3, -22, 643, 483), a 646 x 505
    // window. The negative corner is moved to 0.
    RECT outer{0, 0, width, height};
    AdjustWindowRect(&outer, kWindowedStyle, wc.lpszMenuName != nullptr);
    return CreateWindowExA(0, wc.lpszClassName, application->title, kWindowedStyle,
                           outer.left >= 0 ? outer.left : 0, outer.top >= 0 ? outer.top : 0,
                           outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                           application->instance, nullptr);
}

HWND Create_Display(DisplayParams params) {
    // Only the low 16 bits count: 0x10002 asks for 2 pages.
    const i32 pages = params.pageCount & 0xFFFF;
    if (pages == 0 || Main_Window) return nullptr;
    i32 width = 0, height = 0, bits = 0, fullScreen = 0;
    if (!Get_Mode_Info(params.mode, &width, &height, &bits, &fullScreen)) return nullptr;
    Main_Window =
        Create_Main_Window(width, height, fullScreen, params.application, params.windowClass);
    if (!Main_Window) return nullptr;
    ShowWindow(Main_Window, SW_SHOWNORMAL);
    UpdateWindow(Main_Window);
    if (fullScreen) {
        Window_Rect = RECT{0, 0, width, height};
    } else {
        // Window_Rect holds the client area in screen coordinates, without caption and frame.
        RECT client{};
        GetClientRect(Main_Window, &client);
        POINT topLeft{client.left, client.top};
        POINT bottomRight{client.right, client.bottom};
        ClientToScreen(Main_Window, &topLeft);
        ClientToScreen(Main_Window, &bottomRight);
        Window_Rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    if (!Start_Renderer(Main_Window, params.use3D, fullScreen)) return nullptr;
    Screen_Width = width;
    Screen_Height = height;
    Page_Count = pages;
    const u32 tableBytes = static_cast<u32>(Page_Count) * sizeof(u8*);
    Page_Table = static_cast<u8**>(New_Mem(tableBytes));
    if (!Page_Table) return nullptr;
    // A null entry means the page is not locked; DD_Lock_Page takes anything else for a double
    // lock.
    std::memset(Page_Table, 0, tableBytes);
    if (!Apply_Video_Mode(params.mode, params.pageCount)) return nullptr;
    if (!Select_Mono_Expanders(bits)) return nullptr;
    return Main_Window;
}

// The renderer stops first, while the page table its driver may use still exists.
void Destroy_Display() {
    Stop_Renderer();
    if (Page_Table) Free_Mem(Page_Table);
    Page_Table = nullptr;
    Page_Count = 0;
    Screen_Height = 0;
    Screen_Width = 0;
}

i32 Start_Renderer(HWND window, i32 use3D, i32 fullScreen) {
    // Results of an earlier detection must not pass for those of the new renderer.
    std::memset(Driver_Mode_Lists, 0, sizeof Driver_Mode_Lists);
    if (!use3D) return Bind_Driver_2D(window, fullScreen);
    i32 driver = Select_Renderer(Driver_Mode_Lists);
    if (driver == DRIVER_NONE) return 0;
    return Bind_Renderer(driver, window, fullScreen);
}

// Palettes are freed while the driver's entries are still in place. Safe to call with no driver
// bound, as the shutdown entry is then null.
i32 Stop_Renderer() {
    Palette_Free_All();
    if (Driver_Table.Drv_Shutdown) Driver_Table.Drv_Shutdown();
    if (Driver_Type != DRIVER_NONE) Reset_Renderer_State();
    return 1;
}

// Page_Table is not resized here, so pageCount must not exceed the count the table was allocated
// for. An unknown mode changes nothing but the error text.
i32 Apply_Video_Mode(VideoMode mode, i32 pageCount) {
    i32 width = 0, height = 0, bits = 0, fullScreen = 0;
    if (!Get_Mode_Info(mode, &width, &height, &bits, &fullScreen)) {
        std::snprintf(Display_Error_Text, sizeof Display_Error_Text,
                      "Get_Mode_Info error, %d, %d, %d, %d", mode, width, height, bits);
        return 0;
    }
    // Set before the driver is called, so that its entry already sees the new size; a failure sets
    // them back to zero.
    Screen_Width = width;
    Screen_Height = height;
    Page_Count = pageCount & 0xFFFF;
    if (!Driver_Table.Drv_Set_Mode || !Driver_Table.Drv_Set_Mode(mode, Page_Count)) {
        Screen_Width = 0;
        Screen_Height = 0;
        Page_Count = 0;
        return 0;
    }
    Current_Mode = mode;
    // Comes after the driver's call because DD_Create_Pages sets Screen_Format while the mode is
    // being set.
    Build_Pixel_Tables();
    return 1;
}

i32 Release_Video_Mode() {
    if (Driver_Table.Drv_Release_Mode) Driver_Table.Drv_Release_Mode();
    // With no current mode, Set_Video_Mode will not skip a request for the mode just released.
    Current_Mode = 0;
    return 1;
}

i32 Set_Video_Mode(VideoMode mode) {
    if (mode == Current_Mode) return 1;
    // Taken before the release, so the new mode gets the old count whatever the driver's release
    // entry does.
    const i32 pages = Page_Count;
    Release_Video_Mode();
    const u32 released = timeGetTime();
    // The unsigned difference stays right when the timer wraps: from 0xFFFFFF00 to 0x6D0 is 2000
    // ms.
    while (timeGetTime() - released < kModeSettleMs) {
        if (!Pump_Messages()) Sleep(kPumpPauseMs);
    }
    if (!Apply_Video_Mode(mode, pages)) return 0;
    Pump_Messages();
    return 1;
}
