// The life of the display: the main window, the renderer, the page table and
// the video mode, from Create_Display at start-up to Destroy_Display.
#pragma once

#include "engine/display/display_state.h"

// What the caller gives for the main window.
struct ApplicationRecord {
    WNDPROC windowProc;
    HINSTANCE instance;
    HICON icon;
    const char* title;
};

// Optional window-class settings (without them: the arrow cursor, no brush,
// no menu, the engine's own class name).
struct WindowClassRecord {
    HCURSOR cursor;
    HBRUSH background;
    const char* menuName;
    const char* className;
};

struct DisplayParams {
    VideoMode mode;
    ApplicationRecord* application;
    WindowClassRecord* windowClass;
    i32 pageCount;  // only the low 16 bits count
    i32 use3D;
};

// The class name of the main window when the caller names none.
inline constexpr const char* DEFAULT_WINDOW_CLASS = "Halvern Interative";

HWND Create_Main_Window(i32 width, i32 height, i32 fullScreen, ApplicationRecord* application,
                        WindowClassRecord* windowClass);
HWND Create_Display(DisplayParams params);
void Destroy_Display();
i32 Start_Renderer(HWND window, i32 use3D, i32 fullScreen);
i32 Stop_Renderer();
i32 Apply_Video_Mode(VideoMode mode, i32 pageCount);
i32 Release_Video_Mode();
// Changes to another mode, letting the window messages of 2000 ms pass
// between the release of the old mode and the setting of the new one.
i32 Set_Video_Mode(VideoMode mode);
