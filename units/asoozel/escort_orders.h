// Orders a mothership gives its escorts, as a command of the team gives
// them.
#pragma once

#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "units/unit/unit.h"

// The reference a mothership holds on each escort in a place.
constexpr i32 ESCORT_REF = 0;
// The battle panel's event for a change of the escorts.
constexpr i32 PANEL_PARTS_CHANGED = 19;

inline void Order_Escort(Unit* part, i32 code, i32 team, i32 x = 0, i32 y = 0, i32 z = 0) {
    Cmd c{};
    c.code = code;
    c.team = static_cast<u8>(team);
    c.unit = part->InstanceIndex();
    c.executeTick = static_cast<i32>(GameTick);
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    c.z = static_cast<i16>(z);
    part->SetCmd(&c);
}

// A unit that is there and alive.
inline bool Escort_Live(const K2Object* o) {
    return o && const_cast<K2Object*>(o)->GetLifeState() == 0;
}
