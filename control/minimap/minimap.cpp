// The minimap's construction, geometry and terrain, the box's layout by
// video mode and the mouse's release.
#include "control/minimap/minimap.h"

#include <cstring>
#include <new>

#include "control/minimap/minimap_pixels.h"
#include "control/repaint/refresh_regions.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/input/mouse_api.h"
#include "world/map/map.h"

// Box corners are inclusive, 128 pixels each way; these starting values equal the layout of modes
// 5 and 11.
i16 MiniMap_BoxLeft = 579, MiniMap_BoxTop = 466, MiniMap_BoxRight = 706, MiniMap_BoxBottom = 593;
i16 MiniMap_OriginX = 0, MiniMap_OriginY = 0, MiniMap_EndX = 0, MiniMap_EndY = 0;
Shape* MiniMap_IndicatorShapes[2] = {nullptr, nullptr};
MiniMap* gMiniMap = nullptr;
u32 MiniMap_UnexploredWord = 0;

namespace {

constexpr i32 MAP_CELL_ROWS_PER_PIXEL_HALF = 2;

// The pixels start at zero and belong to the caller, who frees them with delete[].
u16* New_Pixels(i32 count) {
    auto* p = new (std::nothrow) u16[static_cast<std::size_t>(count)];
    if (!p) Report_System_Error(323, "new ERROR in MiniMap::MiniMap\n");
    std::memset(p, 0, static_cast<std::size_t>(count) * sizeof(u16));
    return p;
}

}  // namespace

MiniMap::MiniMap(i32 columns, i32 rows) {
    // At full scale a column takes two pixels and a row one; at half scale a column takes one
    // pixel and two rows share one. A map of 100 columns and 200 rows would be 200 pixels wide, so
    // it goes to half scale and becomes 100 x 100.
    halfScale = (2 * columns > MINIMAP_BOX || rows > MINIMAP_BOX) ? 1 : 0;
    width = halfScale ? columns : 2 * columns;
    height = halfScale ? rows / MAP_CELL_ROWS_PER_PIXEL_HALF : rows;
    corners[0] = 0;
    corners[1] = Pack_XY(rows - 1, rows - 1);
    // Centres a smaller image in the box: a width of 100 leaves 14 pixels on the left.
    offsetX = (MINIMAP_BOX - width) / 2;
    offsetY = (MINIMAP_BOX - height) / 2;
    // The image is blitted in 2D: the texture is the image's own size.
    textureWidth = width;
    textureHeight = height;
    terrain = New_Pixels(width * height);
    dimTerrain = New_Pixels(width * height);
    image = New_Pixels(textureWidth * textureHeight);
    // Needs the sizes and offsets set above, and must come before the frame below, which starts
    // from the origin it computes.
    Layout();
    // An empty frame at the origin until the view gives one.
    frameLeft = MiniMap_OriginX;
    frameTop = MiniMap_OriginY;
    frameRight = static_cast<i16>(frameLeft - 1);
    frameBottom = static_cast<i16>(frameTop - 1);
    BuildTerrain();
}

MiniMap::~MiniMap() {
    Free();
}

void MiniMap::Free() {
    delete[] image;
    delete[] terrain;
    delete[] dimTerrain;
    // Nulling the pointers lets the destructor run this again after an explicit call. The texture
    // pointer is just dropped here, not released.
    image = terrain = dimTerrain = nullptr;
    texture = nullptr;
}

void MiniMap::Layout() {
    MiniMap_OriginX = static_cast<i16>(MiniMap_BoxLeft + offsetX);
    MiniMap_OriginY = static_cast<i16>(MiniMap_BoxTop + offsetY);
    // The end is the last pixel inside the image, hence the minus one.
    MiniMap_EndX = static_cast<i16>(MiniMap_OriginX + width - 1);
    MiniMap_EndY = static_cast<i16>(MiniMap_OriginY + height - 1);
}

// Each pixel the colour of its terrain cell (every other row of cells at
// half scale), once; the update copies it and paints over it.
void MiniMap::BuildTerrain() {
    // With no current map the terrain stays zeroed and the image is not updated.
    if (!CurrentMap) return;
    const i32 step = halfScale ? 2 : 1;
    for (i32 py = 0; py < height; ++py) {
        for (i32 px = 0; px < width; ++px) {
            // At full scale pixels 6 and 7 both show column 3; at half scale pixel row 10 shows
            // cell row 20.
            const i32 column = halfScale ? px : px / 2;
            const u32 rgb = CurrentMap->GetMinimapColor(column, py * step);
            terrain[py * width + px] = MiniMap_Pixel_Rgb(rgb);
            dimTerrain[py * width + px] = MiniMap_Pixel_Rgb(MiniMap_Halve_Rgb(rgb));
        }
    }
    Update();
}

// The result is a multiple of 64 both ways. At full scale image pixel (11, 20) gives 5 * 64 = 320
// and 10 * 64 = 640. The point is not clamped, so callers bring it into the image first.
u32 MiniMap::ToMapPoint(i32 sx, i32 sy) const {
    i32 x = sx - MiniMap_OriginX;
    i32 y = sy - MiniMap_OriginY;
    if (!halfScale) {
        x /= 2;
        y /= 2;
    }
    return Pack_XY(x * 64, y * 64);
}

