// The map clicks in the demo battle: the pointer put over a map point or a
// unit, the fog lifted so that every point is in sight, and a unit made for
// a team at an exact place.
#pragma once

#include <cstdlib>

#include "control/command/command_queue.h"
#include "core/object/k2object.h"
#include "tests/sim/control_battle.h"
#include "units/unit/unit_factory.h"
#include "world/fog/fog_grid.h"
#include "world/map/map.h"

namespace map_click_scene {

inline void Point_At(i32 x, i32 y) {
    MapPointX = static_cast<i16>(x);
    MapPointY = static_cast<i16>(y);
}

inline void Point_At(K2Object* object) {
    i16 at[3] = {};
    object->GetPosition(at);
    Point_At(at[0], at[1]);
}

inline u32 Where(K2Object* object) {
    i16 at[3] = {};
    object->GetPosition(at);
    return Pack_XY(at[0], at[1]);
}

inline void Reveal_Map() {
    FogRevealFlag = 1;
}

// A unit of the kind for the team at the place; the child ends with status
// 5 when the place does not take it.
inline Unit* Unit_At(i32 id, i32 team, i32 x, i32 y) {
    Unit* u = CreateUnit(-1, id, Pack_XY(x, y), CurrentMap->GetGroundHeight(x, y), team);
    if (!u) std::_Exit(5);
    return u;
}

}  // namespace map_click_scene
