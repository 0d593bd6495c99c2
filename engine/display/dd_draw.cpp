// The DirectDraw implementations of the 2D drawing entries. Every rectangle
// is cut to the surfaces it touches, so nothing is written outside a page.
#include <algorithm>

#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"

namespace {
void Surface_Size(IDirectDrawSurface4* surface, i32* width, i32* height) {
    DDSURFACEDESC2 desc{};
    // DirectDraw checks dwSize to recognise the structure, so it must be set before the call.
    desc.dwSize = sizeof desc;
    surface->GetSurfaceDesc(&desc);
    *width = static_cast<i32>(desc.dwWidth);
    *height = static_cast<i32>(desc.dwHeight);
}

// Cuts a rectangle to (0, 0, width, height); false when nothing is left.
bool Clip(RECT* r, i32 width, i32 height) {
    r->left = std::max(r->left, 0);
    r->top = std::max(r->top, 0);
    r->right = std::min(r->right, width);
    r->bottom = std::min(r->bottom, height);
    // Right and bottom are exclusive: 630 to 650 on a width of 640 leaves 630 to 640, ten columns.
    return r->left < r->right && r->top < r->bottom;
}

// Page 0 is shared with the desktop, so window coordinates are moved by the window's origin: with
// its left edge at 100, x 5 becomes 105. Other pages keep their coordinates.
RECT On_Page(i32 page, RECT r) {
    if (page == 0) {
        r.left += Window_Rect.left, r.right += Window_Rect.left;
        r.top += Window_Rect.top, r.bottom += Window_Rect.top;
    }
    return r;
}

// The page area the lock-based routines may touch: the screen, cut to the
// page surface (in a window page 0 is the desktop, which may be smaller).
void Drawable_Size(IDirectDrawSurface4* surface, i32* width, i32* height) {
    Surface_Size(surface, width, height);
    *width = std::min(*width, Screen_Width);
    *height = std::min(*height, Screen_Height);
}

// The part of an image at (x, y) that the lock-based routines may move; a
// negative position moves the image to the edge. False when nothing is left.
bool Clip_Image(IDirectDrawSurface4* surface, i16 x, i16 y, u16 w, u16 h, i32* px, i32* py,
                i32* width, i32* height) {
    i32 limitW = 0, limitH = 0;
    Drawable_Size(surface, &limitW, &limitH);
    *px = std::max<i32>(x, 0);
    *py = std::max<i32>(y, 0);
    // This test comes before the subtractions, so at least one column and one row of room remain.
    // After it, only an image with a zero width or height can fail the last test.
    if (*px >= limitW || *py >= limitH) return false;
    *width = std::min<i32>(w, limitW - *px);
    *height = std::min<i32>(h, limitH - *py);
    return *width > 0 && *height > 0;
}

// Bytes of one image row: images are in the page's own depth.
size_t Image_Row_Bytes(IDirectDrawSurface4* surface, u16 w) {
    DDPIXELFORMAT format{};
    surface->GetPixelFormat(&format);
    return static_cast<size_t>(w) * (format.dwRGBBitCount / 8);
}
}  // namespace

// Returns the DirectDraw result, and 0 as well when the rectangle lies wholly outside the surface.
i32 DD_Fill_Rect(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    IDirectDrawSurface4* surface = DD_Page_Surface(page);
    if (!surface) return DDERR_INVALIDPARAMS;
    RECT r = On_Page(page, RECT{x, y, x + w, y + h});
    i32 width = 0, height = 0;
    Surface_Size(surface, &width, &height);
    if (!Clip(&r, width, height)) return 0;
    DDBLTFX fx{sizeof(DDBLTFX), colour};
    HRESULT result = surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    // Restore gives a lost surface its memory back but not its pixels. The fill is tried once
    // more, and that second result is returned whatever it is.
    if (result == DDERR_SURFACELOST) {
        HRESULT restored = surface->Restore();
        if (FAILED(restored)) return restored;
        result = surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }
    return result;
}

// Mixes the colour evenly into the page by adding half of each pixel to half of the colour. It
// works on 16-bit pixels, through a page lock that every path after it must release.
void DD_Fill_Rect_Half(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    IDirectDrawSurface4* surface = DD_Page_Surface(page);
    if (!surface || w == 0 || h == 0) return;
    i32 limitW = 0, limitH = 0;
    Drawable_Size(surface, &limitW, &limitH);
    RECT r{x, y, x + w, y + h};
    if (!Clip(&r, limitW, limitH)) return;
    i32 pitch = 0;
    if (!Driver_Table.Drv_Lock_Page(page, &pitch)) return;
    // Shifting a whole pixel right pushes the lowest bit of one channel into the top of the next;
    // the mask removes such bits. With a half mask of 0x7BEF, pixel 0xFFFF under colour 0 becomes
    // 0x7BEF.
    const u16 half = static_cast<u16>(Half_Mask >> 1);
    const u16 colourHalf = static_cast<u16>((colour >> 1) & half);
    for (i32 row = r.top; row < r.bottom; ++row) {
        // The pitch counts bytes, so the row offset is added before the cast and the column,
        // counted in pixels, after it.
        u16* p =
            reinterpret_cast<u16*>(Page_Table[page] + static_cast<size_t>(row) * pitch) + r.left;
        for (i32 col = r.left; col < r.right; ++col, ++p)
            *p = static_cast<u16>(((*p >> 1) & half) + colourHalf);
    }
    Driver_Table.Drv_Unlock_Page(page);
}

