// The coarse grid: borders of growing squares around the start, walked in
// 64-pixel steps; the first valid point wins.
#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "engine/base/rect.h"
#include "world/map/map.h"

namespace {

// The half-sizes run 16, 116, 216 and so on up to 3916, the last one below the limit.
constexpr i32 GRID_FIRST_HALF = 16;
constexpr i32 GRID_HALF_STEP = 100;
constexpr i32 GRID_HALF_LIMIT = 4000;
constexpr i32 GRID_STEP = 64;
constexpr i32 GRID_EDGE_MARGIN = 100;
constexpr i32 GRID_ORE_KEEP_OFF = 100;
constexpr i32 GRID_NO_AREA = 110;

struct Grid {
    i32 id;
    u32 c1, c2;
    i32 region;
    u32 boxTopLeft, boxBottomRight;
    SiteLists lists;

    // The candidate test must run first, because it fills the snapped ground point that the later
    // tests measure from.
    bool Valid(u32 point, MapPos* at) {
        if (!Site_Candidate(id, point, region, at)) return false;
        if (!Site_Box_Clear_Of_Edges(boxTopLeft, boxBottomRight, at->xy, GRID_EDGE_MARGIN))
            return false;
        // Tested after snapping, which can carry a point across the rectangle's border.
        if (!Rect_HasPoint(c1, c2, at->xy)) return false;
        if (!CurrentMap->CanPlace(id, at, nullptr)) return false;
        // Command centres are let off both ore tests; other types must keep footprint and point
        // away from it.
        if (!Site_Is_Command_Centre(id) && (CurrentMap->FootprintNearKiOre(id, at->xy) ||
                                            CurrentMap->IsNearKiOreSite(at->xy, GRID_ORE_KEEP_OFF)))
            return false;
        return Site_Rules_Accept(id, at->xy, &lists);
    }
};

bool Any_Corner_Inside(u32 c1, u32 c2, i32 x, i32 y, i32 g) {
    return Rect_HasPoint(c1, c2, Pack_XY(x - g, y - g)) ||
           Rect_HasPoint(c1, c2, Pack_XY(x + g, y - g)) ||
           Rect_HasPoint(c1, c2, Pack_XY(x - g, y + g)) ||
           Rect_HasPoint(c1, c2, Pack_XY(x + g, y + g));
}

}  // namespace

i32 AI_GridSite(i32 teamIndex, u32 start, i16* site, i32 id, u32 c1, u32 c2, i32 region) {
    if (!CurrentMap) return 0;
    Grid grid{id, c1, c2, region, 0, 0, {}};
    Site_Collect_Lists(teamIndex, c1, c2, &grid.lists);
    Site_Footprint_Box(id, &grid.boxTopLeft, &grid.boxBottomRight, GRID_NO_AREA);
    const i32 sx = Packed_X(start);
    const i32 sy = Packed_Y(start);
    for (i32 g = GRID_FIRST_HALF; g < GRID_HALF_LIMIT; g += GRID_HALF_STEP) {
        // Ends the search once the square has outgrown the rectangle. For a start in the middle of
        // 1000 by 600, half-size 216 still has corners inside, but 316 reaches past the top and
        // bottom, so the search stops there.
        if (!Any_Corner_Inside(c1, c2, sx, sy, g)) return 0;
        MapPos at{};
        // The walk stops at the first accepted point, so that point is still in at when it is
        // written. It is the first in walking order, not the nearest.
        if (Site_Walk_Square(sx, sy, g, GRID_STEP, [&](u32 p) { return grid.Valid(p, &at); })) {
            Site_Write(site, at);
            return 1;
        }
    }
    return 0;
}
