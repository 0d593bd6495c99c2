/*
 * Gives the site searches their common steps. A search first fills the neighbour lists for its
 * rectangle, then passes each point through the candidate test, which snaps it, puts it on the
 * ground and compares regions. Points that pass go on to the search's own tests and to the
 * build-site rules, which read those lists, and the winner is written out as three 16-bit values.
 * The helpers keep no state of their own; they read the current map and draw from the game's
 * random sequence.
 */
#include "ai/site/site_common.h"

#include "ai/site/ai_site.h"
#include "ai/team/team.h"
#include "control/place/build_orders.h"
#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "units/build/build_bits.h"
#include "world/map/map.h"

namespace {

// Widens the rectangle so that the rules also see neighbours standing just outside it when a site
// lies near its edge.
constexpr i32 SITE_LIST_MARGIN = 100;
constexpr i32 FLAG_PLACES_BUILDINGS = 0x1000000;
constexpr i32 FLAG_DEPOSIT = 0x40000;
constexpr i32 FLAG_NEUTRAL_OTHER = 0x2000000;
// The tribe whose structures place no buildings of their own.
constexpr i32 TRIBE_WITHOUT_BUILDERS = 1;
constexpr i32 SITE_MAP_CELL = 64;
// Not the same set as Site_Is_Free_Placed uses: 1545 is only here, so it skips the region test but
// gets no start point toward the enemy.
constexpr i32 FREE_PLACED[] = {1117, 1517, 1531, 1545, 1546};

i32 Is_Finished(K2Object* unit) {
    return unit->TestEffect(BIT_UNDER_CONSTRUCTION, 0) ? 0 : 1;
}

// Without a game info manager the answer is false, so the region test stays on.
bool Is_Campaign() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->gameType == GAME_CAMPAIGN;
}

// Types that may stand outside the builder's region, the tower of the
// region test included.
bool Skips_Region_Test(i32 id) {
    for (i32 t : FREE_PLACED)
        if (t == id) return true;
    return false;
}

// Coordinates are packed as 16-bit halves. Near the limit 32700 + 100 = 32800 would wrap to -32736
// and turn the rectangle inside out; here it stops at 32767.
i32 Clamp_I16(i32 v) {
    return v < -32768 ? -32768 : v > 32767 ? 32767 : v;
}

}  // namespace

// A count is written only when its team exists, so the lists must come in fresh, with their counts
// at zero.
void Site_Collect_Lists(i32 teamIndex, u32 c1, u32 c2, SiteLists* lists) {
    const u32 rect[2] = {Pack_XY(Clamp_I16(Packed_X(c1) - SITE_LIST_MARGIN),
                                 Clamp_I16(Packed_Y(c1) - SITE_LIST_MARGIN)),
                         Pack_XY(Clamp_I16(Packed_X(c2) + SITE_LIST_MARGIN),
                                 Clamp_I16(Packed_Y(c2) + SITE_LIST_MARGIN))};
    const TeamRecord* team = Team_At(teamIndex);
    if (team && team->tribe != TRIBE_WITHOUT_BUILDERS)
        lists->builderCount = CollectUnitsFiltered(team, 0, FLAG_PLACES_BUILDINGS, 0, 0, rect,
                                                   lists->builders, SITE_BUILDERS_MAX, Is_Finished);
    GameInfoManager* gim = GetGameInfoManager();
    const auto* neutral = static_cast<const TeamRecord*>(gim ? gim->FindNeutralTeam() : nullptr);
    if (!neutral) return;
    lists->depositCount = CollectUnitsFiltered(neutral, 0, FLAG_DEPOSIT, 0, 0, rect,
                                               lists->deposits, SITE_NEUTRALS_MAX, nullptr);
    lists->otherCount = CollectUnitsFiltered(neutral, 0, FLAG_NEUTRAL_OTHER, 0, 0, rect,
                                             lists->others, SITE_NEUTRALS_MAX, nullptr);
}

// The lists must have been filled by Site_Collect_Lists for the same search, since only the
// counted entries are passed on.
bool Site_Rules_Accept(i32 id, u32 xy, SiteLists* lists) {
    return IsValidBuildSite(id, xy, lists->builders, lists->builderCount, lists->deposits,
                            lists->depositCount, lists->others, lists->otherCount, nullptr) != 0;
}