// One image pixel covers 32 map pixels at full scale and 64 at half. Map point (320, 640) at full
// scale lands 10 right of and 20 below the origin, so going to the map and back can lose a pixel.
// Points off the map are not clamped.
u32 MiniMap::ToMiniPoint(i32 mx, i32 my) const {
    const i32 cell = halfScale ? 64 : 32;
    return Pack_XY(mx / cell + MiniMap_OriginX, my / cell + MiniMap_OriginY);
}

void MiniMap_Create(i32 columns, i32 rows, i32 loading) {
    // The previous minimap goes first, since the global pointer is its owner.
    MiniMap_Delete();
    gMiniMap = new MiniMap(columns, rows);
    if (!loading) AddTask(MiniMap_IndicatorJob, nullptr, nullptr, 0);
}

void MiniMap_Delete() {
    delete gMiniMap;
    gMiniMap = nullptr;
}

i32 MiniMap_LoadIndicator() {
    // Frees the earlier pair so that loading again does not leak it. Without a loader hook the
    // call still counts as a success; with one, both shapes must load.
    MiniMap_FreeIndicator();
    if (!LoadShape_Hook) return 1;
    MiniMap_IndicatorShapes[0] = LoadShape_Hook(MINIMAP_INDICATOR_SHAPE, 0);
    MiniMap_IndicatorShapes[1] = LoadShape_Hook(MINIMAP_INDICATOR_SHAPE, 0);
    return MiniMap_IndicatorShapes[0] && MiniMap_IndicatorShapes[1] ? 1 : 0;
}

void MiniMap_FreeIndicator() {
    // The loop takes the pointers by reference so that the array entries themselves become null.
    for (Shape*& s : MiniMap_IndicatorShapes) {
        delete s;
        s = nullptr;
    }
}

i32 MiniMap_ReleaseMouse() {
    // The mouse gets the whole screen back even when no minimap exists.
    Mouse_Set_Range(0, 0, Screen_Width - 1, Screen_Height - 1);
    if (gMiniMap) gMiniMap->captured = 0;
    return 1;
}

void MiniMap_SetLayout() {
    MiniMap_SetLayoutFor(Current_Mode);
}

// The box sits above the panel's bottom edge of the mode's screen.
void MiniMap_SetLayoutFor(i32 mode) {
    i32 h = 0;
    switch (mode) {
        case 2:
        case 8:
            h = 480;
            MiniMap_BoxLeft = 499;
            MiniMap_BoxRight = 626;
            break;
        case 5:
        case 11:
            h = 600;
            MiniMap_BoxLeft = 579;
            MiniMap_BoxRight = 706;
            break;
        default:
            // Any other mode leaves the box, the image origin and the view frame as they were.
            return;
    }
    // Rows h - 134 to h - 7 are 128 rows inclusive: 466 to 593 on a screen 600 high.
    MiniMap_BoxTop = static_cast<i16>(h - 134);
    MiniMap_BoxBottom = static_cast<i16>(h - 7);
    if (gMiniMap) {
        // The origin has to move first, because the view frame is placed relative to it.
        gMiniMap->Layout();
        gMiniMap->UpdateViewFrame();
    }
}

i32 IsRectOnMap(u32 ul, u32 lr) {
    if (!gMiniMap) return 0;
    const u32 mapUL = gMiniMap->corners[0];
    const u32 mapLR = gMiniMap->corners[1];
    // Corners are inclusive, so rectangles that share just an edge cell overlap.
    return Packed_X(lr) >= Packed_X(mapUL) && Packed_Y(lr) >= Packed_Y(mapUL) &&
           Packed_X(ul) <= Packed_X(mapLR) && Packed_Y(ul) <= Packed_Y(mapLR);
}

// The first amount goes to the lowest byte, the next to the second and the last to the third; the
// top byte is kept. A byte of 240 plus 32 stops at 255, and a negative amount stops at 0.
u32 AddColorSaturate(u32 colour, i32 db, i32 dg, i32 dr) {
    const i32 add[3] = {db, dg, dr};
    u32 out = colour & 0xFF000000u;
    for (i32 k = 0; k < 3; ++k) {
        i32 c = static_cast<i32>((colour >> (8 * k)) & 0xFF) + add[k];
        if (c > 255) c = 255;
        if (c < 0) c = 0;
        out |= static_cast<u32>(c) << (8 * k);
    }
    return out;
}

i32 MiniMap_Contains(i32 x, i32 y) {
    if (!gMiniMap) return 0;
    // While the mouse is held the position is not tested, so a drag keeps belonging to the
    // minimap.
    if (gMiniMap->captured) return 1;
    return x >= MiniMap_BoxLeft && x <= MiniMap_BoxRight && y >= MiniMap_BoxTop &&
           y <= MiniMap_BoxBottom;
}
