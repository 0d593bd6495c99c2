// The gun of a defensive structure: it picks its own targets within reach,
// preferring units and other turrets to buildings; it spends neither uses
// nor MP.
#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/unit/unit_target.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/weapon_internal.h"
#include "units/weapon/weapon_kind_rules.h"
#include "units/weapon/weapon_kinds.h"

using weapon_detail::ACTION_ATTACK;
using namespace weapon_kind;

namespace {
constexpr u32 TRACE_TARGET_DEAD = 74280021;
constexpr u32 TRACE_TARGET_LOST = 74280022;
// The search goes 2 beyond the weapon's range, the same margin the attack reach adds before the
// half widths of target and owner.
constexpr i32 TARGET_SEARCH_SLACK = 2;
constexpr i32 NEW_TARGET_WAIT = 4;

// The six structure guns, and how far above the structure's foot each fires
// when its frame names no fire point; 0 for other weapons.
i32 Gun_Height(i32 id) {
    switch (id) {
        case 2917:
        case 2926:
        case 2931:
        case 2946:
            return 50;
        case 2939:
            return 20;
        case 2945:
            return 40;
        default:
            return 0;
    }
}
}  // namespace

// Needs a target holder, which Process ensures by finding a unit in it first. When the search
// finds nothing, or no search hook is set, the gun stops; otherwise the holder lets go of the old
// unit before it takes the new one.
i32 TurretWeapon::Retarget(u32 trace) {
    UnitTarget* holder = Target();
    auto find = Unit_Death_Hooks.findTargetInRange;
    // Structures are units; the search asks nothing of any other owner.
    K2Object* found = find ? find(dynamic_cast<Unit*>(owner), owner->GetSightRange(),
                                  GetRange() + TARGET_SEARCH_SLACK)
                           : nullptr;
    if (!found) {
        StopFiring();
        return 0;
    }
    holder->Release();
    holder->SetUnit(found, trace);
    return 1;
}

i32 TurretWeapon::Process() {
    if (owner->HasNewOrder()) {
        StopFiring();
        return 0;
    }
    // A place to fire at (an attack-mode click) is no target for a gun
    // that chooses its own.
    K2Object* t = Target_Unit();
    if (!t) {
        StopFiring();
        return 0;
    }
    if (t->GetLifeState() == 1) {
        if (!Retarget(TRACE_TARGET_DEAD)) return 0;
        // The search can return a unit that the range test still refuses; the gun then keeps it
        // and looks again in 4 ticks.
        if (!IsTargetInRange()) {
            stepInterval = NEW_TARGET_WAIT;
            return 1;
        }
        t = Target_Unit();
    }
    if (Spares_Ally(owner, definition, t)) {
        StopFiring();
        return 0;
    }
    if (Owner_Held(owner, definition)) {
        StopFiring();
        return 1;
    }
    // A building that is no turret sends the gun searching on every step, so a better target takes
    // over as soon as the search returns one. If it returns a building again, the gun fires at
    // that.
    if (!IsTargetInRange() || Misses_Kind(owner, definition, t) ||
        (t->IsStructure() && !t->IsTurretKind())) {
        if (!Retarget(TRACE_TARGET_LOST)) return 0;
        t = Target_Unit();
    }
    if (!swinging && owner->GetBoneCount() > 0) {
        const float diff = Turret_Turn(owner, Target()->GetPosition(), turretAngle);
        // The parameter counts 256ths of a full turn per step. With 8 the limit is 8 * PI / 128,
        // about 0.196 radians: a difference of 1.0 takes five limited steps, 2 ticks apart, and
        // the sixth closes the last 0.018 and fires at once.
        const float turn = static_cast<float>(definition->GetParamC()) * PI_F / 128.0f;
        if (std::fabs(diff) > turn) {
            turretAngle += diff > 0 ? turn : -turn;
            owner->SetBoneAngle(0, turretAngle);
            stepInterval = 2;
            return 1;
        }
        turretAngle += diff;
        owner->SetBoneAngle(0, turretAngle);
        // Marks the aiming as done: later steps go straight to Shoot until EndSwing clears it.
        swinging = 1;
    }
    return Shoot();
}

i32 TurretWeapon::Shoot() {
    if (owner->GetSubKind() != ACTION_ATTACK) owner->SetAction(ACTION_ATTACK);
    i16 o[3] = {};
    owner->GetPosition(o);
    i32 mx = 0;
    i32 my = 0;
    i32 mz = 0;
    i32 z = o[2] + 1;
    if (owner->GetFrameCount() != 0) {
        if (owner->ShapeTest(0, &mx, &my, &mz)) {
            z += mz;
        } else if (Gun_Height(id) != 0) {
            // The height is taken off y and not added to z: gun 2917 on a structure at y 300
            // launches its bullet at y 250, level with the foot.
            my = -Gun_Height(id);
            z = o[2];
        } else {
            // This frame has no fire point and the gun no fixed height, so nothing is launched and
            // the step is tried again later.
            stepInterval = weapon_kind::Next_Fire_Interval(owner);
            return 1;
        }
    }
    K2Object* bullet =
        Create_Bullet(definition->GetBulletId(), Pack_XY(o[0] + mx, o[1] + my), z, 0);
    K2Object* t = Target_Unit();
    i16 point[3] = {};
    Shot_Point(t, Target()->GetPosition(), point);
    const float heading =
        Game_Atan2(static_cast<float>(point[1] - o[1]), static_cast<float>(point[0] - o[0])) -
        HALF_PI;
    if (bullet) bullet->SetHeading(heading);
    if (Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(definition->GetParamAY(), owner);
    owner->SetHeading(heading);
    weapon_kind::Show_Firing_Effect(id, owner);
    if (!bullet) return Halt(this, 1);
    weapon_kind::Set_Up_Bullet(bullet, {owner, definition, t, point, owner->GetStatModifier(),
                                        owner->GetFrameCount() + GetReloadTime()});
    // Guns of fixed height just wait out the reload and stay aimed. For the others, ticks left to
    // a key frame mean another step within the same attack motion; without any, the swing ends and
    // the gun aims afresh after the reload.
    if (Gun_Height(id) != 0) {
        stepInterval = GetReloadTime();
    } else if (owner->GetTicksToKeyFrame() > 0) {
        stepInterval = owner->GetTicksToKeyFrame();
    } else {
        EndSwing();
        stepInterval = GetReloadTime();
    }
    return 1;
}
