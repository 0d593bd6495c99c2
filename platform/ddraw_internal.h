// State shared by the parts of the DirectDraw stand-in.
#pragma once

#include <vector>

#include "platform/ddraw.h"

// The largest width or height of a surface.
constexpr DWORD kLargestSide = 8192;

struct DDDisplay {
    DDLayout layout = DDLayout::RGB565;
    int width = 0;  // 0: the desktop's size and depth
    int height = 0;
    int bits = 0;
    HWND window = nullptr;
    bool fullScreen = false;
    bool cooperative = false;
    bool failRestore = false;
    bool failCreate = false;
    i64 videoLimit = -1;
    i64 videoUsed = 0;
    std::vector<IDirectDrawSurface4*> live;
    IDirectDrawSurface4* primary = nullptr;
};

DDDisplay& DD_Display();
// The display's pixel format at a depth (the hardware layout at 16 bits).
DDPIXELFORMAT DD_Format_For_Bits(int bits);
// Width, height and depth of the display mode in force.
void DD_Current_Mode(int* width, int* height, int* bits);
