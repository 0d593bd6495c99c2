/*
 * Exercises the DirectDraw layer through its interfaces: pixel formats, blits, locks, loss and
 * restore, flipping, clipping, device contexts and palettes. The shared fixture opens a captioned
 * window and an IDirectDraw4 for each case; Plain makes off-screen surfaces and Pixel reads one
 * value back through a lock. A case sets the cooperative level first and, where the format
 * matters, a display mode next, because a plain surface takes the format of the mode in force when
 * it is created. Tear-down expects no surface to be left alive, so a case has to release what it
 * creates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw.h"
#include "platform/message.h"
#include "platform/window_record.h"

namespace {
LRESULT Default_Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

class DirectDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Default_Proc;
        wc.lpszClassName = "torv ddraw test";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // The outer size of 106 by 78 leaves a client area of 100 by 50: 3 pixels go at the left,
        // right and bottom, and 25 at the top. The clipper case depends on these numbers.
        window = CreateWindowExA(0, "torv ddraw test", "", WS_CAPTION, 0, 0, 106, 78, nullptr,
                                 nullptr, nullptr, nullptr);
        IDirectDraw* first = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        void* object = nullptr;
        // QueryInterface hands out a reference of its own, so the first interface can go at once.
        // That leaves dd with the only count, and tear-down can expect its Release to return 0.
        ASSERT_EQ(first->QueryInterface(IID_IDirectDraw4, &object), DD_OK);
        first->Release();
        dd = static_cast<IDirectDraw4*>(object);
    }
    void TearDown() override {
        // dd stays null when an ASSERT ends SetUp early; tear-down still runs then.
        if (dd) {
            EXPECT_EQ(dd->Release(), 0u);
        }
        DestroyWindow(window);
        UnregisterClassA("torv ddraw test", nullptr);
        // The layout and the forced restore failure are global and outlive the fixture, so they
        // are put back here for the next case.
        Platform_DD_Set_Layout(DDLayout::RGB565);
        Platform_DD_Fail_Restore(false);
        EXPECT_EQ(Platform_DD_Live_Surfaces(), 0);
    }
    // The caller owns the returned surface. No pixel format is asked for, so the display mode
    // decides it. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    IDirectDrawSurface4* Plain(int w, int h) {
        DDSURFACEDESC2 desc{};
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(w);
        desc.dwHeight = static_cast<DWORD>(h);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface4* s = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
        return s;
    }
    // Works for 16-bit surfaces only, and the surface must be neither locked nor lost. Rows are
    // lPitch bytes apart, which may be more than width * 2: with a pitch of 8, pixel (1, 1) lies
    // at byte 8 + 2 = 10.
    u16 Pixel(IDirectDrawSurface4* s, int x, int y) {
        DDSURFACEDESC2 desc{};
        EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        u16 v;
        std::memcpy(&v, static_cast<u8*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
        s->Unlock(nullptr);
        return v;
    }
    HWND window = nullptr;
    IDirectDraw4* dd = nullptr;
};
}  // namespace

TEST_F(DirectDraw, HardwareLayoutsAndDepths) {
    // Expected masks for each layout and depth. An 8-bit surface holds palette indexes and so has
    // zero masks; the 24-bit row expects 8 bits per channel although its layout says RGB565.
    struct Row {
        DDLayout layout;
        DWORD bits, red, green, blue;
    } rows[] = {{DDLayout::RGB565, 16, 0xF800, 0x07E0, 0x001F},
                {DDLayout::RGB555, 16, 0x7C00, 0x03E0, 0x001F},
                {DDLayout::BGR565, 16, 0x001F, 0x07E0, 0xF800},
                {DDLayout::RGB565, 8, 0, 0, 0},
                {DDLayout::RGB565, 24, 0xFF0000, 0xFF00, 0xFF}};
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    for (const Row& r : rows) {
        Platform_DD_Set_Layout(r.layout);
        ASSERT_EQ(dd->SetDisplayMode(640, 480, r.bits, 0, 0), DD_OK);
        // Created inside the loop, after the mode change: a surface from the previous round would
        // be lost and would have the old format.
        IDirectDrawSurface4* s = Plain(4, 4);
        DDPIXELFORMAT f{};
        ASSERT_EQ(s->GetPixelFormat(&f), DD_OK);
        EXPECT_EQ(f.dwRGBBitCount, r.bits);
        EXPECT_EQ(f.dwRBitMask, r.red);
        EXPECT_EQ(f.dwGBitMask, r.green);
        EXPECT_EQ(f.dwBBitMask, r.blue);
        EXPECT_EQ((f.dwFlags & DDPF_PALETTEINDEXED8) != 0, r.bits == 8);
        s->Release();
    }
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 12, 0, 0), DDERR_INVALIDMODE);
}

TEST_F(DirectDraw, BlitsStayInsideTheirSurfaces) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface4* a = Plain(8, 8);
    IDirectDrawSurface4* b = Plain(8, 8);
    // The second member is the fill colour, as the pixel checks below show.
    DDBLTFX fx{sizeof(DDBLTFX), 0xABCD};
    // Reaches to 10 on a surface 8 wide. Without a clipper such a rectangle is refused, not
    // trimmed to fit.
    RECT out{6, 6, 10, 10};
    EXPECT_EQ(a->Blt(&out, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
    // Left equals right, so the width is 0, which is an error and not a blit that does nothing.
    RECT empty{2, 2, 2, 5};
    EXPECT_EQ(a->Blt(&empty, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
    // Right and bottom are exclusive: this covers (1, 1) and (2, 1), and (3, 1) keeps its initial
    // 0.
    RECT r{1, 1, 3, 2};
    ASSERT_EQ(a->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(Pixel(a, 1, 1), 0xABCD);
    EXPECT_EQ(Pixel(a, 3, 1), 0);
    // Same size as the source, moved by 4 in both directions, so source pixel (2, 1) arrives at
    // (6, 5).
    RECT to{5, 5, 7, 6};
    ASSERT_EQ(b->Blt(&to, a, &r, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixel(b, 6, 5), 0xABCD);
    // A 2 by 1 source into a 4 by 4 target would need stretching, which this layer does not do.
    RECT bigger{0, 0, 4, 4};
    EXPECT_EQ(b->Blt(&bigger, a, &r, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
    // The source is 2 wide, so starting at x = 7 it would end at 9, past the edge at 8.
    EXPECT_EQ(b->BltFast(7, 7, a, &r, 0), DDERR_INVALIDRECT);
    // An overlapping copy inside one surface moves the picture intact.
    RECT down{1, 2, 3, 3};
    ASSERT_EQ(a->Blt(&down, a, &r, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixel(a, 2, 2), 0xABCD);
    a->Release();
    b->Release();
}

TEST_F(DirectDraw, LocksLossAndRestore) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    IDirectDrawSurface4* s = Plain(4, 4);
    DDSURFACEDESC2 desc{};
    ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 4u);
    // Four pixels of 2 bytes need 8; a larger pitch is allowed.
    EXPECT_GE(desc.lPitch, 8);
    // A surface takes one lock at a time, and the lock shuts out blits as well, until Unlock.
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACEBUSY);
    DDBLTFX fx{sizeof(DDBLTFX), 1};
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

    // From here lock and blit report the loss until Restore succeeds; a failed Restore leaves the
    // surface lost and can be tried again.
    Platform_DD_Lose_Surfaces();
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
    Platform_DD_Fail_Restore(true);
    EXPECT_NE(s->Restore(), DD_OK);
    Platform_DD_Fail_Restore(false);
    EXPECT_EQ(s->Restore(), DD_OK);
    EXPECT_EQ(s->IsLost(), DD_OK);
    // A mode change loses every surface.
    ASSERT_EQ(dd->SetDisplayMode(320, 200, 16, 0, 0), DD_OK);
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    s->Release();
}

TEST_F(DirectDraw, FullScreenFlipChain) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(64, 48, 16, 0, 0), DD_OK);
    DDSURFACEDESC2 desc{};
    // No width or height is given: the primary surface takes the size of the display mode, 64 by
    // 48.
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    IDirectDrawSurface4* front = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &front, nullptr), DD_OK);
    EXPECT_EQ(Platform_DD_Primary(), front);
    EXPECT_EQ(front->Width(), 64);
    IDirectDrawSurface4* second = nullptr;
    EXPECT_NE(dd->CreateSurface(&desc, &second, nullptr), DD_OK);  // one screen only
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface4* back = nullptr;
    // This adds a reference to the back buffer on top of the one the chain holds, which is why the
    // Release further down returns 1 and not 0.
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    DDBLTFX fx{sizeof(DDBLTFX), 0x1234};
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    // The flip exchanges the pictures while both pointers keep their roles: front now shows 0x1234
    // and back holds the zeros front had before. Only the front surface can start a flip.
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(Pixel(front, 10, 10), 0x1234);
    EXPECT_EQ(Pixel(back, 10, 10), 0);
    EXPECT_EQ(back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
    EXPECT_EQ(back->Release(), 1u);  // the chain still holds it
    // Frees the attached back buffer too, otherwise the live count in tear-down would not be 0.
    EXPECT_EQ(front->Release(), 0u);
    EXPECT_EQ(Platform_DD_Primary(), nullptr);
}

TEST_F(DirectDraw, ClipperCutsToTheClientArea) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface4* screen = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &screen, nullptr), DD_OK);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    clipper->SetHWnd(0, window);
    screen->SetClipper(clipper);
    // The surface keeps its own reference to the clipper, so the fill below is still clipped after
    // this Release.
    clipper->Release();
    // Client area of the window: (3, 25) .. (103, 75).
    DDBLTFX fx{sizeof(DDBLTFX), 0x7777};
    // Larger than the client area on the right and bottom and starting outside it, so all four
    // edges get cut.
    RECT all{0, 0, 200, 200};
    ASSERT_EQ(screen->Blt(&all, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(Pixel(screen, 3, 25), 0x7777);
    // The far edges are exclusive, so (102, 74) is the last pixel filled, while column 103 and row
    // 75 stay 0.
    EXPECT_EQ(Pixel(screen, 102, 74), 0x7777);
    EXPECT_EQ(Pixel(screen, 2, 25), 0);
    EXPECT_EQ(Pixel(screen, 103, 74), 0);
    EXPECT_EQ(Pixel(screen, 50, 75), 0);
    screen->Release();
}

TEST_F(DirectDraw, DeviceContextPixelsAndPalettes) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    Platform_DD_Set_Layout(DDLayout::RGB555);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    IDirectDrawSurface4* s = Plain(2, 2);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    DDSURFACEDESC2 desc{};
    // An open device context holds the surface like a lock does, until ReleaseDC.
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACEBUSY);
    // Each channel keeps 5 bits: 255 becomes 31 and 8 becomes 1. Both widen back to their old
    // values, so the returned colour equals the one asked for.
    EXPECT_EQ(SetPixel(dc, 1, 0, RGB(255, 0, 8)), RGB(255, 0, 8));
    // The surface is 2 wide, so x = 5 is outside it.
    EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID);
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(Pixel(s, 1, 0), (31 << 10) | 1);
    s->Release();

    ASSERT_EQ(dd->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
    IDirectDrawSurface4* p8 = Plain(2, 2);
    PALETTEENTRY entries[256] = {};
    // Every other entry is black. RGB(190, 0, 20) is 10 away from this entry in each channel but
    // 190 away from black in red alone, so index 9 has to win.
    entries[9] = PALETTEENTRY{200, 10, 10, 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    ASSERT_EQ(p8->SetPalette(palette), DD_OK);
    // The surface holds its own reference to the palette, which SetPixel still needs below.
    palette->Release();
    ASSERT_EQ(p8->GetDC(&dc), DD_OK);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(190, 0, 20)), RGB(200, 10, 10));  // nearest entry
    p8->ReleaseDC(dc);
    p8->Release();
}
