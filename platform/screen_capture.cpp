#include "platform/screen_capture.h"

#include <algorithm>
#include <bit>

#include "platform/ddraw.h"
#include "platform/window_record.h"

namespace {
u8 Component(u32 pixel, DWORD mask) {
    if (!mask) return 0;
    int bits = std::min(std::popcount(mask), 8);
    u32 v = ((pixel & mask) >> std::countr_zero(mask)) << (8 - bits);
    return static_cast<u8>(v | (v >> bits));
}
}  // namespace

bool Platform_Screen_Capture(ScreenPicture* picture) {
    IDirectDrawSurface4* screen = Platform_DD_Primary();
    if (!screen || !picture) return false;
    RECT area{0, 0, screen->Width(), screen->Height()};
    HWND window = Platform_DD_Window();
    if (!Platform_DD_Full_Screen() && IsWindow(window)) {
        area.left = std::clamp(window->client.left, 0, screen->Width());
        area.top = std::clamp(window->client.top, 0, screen->Height());
        area.right = std::clamp(window->client.right, area.left, screen->Width());
        area.bottom = std::clamp(window->client.bottom, area.top, screen->Height());
    }
    DDSURFACEDESC2 desc{};
    if (FAILED(screen->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return false;
    const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
    int bytes = static_cast<int>(f.dwRGBBitCount) / 8;
    PALETTEENTRY palette[256] = {};
    if (bytes == 1 && screen->Palette()) screen->Palette()->GetEntries(0, 0, 256, palette);
    picture->width = area.right - area.left;
    picture->height = area.bottom - area.top;
    picture->rgb.assign(static_cast<size_t>(picture->width) * picture->height * 3, 0);
    u8* out = picture->rgb.data();
    for (int y = area.top; y < area.bottom; ++y) {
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
                *out++ = Component(v, f.dwRBitMask);
                *out++ = Component(v, f.dwGBitMask);
                *out++ = Component(v, f.dwBBitMask);
            }
        }
    }
    screen->Unlock(nullptr);
    return true;
}