void DD_Put_Image(i32 page, i16 x, i16 y, const u16* pixels, u16 w, u16 h) {
    IDirectDrawSurface4* surface = DD_Page_Surface(page);
    i32 px = 0, py = 0, width = 0, height = 0;
    if (!surface || !Clip_Image(surface, x, y, w, h, &px, &py, &width, &height)) return;
    if (!DD_Lock_Page(page, nullptr)) return;
    // Uncut rows lie end to end in the image, so one call moves them all, even when the height was
    // cut.
    if (width == w) {
        Page_Put_Routine(page, static_cast<i16>(px), static_cast<i16>(py), pixels,
                         static_cast<u16>(width), static_cast<u16>(height));
    } else {
        // A cut image keeps its own row length.
        const u8* row = reinterpret_cast<const u8*>(pixels);
        // The source advances by the full width w although fewer pixels are drawn. With w 100 at x
        // 600 on a 640 wide page, 40 pixels are drawn per row and the pointer moves on by 100.
        for (i32 r = 0; r < height; ++r, row += Image_Row_Bytes(surface, w))
            Page_Put_Routine(page, static_cast<i16>(px), static_cast<i16>(py + r), row,
                             static_cast<u16>(width), 1);
    }
    DD_Unlock_Page(page);
}

// The reverse of DD_Put_Image, with the same cutting. Parts of the buffer that match the cut
// columns and rows are not written, so they keep what the caller had there.
void DD_Get_Image(i32 page, i16 x, i16 y, u16* buffer, u16 w, u16 h) {
    IDirectDrawSurface4* surface = DD_Page_Surface(page);
    i32 px = 0, py = 0, width = 0, height = 0;
    if (!surface || !Clip_Image(surface, x, y, w, h, &px, &py, &width, &height)) return;
    if (!DD_Lock_Page(page, nullptr)) return;
    if (width == w) {
        Page_Get_Routine(page, static_cast<i16>(px), static_cast<i16>(py), buffer,
                         static_cast<u16>(width), static_cast<u16>(height));
    } else {
        // The buffer keeps rows of w pixels even when fewer are read, so its layout does not
        // depend on the cut.
        u8* row = reinterpret_cast<u8*>(buffer);
        for (i32 r = 0; r < height; ++r, row += Image_Row_Bytes(surface, w))
            Page_Get_Routine(page, static_cast<i16>(px), static_cast<i16>(py + r), row,
                             static_cast<u16>(width), 1);
    }
    DD_Unlock_Page(page);
}

// Copies the same area from one page to the other. Returns 0 on success or when nothing is left to
// copy, and 1 on failure.
i32 DD_Copy_Rect(i32 dstPage, i32 srcPage, i16 x0, i16 y0, i16 x1, i16 y1) {
    IDirectDrawSurface4* dst = DD_Page_Surface(dstPage);
    IDirectDrawSurface4* src = DD_Page_Surface(srcPage);
    if (!dst || !src) return 1;
    // The corners given are inclusive while a RECT ends one past: x0 10 and x1 19 give 10 to 20,
    // ten columns.
    RECT area{x0, y0, x1 + 1, y1 + 1};
    RECT to = On_Page(dstPage, area);
    RECT from = On_Page(srcPage, area);
    // Cut both rectangles by the same amounts, to both surfaces.
    i32 dw = 0, dh = 0, sw = 0, sh = 0;
    Surface_Size(dst, &dw, &dh);
    Surface_Size(src, &sw, &sh);
    // Each side is cut by the larger overhang of the two. If one left edge is -5 and the other 3,
    // both move by 5, to 0 and 8. The sizes stay equal, so Blt copies without stretching.
    i32 cutLeft = std::max({0, -to.left, -from.left});
    i32 cutTop = std::max({0, -to.top, -from.top});
    i32 cutRight = std::max({0, to.right - dw, from.right - sw});
    i32 cutBottom = std::max({0, to.bottom - dh, from.bottom - sh});
    to = RECT{to.left + cutLeft, to.top + cutTop, to.right - cutRight, to.bottom - cutBottom};
    from = RECT{from.left + cutLeft, from.top + cutTop, from.right - cutRight,
                from.bottom - cutBottom};
    // Both rectangles have the same size, so testing one is enough.
    if (to.left >= to.right || to.top >= to.bottom) return 0;
    HRESULT result = dst->Blt(&to, src, &from, DDBLT_WAIT, nullptr);
    // Repeats for as long as a surface is reported lost. If either one cannot be restored, the
    // loop ends with the lost result still set, and the function returns 1.
    while (result == DDERR_SURFACELOST) {
        if (FAILED(dst->Restore()) || FAILED(src->Restore())) break;
        result = dst->Blt(&to, src, &from, DDBLT_WAIT, nullptr);
    }
    return result == DD_OK ? 0 : 1;
}
