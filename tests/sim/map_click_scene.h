// The map clicks in the demo battle: the pointer put over a map point or a
// unit, the fog lifted so that every point is in sight, and a unit made for
// a team at an exact place.
#pragma once

#include <cstdlib>
#include <string>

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

// The pointer on a point where the map picks the object: near its
// position, which a flyer's picture leaves; the child ends with status 6
// when no point near it picks it.
inline void Point_At(K2Object* object) {
    i16 at[3] = {};
    object->GetPosition(at);
    for (i32 r = 0; r <= 48; r += 4)
        for (i32 dy = -r; dy <= r; dy += 4)
            for (i32 dx = -r; dx <= r; dx += 4)
                if (CurrentMap->PickObjectAt(at[0] + dx, at[1] + dy) == object) {
                    Point_At(at[0] + dx, at[1] + dy);
                    return;
                }
    std::_Exit(6);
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

// The text with the object's instance index after a colon written as its
// name, so that expectations hold no index.
inline std::string Named(std::string text, K2Object* object, const char* name) {
    const std::string index = ":" + std::to_string(object->InstanceIndex());
    for (std::size_t at = text.find(index); at != std::string::npos; at = text.find(index, at))
        text.replace(at, index.size(), std::string(":") + name);
    return text;
}

}  // namespace map_click_scene
