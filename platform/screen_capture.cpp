/*
 * Copies the shown part of the primary surface into a picture of 8-bit RGB triples. The area is
 * the whole surface in full screen, else the window's client area cut to the surface. The surface
 * stays locked while its pixels are read, through the palette at 8 bits and through the colour
 * masks otherwise.
 */
#include "platform/screen_capture.h"

#include <algorithm>
#include <bit>

#include "platform/ddraw.h"
#include "platform/window_record.h"

namespace {
// One colour component of a pixel format, measured once per capture: the
// capture runs for every shown frame.
struct ComponentLayout {
    explicit ComponentLayout(DWORD m)
        : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::min(std::popcount(m), 8)) {}
    u8 operator()(u32 pixel) const {
        if (!mask) return 0;
        // Moves the component to the top of the byte and fills the gap with its own upper bits, so
        // full stays full: under mask 0xF800, 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
        u32 v = ((pixel & mask) >> shift) << (8 - bits);
        return static_cast<u8>(v | (v >> bits));
    }
    DWORD mask;
    int shift;
    int bits;
};
}  // namespace

bool Platform_Screen_Capture(ScreenPicture* picture) {
    IDirectDrawSurface4* screen = Platform_DD_Primary();
    if (!screen || !picture) return false;
    RECT area{0, 0, screen->Width(), screen->Height()};
    HWND window = Platform_DD_Window();
    if (!Platform_DD_Full_Screen() && IsWindow(window)) {
        // Right and bottom are clamped against the left and top just found, so a window off the
        // surface gives a size of 0, not a negative one.
        area.left = std::clamp(window->client.left, 0, screen->Width());
        area.top = std::clamp(window->client.top, 0, screen->Height());
        area.right = std::clamp(window->client.right, area.left, screen->Width());
        area.bottom = std::clamp(window->client.bottom, area.top, screen->Height());
    }
    DDSURFACEDESC2 desc{};
    if (FAILED(screen->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return false;
    const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
    const ComponentLayout red(f.dwRBitMask), green(f.dwGBitMask), blue(f.dwBBitMask);
    int bytes = static_cast<int>(f.dwRGBBitCount) / 8;
    PALETTEENTRY palette[256] = {};
    // Without a palette the entries stay zero and the picture is black.
    if (bytes == 1 && screen->Palette()) screen->Palette()->GetEntries(0, 0, 256, palette);
    picture->width = area.right - area.left;
    picture->height = area.bottom - area.top;
    picture->rgb.assign(static_cast<size_t>(picture->width) * picture->height * 3, 0);
    u8* out = picture->rgb.data();
    for (int y = area.top; y < area.bottom; ++y) {
        // Rows are lPitch bytes apart, which may exceed the bytes of the pixels.
        const u8* row =
            static_cast<const u8*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
        for (int x = area.left; x < area.right; ++x) {
            const u8* p = row + static_cast<size_t>(x) * bytes;
            u32 v = 0;
            for (int b = 0; b < bytes; ++b) v |= static_cast<u32>(p[b]) << (8 * b);
            if (bytes == 1) {
                *out++ = palette[v].peRed;
                *out++ = palette[v].peGreen;
                *out++ = palette[v].peBlue;
            } else {
                *out++ = red(v);
                *out++ = green(v);
                *out++ = blue(v);
            }
        }
    }
    screen->Unlock(nullptr);
    return true;
}
