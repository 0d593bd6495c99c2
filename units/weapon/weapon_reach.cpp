// The reach tests: whether the owner's target lies within the weapon's
// reach from a standing point, with the sizes of target and owner, a
// carrier that the owner rides, and the cargo that a carrier holds.
#include <algorithm>

#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_target.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_internal.h"

using namespace weapon_detail;

namespace {
constexpr i32 SIZE_LIMIT = 200;  // reaches above it ignore the sizes
constexpr i32 CARGO_REACH = 1000;

// The distance from an object's x to the right edge of its occupied rectangle.
i32 Half_Width(K2Object* o) {
    u32 ul = 0;
    u32 lr = 0;
    if (!o->GetOccupyRect(&ul, &lr)) return 0;
    i16 p[3] = {};
    o->GetPosition(p);
    return Packed_X(lr) - p[0];
}

// The reach of a carrier's cargo: its current weapon's range (plus extra)
// when it has one and the carrier has no weapon or is not 1115.
i32 Cargo_Reach(K2Object* carrier, K2Object* cargo, i32 extra) {
    K2Object* w = cargo->GetCurrentWeapon();
    if (w && (!carrier->GetCurrentWeapon() || carrier->ID() != CARRIER_1115))
        return Weapon_Range(w) + extra;
    return CARGO_REACH;
}

K2Object* Cargo_Of(K2Object* carrier) {
    K2Object* cargo = carrier->GetFirstPassenger();
    if (!cargo) Report_System_Error(87123, "PickupUnit NOT EXIST!!!!!!!!!!!!!!!!!!!!!");
    return cargo;
}

struct Measure {
    i32 distance;
    i32 reach;
    bool inReach;
};

// The distance to the target point from a standing point (sx, sy) and the
// reach; code is the fatal report's when there is no target point.
Measure Measure_From(Weapon* w, K2Object* owner, UnitTarget* holder, i32 sx, i32 sy, i32 code) {
    const i16* p = holder && holder->inUse ? holder->GetPosition() : nullptr;
    if (!p) Report_System_Error(code, "NULL Target Position in Weapon::InAttackRange\n");
    K2Object* t = holder->unit;
    i32 d = Flat_Distance(sx, sy, p[0], p[1]);
    const i32 reach = w->GetRange() + 2;
    if (t && reach <= SIZE_LIMIT) d -= Half_Width(t) + Half_Width(owner);
    i16 o[3] = {};
    owner->GetPosition(o);
    if (owner->IsRiding() && !owner->IsCarrier()) {
        K2Object* carrier = Instance_At(owner->GetCarrierIndex());
        if (!carrier) Report_System_Error(3735211, "RideOwner NOT EXIST!!!!!!!!!!!!!!!!!!!!!");
        i16 c[3] = {};
        carrier->GetPosition(c);
        d -= Flat_Distance(sx, sy, c[0], c[1]);
    }
    if (!owner->IsCarrier()) return {d, reach, reach >= d};
    K2Object* cargo = Cargo_Of(owner);
    i16 c[3] = {};
    cargo->GetPosition(c);
    const i32 cx = c[0] + (sx - o[0]);
    const i32 cy = c[1] + (sy - o[1]);
    i32 cargoDistance = Flat_Distance(cx, cy, p[0], p[1]);
    if (t) cargoDistance -= Half_Width(t);
    if (owner->GetLayer() == 1) cargoDistance -= Flat_Distance(sx, sy, cx, cy);
    const i32 cargoReach = Cargo_Reach(owner, cargo, 2);
    return {std::max(d, cargoDistance), std::min(reach, cargoReach),
            reach >= d && cargoDistance <= cargoReach};
}
}  // namespace

i32 Weapon::InAttackRange(i32 xy, i32 z) {
    (void)z;
    const u32 p = static_cast<u32>(xy);
    return Measure_From(this, owner, Target(), Packed_X(p), Packed_Y(p), 21961234).inReach ? 1 : 0;
}

i32 Weapon::IsTargetInRange() {
    i16 o[3] = {};
    owner->GetPosition(o);
    return InAttackRange(static_cast<i32>(Pack_XY(o[0], o[1])), o[2]);
}

i32 Weapon::InAttackRangeAt(i32 xy, i32 z, i32* distance, i32* reach) {
    (void)z;
    const u32 p = static_cast<u32>(xy);
    const Measure m = Measure_From(this, owner, Target(), Packed_X(p), Packed_Y(p), 4373625);
    *distance = m.distance;
    *reach = m.reach;
    return m.inReach ? 1 : 0;
}

i32 Weapon::GetAttackReach() {
    i32 reach = GetRange() + 2;
    K2Object* t = Target_Unit();
    if (t && reach <= SIZE_LIMIT) reach += Half_Width(t) + Half_Width(owner);
    return reach;
}

bool Weapon::InLeashRange() {
    auto* anchor = static_cast<UnitTarget*>(owner->GetTarget2());
    const i16* a = anchor && anchor->inUse ? anchor->GetPosition() : nullptr;
    if (!a) return true;
    i16 o[3] = {};
    owner->GetPosition(o);
    if (Flat_Distance(o[0], o[1], a[0], a[1]) >= GetRange()) return false;
    if (!owner->IsCarrier()) return true;
    K2Object* cargo = Cargo_Of(owner);
    i16 c[3] = {};
    cargo->GetPosition(c);
    return Flat_Distance(c[0], c[1], a[0], a[1]) <= Cargo_Reach(owner, cargo, 0);
}
