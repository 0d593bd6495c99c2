/*
 * Holds the display globals shared by the window code, the drivers and the game, together with the
 * fixed table of video modes. Other code writes most of these variables directly; the functions
 * here only read them and the table.
 */
#include "engine/display/display_state.h"

DriverTable Driver_Table;

i32 Screen_Width = 0;
i32 Screen_Height = 0;
i32 Page_Count = 0;
u8** Page_Table = nullptr;
i32 Page_Pitch = 0;
i32 Screen_Format = 0;
HWND Main_Window = nullptr;
VideoMode Current_Mode = 0;
RECT Window_Rect = {0, 0, 0, 0};
char Display_Error_Text[104] = {};
DriverModeList Driver_Mode_Lists[3] = {};

i32 Driver_Type = DRIVER_NONE;
i32 Hardware_3D = 0;
i32 Paletted_Textures_Available = 1;
i32 Palettes_Have_Alpha = 1;

namespace {
struct ModeInfo {
    i32 width;
    i32 height;
    i32 bits;
    i32 fullScreen;
};

// Mode n stands at index n - 1, and adding 6 to a full-screen mode gives its windowed twin: modes
// 5 and 11 are both 800 x 600 at 16 bits.
constexpr ModeInfo kModes[12] = {
    {640, 480, 8, 1},  {640, 480, 16, 1}, {640, 480, 24, 1}, {800, 600, 8, 1},
    {800, 600, 16, 1}, {800, 600, 24, 1}, {640, 480, 8, 0},  {640, 480, 16, 0},
    {640, 480, 24, 0}, {800, 600, 8, 0},  {800, 600, 16, 0}, {800, 600, 24, 0},
};
}  // namespace

i32 Get_Mode_Info(VideoMode mode, i32* width, i32* height, i32* bits, i32* fullScreen) {
    if (mode < 1 || mode > 12) return 0;
    const ModeInfo& m = kModes[mode - 1];
    *width = m.width;
    *height = m.height;
    *bits = m.bits;
    *fullScreen = m.fullScreen;
    return 1;
}

VideoMode Get_Video_Mode() {
    return Current_Mode;
}

HWND Get_Main_Window() {
    return Main_Window;
}

i32 Get_Driver_Type() {
    return Driver_Type;
}

// The software driver gives 0, although it has its own mode list.
i32 Is_3D_Driver() {
    return Driver_Type == DRIVER_GLIDE || Driver_Type == DRIVER_DIRECT3D;
}

i32 Is_Mode_Supported(i32 driver, VideoMode mode, i32 strict) {
    if (driver < DRIVER_GLIDE || driver > DRIVER_SOFTWARE) return 0;
    const DriverModeList& list = Driver_Mode_Lists[driver - 1];
    if (!list.available) return 0;
    // The second test keeps the search inside the ten slots, whatever count says.
    for (i32 i = 0; i < list.count && i < 10; ++i)
        if (list.modes[i] == mode) return 1;
    return driver == DRIVER_GLIDE && !strict && mode == 5 ? 1 : 0;
}
