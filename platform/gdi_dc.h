// Device contexts and single-pixel access, as far as the display layer uses
// them: a DirectDraw surface hands out a device context through which a
// colour is written and read back in the surface's own pixel layout.
#pragma once

#include "platform/types.h"

struct PlatformDC;
using HDC = PlatformDC*;
using COLORREF = u32;  // 0x00BBGGRR

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

constexpr COLORREF RGB(u8 r, u8 g, u8 b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr u8 GetRValue(COLORREF c) {
    return static_cast<u8>(c);
}
constexpr u8 GetGValue(COLORREF c) {
    return static_cast<u8>(c >> 8);
}
constexpr u8 GetBValue(COLORREF c) {
    return static_cast<u8>(c >> 16);
}

// CLR_INVALID outside the surface.
COLORREF GetPixel(HDC dc, int x, int y);
// Writes the nearest colour the surface can hold; returns it, or CLR_INVALID.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
