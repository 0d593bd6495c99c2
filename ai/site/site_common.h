// What the site searches share: the neighbour lists handed to the build-site
// rules, the candidate test every shape starts with, the map's size and the
// writing of a site.
#pragma once

#include "engine/base/rect.h"
#include "platform/types.h"
#include "world/place/placement.h"

class K2Object;

constexpr i32 SITE_BUILDERS_MAX = 10;
constexpr i32 SITE_NEUTRALS_MAX = 50;
constexpr i32 SITE_GRID = 16;
// The caller code the searches measure footprints with.
constexpr i32 SITE_AREA_CALLER = 8578;

// The team's structures that may place buildings and are finished, the
// neutral deposits and the neutral objects of the second kind, around the
// search rectangle widened by 100 pixels.
struct SiteLists {
    K2Object* builders[SITE_BUILDERS_MAX];
    i32 builderCount = 0;
    K2Object* deposits[SITE_NEUTRALS_MAX];
    i32 depositCount = 0;
    K2Object* others[SITE_NEUTRALS_MAX];
    i32 otherCount = 0;
};
void Site_Collect_Lists(i32 teamIndex, u32 c1, u32 c2, SiteLists* lists);
// The build-site rules with the lists.
bool Site_Rules_Accept(i32 id, u32 xy, SiteLists* lists);

// The candidate test: the point snapped and raised to the ground; outside
// campaigns and for a type that must be reached, the ground point's region
// equals a given region (0: none given). False off the map.
bool Site_Candidate(i32 id, u32 point, i32 region, MapPos* out);
// The map's size in pixels; 0 without a map.
i32 Site_Map_Width();
i32 Site_Map_Height();
// The footprint box placed at the point keeps margin pixels from every
// map edge.
bool Site_Box_Clear_Of_Edges(u32 topLeft, u32 bottomRight, u32 point, i32 margin);
// The structure's footprint box; the fallback when the type measures none.
void Site_Footprint_Box(i32 id, u32* topLeft, u32* bottomRight, i32 fallback);
void Site_Write(i16* site, const MapPos& at);
// A point's ground height; 0 off the map.
i32 Site_Ground_Z(u32 xy);
// The centre of a rectangle, halves truncated towards zero.
u32 Site_Rect_Centre(u32 c1, u32 c2);
// A random point of the rectangle's middle half; its centre when the middle
// half has no width or no height.
u32 Site_Random_Inner_Point(u32 c1, u32 c2);

// Walks the border of the square of half-size h around (cx, cy) from its
// top-left corner in steps: +x, +y, -x, -y, turning where the next step
// would leave the square. test(point) true ends the walk with true.
template <class Test>
bool Site_Walk_Square(i32 cx, i32 cy, i32 h, i32 step, Test test) {
    const i32 stepX[4] = {step, 0, -step, 0};
    const i32 stepY[4] = {0, step, 0, -step};
    i32 x = cx - h;
    i32 y = cy - h;
    if (test(Pack_Point(x, y))) return true;
    for (i32 side = 0; side < 4; ++side)
        for (;;) {
            const i32 nx = x + stepX[side];
            const i32 ny = y + stepY[side];
            if (nx < cx - h || nx > cx + h || ny < cy - h || ny > cy + h) break;
            x = nx;
            y = ny;
            if (test(Pack_Point(x, y))) return true;
        }
    return false;
}
