// The weapon files' shared numbers and small helpers.
#pragma once

#include <cmath>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "platform/types.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_consts.h"

class K2Object;

namespace weapon_detail {

// Motion actions of the owner.
constexpr i32 ACTION_ATTACK = 3;
constexpr i32 ACTION_READY = 9;

// Target-kind mask bits of the weapon definition.
constexpr i32 TARGET_GROUND = 0x39;
constexpr i32 TARGET_AIR = 0x06;

// Step intervals of a step that waits by distance.
constexpr i32 NEAR_INTERVAL = 2;
constexpr i32 FAR_INTERVAL = 12;
constexpr i64 NEAR_DISTANCE = 500;

constexpr i32 WEAPON_SDI_LOCK = 2277;

// Angles of the aim.

// Status bits of the owner: mask 1, mask 2.
constexpr i32 M1_SINGLE_SHOT_BLOCK = 0x10;
constexpr i32 M1_HELD = 0x800000 | 0x20;
constexpr i32 M2_HELD = 0x80 | 0x1000;
constexpr i32 M2_POSSESSED = 0x80;
constexpr i32 M2_AIR_STRIKE = 0x2;
constexpr i32 M2_AIRBORNE = 0x10000;

// The relation mask that spares allies; fire flags of a weapon centred on
// its owner; the order a bullet flies by; the owner's reference per bullet.
constexpr i32 ONLY_ENEMIES = 1;
constexpr i32 SELF_CENTRED = 256;
constexpr u32 REF_BULLET = 99990004;

// The weapons whose motion starts with the tribe's sound.
bool Is_Sound_Weapon(i32 id);

// The minor of the owner's motion, 0 when unknown.
i32 Owner_Minor(K2Object* owner);

// The live object of an instance index, null for none or out of the table.
inline K2Object* Instance_At(i32 index) {
    return index >= 0 && index < _gMaxInstances ? Index2Ptr(index) : nullptr;
}

// The horizontal distance, truncated.
inline i32 Flat_Distance(i32 ax, i32 ay, i32 bx, i32 by) {
    const double dx = ax - bx;
    const double dy = ay - by;
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
}

// Flying is the air layer.
inline bool Flies(K2Object* o) {
    return o->GetLayer() == 1;
}

}  // namespace weapon_detail
