// The demo battle's units found by kind, team and order, so that a test
// holds no instance index that the next change of the demo's map or script
// renumbers. The map's units are created in the order of their indexes.
#pragma once

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"

// The demo battle's neutral team: the map's team 8 becomes the team after
// the two players'.
constexpr i32 DEMO_NEUTRAL_TEAM = 2;

// The index of the nth (from 0) instance of the kind on the team, counted
// in index order; -1 when there are fewer.
inline i32 Demo_Unit_Index(i32 kind, i32 team, i32 nth = 0) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->ID() == kind && o->GetTeam() == team && nth-- == 0) return i;
    }
    return -1;
}

// That instance, or null.
inline K2Object* Demo_Unit(i32 kind, i32 team, i32 nth = 0) {
    const i32 i = Demo_Unit_Index(kind, team, nth);
    return i < 0 ? nullptr : InstTbl[i];
}
