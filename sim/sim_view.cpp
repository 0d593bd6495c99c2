#include "sim/sim_view.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "control/command/command_queue.h"
#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_state.h"
#include "core/shell/graphics_mode.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "engine/base/rect.h"
#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/files/pack.h"
#include "engine/input/keyboard_api.h"
#include "engine/input/mouse_api.h"
#include "engine/input/mouse_status.h"
#include "engine/text/string_cache.h"
#include "engine/textures/texture.h"
#include "platform/message.h"
#include "world/map/map.h"
#include "world/map/map_draw_view.h"
#include "world/map/map_scroll.h"

namespace {

bool g_window = false;
bool g_open = false;
bool g_closed = false;
std::chrono::steady_clock::time_point g_nextFrame;

LRESULT View_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            if (Mouse_Device) Mouse_Device->Deactivate();
            g_closed = true;
            PostQuitMessage(0);
            return 0;
        case WM_SETFOCUS:
            if (Driver_Table.Drv_Restore && Screen_Width) Driver_Table.Drv_Restore();
            if (Mouse_Device) Mouse_Device->Activate();
            if (Keyboard_Device) Keyboard_Device->Activate();
            AddRefreshRect(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1));
            return 0;
        case WM_KILLFOCUS:
            if (Mouse_Device) Mouse_Device->Deactivate();
            if (Keyboard_Device) Keyboard_Device->Deactivate();
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

ApplicationRecord g_app{View_Proc, nullptr, nullptr, GAME_WINDOW_TITLE};

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            g_closed = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// What the view does each frame beside the battle executor: the picked
// object follows the executor's map point (the pointer's, without a game
// mouse), a pointer resting at a screen
// edge keeps the scroll going, and the scroll steps. The arrow keys reach
// the scroll through their bindings; without them the view reads the keys.
void Battle_Input() {
    Map* m = CurrentMap;
    if (!m) return;
    if (Shell_Hooks.InitGameMouse) {
        m->mouseMapPosition = MapPointX == MAP_POINT_NONE ? static_cast<u32>(MOUSE_OFF_MAP)
                                                          : Pack_Point(MapPointX, MapPointY);
    } else {
        const i32 x = MouseStatus.x;
        const i32 y = MouseStatus.y;
        m->mouseMapPosition = x <= ViewRight && y <= ViewBottom
                                  ? Pack_Point(x + m->viewLeft, y + m->viewTop)
                                  : static_cast<u32>(MOUSE_OFF_MAP);
    }
    if (!Shell_Hooks.RegisterKeyBindings)
        for (i32 key : {SCAN_UP, SCAN_DOWN, SCAN_LEFT, SCAN_RIGHT})
            if (Key_Is_Down(key)) Map_Scroll.keyScroll = 1;
    m->CheckScrollStart();
    if (m->ProcessScroll()) ++TicksSinceDraw;
}

}  // namespace

bool Sim_View_Open(bool window, std::FILE* err) {
    g_window = window;
    // Pictures are made without a window, whatever display is there.
    if (!window) setenv("TORV_BACKEND", "headless", 1);
    const i32 use3D = Select_Renderer(Driver_Mode_Lists) != DRIVER_NONE ? 1 : 0;
    Game_Window = Create_Display(DisplayParams{SIM_VIEW_MODE, &g_app, nullptr, 2, use3D});
    if (!Game_Window) {
        std::fprintf(err, "torv-sim: Video Initialize Error %s\n", Display_Error_Text);
        return false;
    }
    g_open = true;
    // The battle's mode, which places the panel, and its screen layout.
    Game_Graphics_Mode = SIM_VIEW_MODE;
    Set_Screen_Layout(SIM_VIEW_MODE);
    Game_3D_Active = Is_3D_Driver();
    Game_Paletted_Textures = Paletted_Textures_Available;
    if (window) {
        Keyboard_Init(nullptr, Game_Window);
        Run_Hook(Shell_Hooks.RegisterKeyBindings);
    }
    // The game mouse makes the mouse, with its cursors from the cursor pack,
    // as the game's start-up does; without one the view has a plain mouse.
    if (Shell_Hooks.InitGameMouse) {
        if (!Open_Pack("cursor") || !Run_Hook(Shell_Hooks.InitGameMouse)) {
            std::fprintf(err, "torv-sim: Can't Initialize GameMouse\n");
            Close_Pack("cursor");
            return false;
        }
        Close_Pack("cursor");
    } else if (window) {
        Mouse_Init(nullptr, Game_Window, 0, 0, Screen_Width - 1, Screen_Height - 1);
    }
    // The window may have had the focus before the devices were there.
    if (window && Mouse_Device) Mouse_Device->Activate();
    if (window && Keyboard_Device) Keyboard_Device->Activate();
    Load_Game_Fonts();
    ResetRefreshRegions();
    Pump();
    return true;
}

void Sim_View_Start() {
    SetScreenLimits();
    AddRefreshRect(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1));
    RepaintFrame();
    g_nextFrame = std::chrono::steady_clock::now();
}

void Sim_View_Step() {
    Battle_Input();
    ++TicksSinceDraw;
    RepaintFrame();
}

bool Sim_View_Frame() {
    Pump();
    if (g_closed) return false;
    Sim_View_Step();
    // The battle runs on the driven clock; the window keeps real time.
    g_nextFrame += std::chrono::milliseconds(SIM_VIEW_TICK_MS);
    std::this_thread::sleep_until(g_nextFrame);
    return !g_closed;
}

bool Sim_View_Picture(ScreenPicture* out) {
    AddRefreshRect(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1));
    RepaintFrame();
    return Platform_Screen_Capture(out);
}

bool Sim_View_Write_Png(const std::string& path, std::FILE* err) {
    ScreenPicture picture;
    if (!Sim_View_Picture(&picture) || !Platform_Write_Png(path, picture)) {
        std::fprintf(err, "torv-sim: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

void Sim_View_Close() {
    if (!g_open) return;
    g_open = false;
    Free_Game_Fonts();
    if (Shell_Hooks.CloseGameMouse) {
        Run_Hook(Shell_Hooks.StopGameMouseTask);
        Run_Hook(Shell_Hooks.CloseGameMouse);
    } else if (g_window) {
        Mouse_Shutdown();
    }
    if (g_window) Keyboard_Shutdown();
    String_Cache_Free();
    Texture_Flush_Driver();
    Destroy_Display();
    if (IsWindow(Game_Window)) PostMessageA(Game_Window, WM_CLOSE, 0, 0);
    Pump();
    Game_Window = nullptr;
}
