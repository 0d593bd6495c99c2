/*
 * Cuts rectangles to a clip box and passes what is left to the display driver. Place_Outline draws
 * its lines through Place_Fill, so they follow the same clipping and are likewise left out when
 * the driver has no fill function.
 */
#include "control/place/place_draw.h"

#include <algorithm>

#include "engine/display/display_state.h"
#include "ui/pictures/picture.h"
#include "world/path/path_map.h"

u32 Place_Colour(i32 r, i32 g, i32 b) {
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : 0;
}

void Place_Fill(const PlaceClip& clip, i32 x, i32 y, i32 w, i32 h, i32 alpha, u32 colour) {
    const i32 x0 = std::max(x, clip.left);
    const i32 y0 = std::max(y, clip.top);
    // The clip edges are inclusive: x 10 and width 16 cover 10 to 25, and a right edge of 20
    // leaves 11 pixels. An empty or fully clipped rectangle ends with x1 below x0 or y1 below y0.
    const i32 x1 = std::min(x + w - 1, clip.right);
    const i32 y1 = std::min(y + h - 1, clip.bottom);
    if (x1 < x0 || y1 < y0) return;
    const auto sx = static_cast<i16>(x0);
    const auto sy = static_cast<i16>(y0);
    const auto sw = static_cast<u16>(x1 - x0 + 1);
    const auto sh = static_cast<u16>(y1 - y0 + 1);
    if (alpha < 0) {
        if (Driver_Table.Drv_Fill_Rect)
            Driver_Table.Drv_Fill_Rect(UI_Draw_Page, sx, sy, colour, sw, sh);
    } else if (Driver_Table.Drv_Fill_Rect_Alpha) {
        Driver_Table.Drv_Fill_Rect_Alpha(UI_Draw_Page, sx, sy, alpha, colour, sw, sh);
    }
}

void Place_Outline(const PlaceClip& clip, const u8* horizontal, const u8* vertical, i32 columns,
                   i32 rows, i32 x, i32 y, u32 colour) {
    constexpr i32 S = PATH_CELL_SIZE;
    for (i32 r = 0; r <= rows; ++r) {
        bool first = true;
        for (i32 c = 0; c < columns; ++c) {
            if (horizontal[r * columns + c] != 1) continue;
            // The length stays 16, so from x 0 the lines cover 0 to 15, then 15 to 30. A gap does
            // not reset first, so a line after one also starts a pixel early.
            Place_Fill(clip, x + c * S - (first ? 0 : 1), y + r * S, S, 1, -1, colour);
            first = false;
        }
    }
    for (i32 c = 0; c <= columns; ++c) {
        bool first = true;
        for (i32 r = 0; r < rows; ++r) {
            if (vertical[r * (columns + 1) + c] != 1) continue;
            Place_Fill(clip, x + c * S, y + r * S - (first ? 0 : 1), 1, S, -1, colour);
            first = false;
        }
    }
}
