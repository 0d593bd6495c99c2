// Sites for a team's command centre on squares around its bases: a box of
// 250 pixels that is free, off raised cells and clear of the deposits.
#include <algorithm>

#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"
#include "core/object/k2object.h"
#include "world/map/map.h"

namespace {

constexpr i32 CENTRE_FIRST_HALF = 350;
constexpr i32 CENTRE_HALF_STEP = 50;
constexpr i32 CENTRE_HALF_LIMIT = 700;
constexpr i32 CENTRE_STEP = 150;
constexpr i32 CENTRE_BOX_HALF = 125;
constexpr i32 CENTRE_EDGE_MARGIN = 50;
constexpr i32 CENTRE_ORE_KEEP_OFF = 100;
constexpr i32 CENTRE_TERRAIN_COLUMN = 64;
constexpr i32 CENTRE_TERRAIN_ROW = 32;
constexpr i32 CENTRE_FEW = 2;

bool Centre_Fits(i32 type, u32 point, MapPos* at) {
    Map* m = CurrentMap;
    const u32 boxTopLeft = Pack_XY(-CENTRE_BOX_HALF, -CENTRE_BOX_HALF);
    const u32 boxBottomRight = Pack_XY(CENTRE_BOX_HALF, CENTRE_BOX_HALF);
    if (!Site_Box_Clear_Of_Edges(boxTopLeft, boxBottomRight, point, CENTRE_EDGE_MARGIN))
        return false;
    const i32 x = Packed_X(point);
    const i32 y = Packed_Y(point);
    // Whole division turns pixels into a terrain cell: (1000, 500) falls in column 15, row 15.
    // Only the cell under the centre point is looked at, not the whole box.
    if (m->CellHasRaisedTile(x / CENTRE_TERRAIN_COLUMN, y / CENTRE_TERRAIN_ROW)) return false;
    if (m->FootprintNearKiOre(type, point) || m->IsNearKiOreSite(point, CENTRE_ORE_KEEP_OFF))
        return false;
    *at = {point, static_cast<i16>(Site_Ground_Z(point))};
    // The area test is given the point with its ground height, so at is filled before it. A failed
    // test leaves at written, and only a true result makes it a site.
    return m->IsAreaFree(Pack_XY(x - CENTRE_BOX_HALF, y - CENTRE_BOX_HALF),
                         Pack_XY(x + CENTRE_BOX_HALF, y + CENTRE_BOX_HALF), at, at->z) != 0;
}

struct BaseChoice {
    Base* base;
    i32 units;
    i32 centres;
};

// Bases with few centres prefer the one with more; once either has many,
// fewer comes first.
bool Centre_Order(const BaseChoice& a, const BaseChoice& b) {
    // The two rules together give one consistent order, which the sort needs: centre counts 0, 1,
    // 2, 3 and 4 end up as 2, 1, 0, 3, 4.
    if (a.centres <= CENTRE_FEW && b.centres <= CENTRE_FEW) return a.centres > b.centres;
    return a.centres < b.centres;
}

}  // namespace

i32 AI_FindCentreSite(Base* base, i16* site) {
    if (!CurrentMap) return 0;
    const auto* team = static_cast<const TeamRecord*>(base->parent);
    // A base without a parent team asks with tribe -1.
    const i32 type = TeamTribe_BaseType(team ? team->tribe : -1);
    const i32 cx = base->centre[0];
    const i32 cy = base->centre[1];
    // Half sides run 350, 400 and so on to 650; 700 itself is not tried, which makes seven
    // squares, the smallest first.
    for (i32 h = CENTRE_FIRST_HALF; h < CENTRE_HALF_LIMIT; h += CENTRE_HALF_STEP) {
        MapPos at{};
        if (Site_Walk_Square(cx, cy, h, CENTRE_STEP,
                             [&](u32 p) { return Centre_Fits(type, p, &at); })) {
            Site_Write(site, at);
            return 1;
        }
    }
    return 0;
}

i32 AI_FindCentreSiteNearBases(TeamRecord* team, i16* site) {
    const i32 type = TeamTribe_BaseType(team->tribe);
    BaseChoice choices[TEAM_BASES];
    i32 n = 0;
    for (Base* b : team->bases)
        if (b) choices[n++] = {b, b->count, b->CountType(type)};
    // Being stable, the sort leaves bases with equal centre counts in the order of the team's
    // list.
    std::stable_sort(choices, choices + n, Centre_Order);
    for (i32 i = 0; i < n; ++i)
        if (AI_FindCentreSite(choices[i].base, site)) return 1;
    return 0;
}
