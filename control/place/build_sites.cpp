// Where a structure may stand: away from the neutral sites for a command
// centre, off raised tiles, and inside a build centre's reach unless the
// kind needs none.
#include <cmath>

#include "control/place/build_orders.h"
#include "control/place/place_hooks.h"
#include "control/place/place_kinds.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/tables/game_tables.h"
#include "world/map/map.h"

// Answers whether a structure may stand at a packed map position, for the local player through
// IsPlayerBuildSite and for the computer players through IsValidBuildSite. The first finds neutral
// sites and the nearest build centre through Place_Hooks, the second searches lists handed in by
// its caller. Both test the map bounds first, then the neutral sites, then the raised tile and
// last the build centre, and the first failing test ends the check with 0. BuildCentreReach gives
// both the same reach for a centre of a given kind.
PlaceHooks Place_Hooks;

namespace {

constexpr i32 KI_SITE_KEEP_OFF = 160;
constexpr i32 ORE_SITE_KEEP_OFF = 192;
constexpr i32 VILLAGE_KEEP_OFF = 192;
constexpr i32 OBJECT_CELL = 64;
constexpr i32 TERRAIN_ROW_HEIGHT = 32;
constexpr i32 FREE_TRIBE = 2;

// This set differs from the one in Needs_No_Centre: PLACE_ALLOY_EXTRACTOR keeps off neutral sites
// yet needs a build centre, while PLACE_COMMAND_CENTER is the reverse.
bool Is_Command_Centre_Kind(i32 id) {
    return id == PLACE_TEMPLE || id == PLACE_ALLOY_EXTRACTOR || id == PLACE_CASTLE;
}

// Kinds that stand anywhere, without a build centre near.
bool Needs_No_Centre(i32 id) {
    return id == PLACE_TEMPLE || id == PLACE_CASTLE || id == PLACE_COMMAND_CENTER;
}

// The cast drops the fraction, so offsets of 160 and 15 (160.7) count as 160 and are not farther
// than a limit of 160.
i32 Plane_Distance(const i16* a, const i16* b) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
}

i32 Space_Distance(const i16* a, const i16* b) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Null means that no such object was found, which counts as far enough.
bool Farther_Than(K2Object* o, const i16* at, i32 distance) {
    if (!o) return true;
    i16 p[3];
    o->GetPosition(p);
    return Plane_Distance(at, p) > distance;
}

bool All_Farther_Than(K2Object** list, i32 count, const i16* at, i32 distance) {
    for (i32 i = 0; i < count; ++i)
        if (list && !Farther_Than(list[i], at, distance)) return false;
    return true;
}

// Has to pass before On_Raised_Tile, which uses CurrentMap without a null test. Negative pixels
// are refused before the division, since -5 / 64 is 0 and would pass as column 0.
bool Cell_On_Map(i32 x, i32 y) {
    const Map* m = CurrentMap;
    if (!m || x < 0 || y < 0) return false;
    return x / OBJECT_CELL < m->objectColumns && y / OBJECT_CELL < m->objectRows;
}

// Columns are 64 pixels wide but rows only 32 high: pixel (130, 100) is column 2, row 3.
bool On_Raised_Tile(i32 x, i32 y) {
    return CurrentMap->CellHasRaisedTile(x / OBJECT_CELL, y / TERRAIN_ROW_HEIGHT) != 0;
}

}  // namespace

// The id is that of the standing build centre, not of the structure being placed.
i32 BuildCentreReach(i32 id) {
    switch (id) {
        case PLACE_TEMPLE_FOUNDER:
            return 100;
        case PLACE_TEMPLE:
            return 350;
        case PLACE_COMMAND_CENTER:
            return 400;
        default:
            return 500;
    }
}

i32 IsPlayerBuildSite(i32 team, i32, i32 structureId, u32 position, K2Object** centre) {
    const i32 x = Packed_X(position);
    const i32 y = Packed_Y(position);
    if (!Cell_On_Map(x, y)) return 0;
    const i16 at[3] = {static_cast<i16>(x), static_cast<i16>(y), 0};
    if (Is_Command_Centre_Kind(structureId)) {
        // A hook that is not set gives null, so its keep-off rule lapses instead of blocking the
        // site.
        const PlaceHooks& h = Place_Hooks;
        if (!Farther_Than(h.findKiSiteNear ? h.findKiSiteNear(at) : nullptr, at,
                          KI_SITE_KEEP_OFF) ||
            !Farther_Than(h.findOreSiteNear ? h.findOreSiteNear(at) : nullptr, at,
                          ORE_SITE_KEEP_OFF) ||
            !Farther_Than(h.findVillageNear ? h.findVillageNear(at) : nullptr, at,
                          VILLAGE_KEEP_OFF))
            return 0;
    }
    if (On_Raised_Tile(x, y)) return 0;
    if (GetTribeById(structureId) == FREE_TRIBE) return 1;
    // The returns above leave the caller's pointer untouched; from here it is null unless a centre
    // is found, even one out of reach.
    if (centre) *centre = nullptr;
    if (Needs_No_Centre(structureId)) return 1;
    i32 z = 0;
    const u32 ground = CurrentMap->GroundPoint(position, &z);
    K2Object* nearest = Place_Hooks.findNearestBuildCenter
                            ? Place_Hooks.findNearestBuildCenter(team, ground, z)
                            : nullptr;
    if (!nearest) return 0;
    if (centre) *centre = nearest;
    const i16 from[3] = {Packed_X(ground), Packed_Y(ground), static_cast<i16>(z)};
    i16 p[3];
    nearest->GetPosition(p);
    // Height counts here, unlike in IsValidBuildSite: a centre 480 pixels across and 200 in height
    // is 520 away, outside the default reach of 500, though its plane distance would pass.
    return Space_Distance(from, p) <= BuildCentreReach(nearest->ID()) ? 1 : 0;
}

i32 IsValidBuildSite(i32 structureId, u32 position, K2Object** builders, i32 builderCount,
                     K2Object** second, i32 secondCount, K2Object** third, i32 thirdCount,
                     K2Object** builderOut) {
    const i32 x = Packed_X(position);
    const i32 y = Packed_Y(position);
    if (!Cell_On_Map(x, y)) return 0;
    const i16 at[3] = {static_cast<i16>(x), static_cast<i16>(y), 0};
    if (Is_Command_Centre_Kind(structureId) &&
        (!All_Farther_Than(second, secondCount, at, KI_SITE_KEEP_OFF) ||
         !All_Farther_Than(third, thirdCount, at, VILLAGE_KEEP_OFF)))
        return 0;
    if (On_Raised_Tile(x, y)) return 0;
    if (builderOut) *builderOut = nullptr;
    if (GetTribeById(structureId) == FREE_TRIBE || Needs_No_Centre(structureId)) return 1;
    // The first builder in list order whose reach covers the site wins, not the nearest one.
    for (i32 i = 0; i < builderCount; ++i) {
        K2Object* b = builders ? builders[i] : nullptr;
        if (!b) continue;
        i16 p[3];
        b->GetPosition(p);
        if (Plane_Distance(at, p) > BuildCentreReach(b->ID())) continue;
        if (builderOut) *builderOut = b;
        return 1;
    }
    return 0;
}

K2Object* PlaceObjectAt(i32 index) {
    return InstTbl && index >= 0 && index < _gMaxInstances ? InstTbl[index] : nullptr;
}