bool Site_Candidate(i32 id, u32 point, i32 region, MapPos* out) {
    if (!CurrentMap) return false;
    i32 z = 0;
    // Snapping comes first so that the height and region belong to the point that would be built
    // on, not to the raw one.
    const u32 ground = CurrentMap->GroundPoint(AI_SnapToGrid(id, point), &z);
    if (ground == 0xFFFFFFFFu) return false;
    if (region != 0 && !Is_Campaign() && !Skips_Region_Test(id) &&
        Map_GetRegionAt(Packed_X(ground), Packed_Y(ground), z) != region)
        return false;
    *out = {ground, static_cast<i16>(z)};
    return true;
}

i32 Site_Map_Width() {
    return CurrentMap ? CurrentMap->objectColumns * SITE_MAP_CELL : 0;
}

i32 Site_Map_Height() {
    return CurrentMap ? CurrentMap->objectRows * SITE_MAP_CELL : 0;
}

// The box corners are offsets from the point. The low sides may touch the margin, the high sides
// may not: with margin 100, a box of -48 to 48 and a map 8192 wide, x runs from 148 to 8043.
bool Site_Box_Clear_Of_Edges(u32 topLeft, u32 bottomRight, u32 point, i32 margin) {
    const i32 x = Packed_X(point);
    const i32 y = Packed_Y(point);
    return x + Packed_X(topLeft) >= margin && y + Packed_Y(topLeft) >= margin &&
           x + Packed_X(bottomRight) < Site_Map_Width() - margin &&
           y + Packed_Y(bottomRight) < Site_Map_Height() - margin;
}

void Site_Footprint_Box(i32 id, u32* topLeft, u32* bottomRight, i32 fallback) {
    *topLeft = 0;
    *bottomRight = 0;
    GetEffectiveArea(id, SITE_AREA_CALLER, topLeft, bottomRight);
    // Two zero corners mean no measured area. A fallback of 110 then gives a box from -110 to 110,
    // while 0 leaves a single point.
    if (*topLeft == 0 && *bottomRight == 0) {
        *topLeft = Pack_XY(-fallback, -fallback);
        *bottomRight = Pack_XY(fallback, fallback);
    }
}

void Site_Write(i16* site, const MapPos& at) {
    site[0] = Packed_X(at.xy);
    site[1] = Packed_Y(at.xy);
    site[2] = at.z;
}

i32 Site_Ground_Z(u32 xy) {
    i32 z = 0;
    if (!CurrentMap || CurrentMap->GroundPoint(xy, &z) == 0xFFFFFFFFu) return 0;
    return z;
}

u32 Site_Rect_Centre(u32 c1, u32 c2) {
    return Pack_XY((Packed_X(c1) + Packed_X(c2)) / 2, (Packed_Y(c1) + Packed_Y(c2)) / 2);
}

// For corners (0,0) and (400,200) the centre is (200,100), so x is drawn from 100 up to 299 and y
// from 50 up to 149.
u32 Site_Random_Inner_Point(u32 c1, u32 c2) {
    const u32 c = Site_Rect_Centre(c1, c2);
    const i32 x1 = Packed_X(c1) + (Packed_X(c) - Packed_X(c1)) / 2;
    const i32 y1 = Packed_Y(c1) + (Packed_Y(c) - Packed_Y(c1)) / 2;
    const i32 x2 = Packed_X(c2) - (Packed_X(c2) - Packed_X(c)) / 2;
    const i32 y2 = Packed_Y(c2) - (Packed_Y(c2) - Packed_Y(c)) / 2;
    // A middle half of no width or height has no random point to draw.
    if (x2 == x1 || y2 == y1) return c;
    // x is drawn before y; swapping the two would give another point from the same random
    // sequence.
    const i32 x = x1 + GameRandom() % (x2 - x1);
    const i32 y = y1 + GameRandom() % (y2 - y1);
    return Pack_XY(x, y);
}

// Only ids 1501 to 1999 are snapped. With a grid of 16, x = 100 becomes 96, or 104 when flag 0x01
// asks for the middle of the cell; 0x10 does the same for y.
u32 AI_SnapToGrid(i32 id, u32 point) {
    if (id < 1501 || id > 1999) return point;
    const ObjectDef* def = Find_Definition(id);
    const i32 flags = def ? def->GetFootprintFlags() : 0;
    const i32 x = Packed_X(point) / SITE_GRID * SITE_GRID + ((flags & 0x01) ? SITE_GRID / 2 : 0);
    const i32 y = Packed_Y(point) / SITE_GRID * SITE_GRID + ((flags & 0x10) ? SITE_GRID / 2 : 0);
    return Pack_XY(x, y);
}
