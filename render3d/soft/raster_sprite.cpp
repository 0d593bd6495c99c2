// The sprite row drawer: the current texture upright, one sprite span a row.
#include "render3d/soft/raster.h"

// Clips the sprite's columns to the viewport, then hands each row to the sprite span through
// Span_Params.
void Raster_Draw_Sprite_Rows(i32 x, i32 y, i32 width, i32 height) {
    const RasterViewport& vp = Raster_Viewport;
    if (Raster_Texture.pixels == nullptr) return;
    i32 first = x;
    i32 last = x + width - 1;
    if (first < vp.x0) first = vp.x0;
    if (last > vp.x1) last = vp.x1;
    if (last < 0 || first > last) return;
    const u16* texels = reinterpret_cast<const u16*>(Raster_Texture.pixels);
    for (i32 k = 0; k < height && y + k <= vp.y1; ++k) {
        Span_Params.row = y + k;
        Span_Params.first = first;
        Span_Params.last = last;
        // Skips the columns clipped on the left: x = -3 with vp.x0 = 0 starts three texels into
        // the row.
        Span_Params.sprite = texels + static_cast<std::ptrdiff_t>(k) * width + (first - x);
        Span_Sprite_4444();
    }
}
