/*
 * Switches the video mode and keeps the battle layout size in step with the chosen game mode.
 * Change_Graphics_Mode does the real switch, while Set_Game_Graphics_Mode records a choice and its
 * layout without touching the display. A mode that cannot be set ends in Mode_Failed, which does
 * not return.
 */
#include "core/shell/graphics_mode.h"

#include <cstdio>

#include "core/shell/fatal_error.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/display/display_core.h"
#include "engine/display/display_state.h"
#include "engine/input/mouse_api.h"
#include "engine/textures/texture.h"
#include "platform/message.h"

i32 Game_Graphics_Mode = DEFAULT_GAME_MODE;
i32 Layout_Width = 640;
i32 Layout_Height = 480;

namespace {
[[noreturn]] void Mode_Failed(i32 mode) {
    i32 w = 0, h = 0, bits = 0, full = 0;
    char text[64];
    if (Get_Mode_Info(mode, &w, &h, &bits, &full))
        std::snprintf(text, sizeof text, "Change Graphics Mode ( %d x %d ) Error\n", w, h);
    else
        std::snprintf(text, sizeof text, "Change_Graphics_Mode Error( %d )\n", mode);
    char report[256];
    std::snprintf(report, sizeof report, "Renderer : %d, pal : %d, CurMode : %d, %s", Driver_Type,
                  Paletted_Textures_Available, Current_Mode, Display_Error_Text);
    if (Fatal_Report_Hooks.sendErrorReport) Fatal_Report_Hooks.sendErrorReport(554232, report);
    Report_System_Error(34726, "%s", text);
}
}  // namespace

void Dispatch_Pending_Messages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

i32 Change_Graphics_Mode(i32 mode) {
    if (Get_Video_Mode() != mode) {
        // Textures and the mouse buffer are let go before the switch; the buffer is allocated
        // again once the new mode stands.
        Texture_Flush_Driver();
        Run_Hook(Shell_Hooks.FreeMouseBuffer);
        if (!Set_Video_Mode(mode)) Mode_Failed(mode);
        u16 saved;
        Force_FPU_Single_Precision(&saved);
        Run_Hook(Shell_Hooks.AllocMouseBuffer);
        Run_Hook(Shell_Hooks.ResetRefreshRegions);
        Run_Hook(Shell_Hooks.Mark_Whole_Screen);
        // The limits are inclusive and use the new size: 800 x 600 gives 0 to 799 and 0 to 599.
        Mouse_Set_Range(0, 0, Screen_Width - 1, Screen_Height - 1);
    }
    Dispatch_Pending_Messages();
    return 1;
}

void Set_Screen_Layout(i32 mode) {
    // Any mode other than 5 gets the 640 x 480 layout.
    Layout_Width = mode == 5 ? 800 : 640;
    Layout_Height = mode == 5 ? 600 : 480;
    Run_Hook(Shell_Hooks.Screen_Layout_Changed, mode);
}

i32 Set_Game_Graphics_Mode(i32 mode) {
    if (mode == Game_Graphics_Mode) return 1;
    // A refused mode leaves the earlier choice and layout as they were.
    if (!Is_Mode_Supported(Driver_Type, mode, 0)) return 0;
    Game_Graphics_Mode = mode;
    Set_Screen_Layout(mode);
    return 1;
}
