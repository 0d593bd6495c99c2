// A builder founding its faction's main building: the computer players'
// searches choose the site, and the unit gives itself the build order.
#include <algorithm>
#include <iterator>

#include "core/object/object_grid.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_ops_hooks.h"
#include "world/map/map.h"

namespace {

constexpr i32 BUILD_DELAY = 60;
constexpr i32 SITE_SEARCH_MODE = 1;

struct Founding {
    i32 builder;
    i32 structure;
};

constexpr Founding FOUNDINGS[] = {{1026, 1550}, {1051, 1515}, {1127, 1555}};
// The one main building the builder moves to and changes into.
constexpr i32 CHANGES_INTO = 1555;

// A corner of the search rectangle kept on the map, when there is one.
u32 On_Map(u32 corner) {
    if (!CurrentMap) return corner;
    const i32 right = CurrentMap->objectColumns * OBJECT_CELL_SIZE - 1;
    const i32 bottom = CurrentMap->objectRows * OBJECT_CELL_SIZE - 1;
    return Pack_XY(std::clamp<i32>(Packed_X(corner), 0, std::max(right, 0)),
                   std::clamp<i32>(Packed_Y(corner), 0, std::max(bottom, 0)));
}

}  // namespace

i32 Unit::FoundMainBuilding() {
    const Founding* f = std::find_if(std::begin(FOUNDINGS), std::end(FOUNDINGS),
                                     [this](const Founding& c) { return c.builder == ID(); });
    if (f == std::end(FOUNDINGS)) return 1;
    const UnitOpsHooks& h = Unit_Ops_Hooks;
    u32 corner1 = 0, corner2 = 0;
    if (!h.findExpansionSiteOnMap ||
        !h.findExpansionSiteOnMap(team, &corner1, &corner2, Pack_XY(x, y)))
        return 1;
    corner1 = On_Map(corner1);
    corner2 = On_Map(corner2);
    i16 site[3] = {};
    if (!h.placeBuilding || !h.placeBuilding(team, SITE_SEARCH_MODE, corner1, corner2, site,
                                             f->structure, this, Map_GetRegionAt(x, y, z)))
        return 1;
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame() + BUILD_DELAY;
    c.code = f->structure == CHANGES_INTO ? ORDER_MOVE_THEN_CHANGE : ORDER_BUILD;
    c.team = team;
    c.unit = InstanceIndex();
    c.param1 = f->structure;
    c.x = site[0];
    c.y = site[1];
    c.z = site[2];
    SetCmd(&c);
    return 1;
}
