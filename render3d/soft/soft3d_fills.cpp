// Rectangle fills of the software driver, clipped to the viewport and to
// the page.
#include <algorithm>

#include "engine/display/dd_pages.h"
#include "engine/display/pixel_format.h"
#include "render3d/soft/soft3d_driver.h"

namespace {

// Widths and heights beyond this are taken as wrapped negative sizes.
constexpr i32 HALF_FILL_LIMIT = 2000;

// The viewport, itself kept inside the page.
i32 Clip_To_Viewport(i32 x, i32 y, i32 w, i32 h, i32* x0, i32* y0, i32* x1, i32* y1) {
    const RasterViewport& v = Raster_Viewport;
    if (!Clip_Rect(x, y, x + w - 1, y + h - 1, v.x0, v.y0, v.x1, v.y1, x0, y0, x1, y1)) return 0;
    return Clip_Rect(*x0, *y0, *x1, *y1, 0, 0, Screen_Width - 1, Screen_Height - 1, x0, y0, x1, y1);
}

bool Outside_Limit(i32 size) {
    return size == 0 || size > HALF_FILL_LIMIT;
}

}  // namespace

i32 Clip_Rect(i32 x0, i32 y0, i32 x1, i32 y1, i32 vx0, i32 vy0, i32 vx1, i32 vy1, i32* outX0,
              i32* outY0, i32* outX1, i32* outY1) {
    if (x0 > vx1 || x1 < vx0 || y0 > vy1 || y1 < vy0) return 0;
    *outX0 = std::max(x0, vx0);
    *outX1 = std::min(x1, vx1);
    *outY0 = std::max(y0, vy0);
    *outY1 = std::min(y1, vy1);
    return 1;
}

i32 Soft3D_Fill_Rect(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    if (w == 0 || h == 0) return 0;
    i32 x0, y0, x1, y1;
    if (!Clip_To_Viewport(x, y, w, h, &x0, &y0, &x1, &y1)) return 0;
    return DD_Fill_Rect(page, static_cast<i16>(x0), static_cast<i16>(y0), colour,
                        static_cast<u16>(x1 - x0 + 1), static_cast<u16>(y1 - y0 + 1));
}

// Each component of the pixel and of the colour is halved and the halves
// added.
void Soft3D_Fill_Rect_Half(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) {
    if (Outside_Limit(w) || Outside_Limit(h)) return;
    i32 x0, y0, x1, y1;
    if (!Clip_To_Viewport(x, y, w, h, &x0, &y0, &x1, &y1)) return;
    const i32 width = x1 - x0 + 1;
    const i32 height = y1 - y0 + 1;
    if (Outside_Limit(width) || Outside_Limit(height)) return;
    i32 pitch = 0;
    if (!Driver_Table.Drv_Lock_Page(page, &pitch)) return;
    const u16 half = static_cast<u16>(Half_Mask >> 1);
    const u16 added = static_cast<u16>((colour >> 1) & half);
    u8* row = Page_Table[page] + static_cast<std::ptrdiff_t>(y0) * pitch + 2 * x0;
    for (i32 j = 0; j < height; ++j, row += pitch) {
        u16* p = reinterpret_cast<u16*>(row);
        for (i32 i = 0; i < width; ++i) p[i] = static_cast<u16>(((p[i] >> 1) & half) + added);
    }
    Driver_Table.Drv_Unlock_Page(page);
}

// The alpha is not honoured: every level is the half fill.
void Soft3D_Fill_Rect_Alpha(i32 page, i16 x, i16 y, i32, u32 colour, u16 w, u16 h) {
    Soft3D_Fill_Rect_Half(page, x, y, colour, w, h);
}
