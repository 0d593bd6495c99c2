// A vehicle's turret gun: the turret bone turns towards the target at half
// the hull's rate while the hull may go on moving; no MP is spent.
#include <algorithm>
#include <cmath>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "units/unit/unit_place_hooks.h"
#include "units/unit/unit_target.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/weapon_internal.h"
#include "units/weapon/weapon_kind_rules.h"
#include "units/weapon/weapon_kinds.h"

using weapon_detail::ACTION_ATTACK;
using namespace weapon_kind;

namespace {
// Losing range costs the turret at least this many ticks before it fires.
constexpr u32 RANGE_LOST_DELAY = 10;
constexpr i32 TURRET_QUICK_RELOAD = 6;
constexpr i32 FATAL_NEGATIVE_WAIT = 2053638;
}  // namespace

// Checks the orders, target and range first, then either continues the swing or turns the turret.
// A new order is ignored during a swing, but a lost target or a held owner stops the weapon even
// then.
i32 TankTurret::Process() {
    if (owner->HasNewOrder() && !swinging) {
        StopFiring();
        return 0;
    }
    K2Object* t = Target_Unit();
    if ((t && (t->GetLifeState() == 1 || t->IsCloaked() || Spares_Ally(owner, definition, t) ||
               Misses_Kind(owner, definition, t))) ||
        Owner_Held(owner, definition) || !InLeashRange()) {
        StopFiring();
        return 1;
    }
    if (!IsTargetInRange()) {
        if (owner->GetMotionFlag() || !owner->GetMover()) {
            StopFiring();
            return 0;
        }
        if (state != WEAPON_OUT_OF_RANGE) {
            EndSwing();
            // The delay only ever extends the wait: at tick 500 a readyTick of 505 becomes 510,
            // while 520 stays.
            readyTick = std::max(readyTick, GameTick + RANGE_LOST_DELAY);
            state = WEAPON_OUT_OF_RANGE;
            owner->Process();
        }
        stepInterval = Distance_Interval();
        return 1;
    }
    stepInterval = 2;
    if (Waits_In_Range(this, owner, Distance_Interval())) return 1;
    // The gun aims by turning bone 0, so an owner without bones cannot use it.
    if (owner->GetBoneCount() < 1) return Halt(this, 0);
    if (swinging) return Swing_Step();

    const i16* p = Target()->GetPosition();
    turretAngle = owner->GetBoneAngle(0);
    const float diff = Turret_Turn(owner, p, turretAngle);
    // The largest turn per step: a ParamC of 64 gives PI/4, or 45 degrees.
    const float turn = static_cast<float>(definition->GetParamC()) * PI_F / 256.0f;
    stepInterval = 1;
    if (std::fabs(diff) <= turn) {
        turretAngle += diff;
        if (GameTick < readyTick) return 1;
        owner->SetAction(ACTION_ATTACK);
        // The next shot is timed from the start of the motion: at tick 1000, with 12 frames and a
        // reload time of 30, the turret is ready again at 1042.
        readyTick = GameTick + static_cast<u32>(owner->GetFrameCount() + GetReloadTime());
        swinging = 1;
    } else {
        turretAngle += diff > 0 ? turn : -turn;
    }
    owner->SetBoneAngle(0, turretAngle);
    return 1;
}

i32 TankTurret::Swing_Step() {
    const bool single = Is_Single_Shot(definition);
    if (owner->GetFrameCount() == 0 || !owner->CanStepAnimation()) {
        // A motion without frames never reaches a fire frame, so the shell is released right here.
        // A motion that has run out was past its fire frame and only ends the swing.
        const bool atOnce = owner->GetFrameCount() == 0;
        swinging = 0;
        if (single) {
            owner->ResetWeaponIndex();
            StopFiring();
        } else {
            EndSwing();
        }
        if (!atOnce) {
            stepInterval = 2;
            return 1;
        }
        // The wait is capped at 6 ticks: a reload time of 20 gives 6, one of 4 stays 4. The full
        // reload is still enforced by readyTick.
        stepInterval = std::min(GetReloadTime(), TURRET_QUICK_RELOAD);
        return Release_Shell(0, 0, 0);
    }
    i32 mx = 0;
    i32 my = 0;
    i32 mz = 0;
    const bool firePoint = owner->ShapeTest(0, &mx, &my, &mz) != 0;
    // Sleeps until the next key frame, or without one until the motion ends. A negative remainder
    // is a fatal error because it cannot serve as a wait.
    const i32 toFire = owner->GetTicksToKeyFrame();
    if (toFire > 0) {
        stepInterval = toFire;
    } else {
        stepInterval = owner->GetAnimationTicksLeft();
        if (stepInterval < 0) System_Error(FATAL_NEGATIVE_WAIT);
    }
    return firePoint ? Release_Shell(mx, my, mz) : 1;
}

// Makes the shell at the muzzle, one unit higher than the offset says. The muzzle offset is zero
// for a motion without frames, so the shell then starts at the owner.
i32 TankTurret::Release_Shell(i32 muzzleX, i32 muzzleY, i32 muzzleZ) {
    i16 o[3] = {};
    owner->GetPosition(o);
    K2Object* bullet = Create_Bullet(
        definition->GetBulletId(), Pack_XY(o[0] + muzzleX, o[1] + muzzleY), o[2] + muzzleZ + 1, 0);
    owner->OnPlaced();
    if (Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(definition->GetParamAY(), owner);
    // A failed shell stops the weapon before a use is counted.
    if (!bullet) {
        StopFiring();
        return 1;
    }
    ObjectDef* bulletDef = Find_Definition(definition->GetBulletId());
    const i32 damage = bulletDef ? bulletDef->GetDamage() : 0;
    // Each level adds a tenth of the bullet's damage, cut to a whole number: level 1 with damage
    // 55 gives 5.
    const i32 bonus = static_cast<i32>(owner->GetLevel() * damage * 0.1);
    K2Object* t = Target_Unit();
    i16 point[3] = {};
    // The shot point is worked out at release and not when the swing began, so it follows a target
    // that has moved since.
    Shot_Point(t, Target()->GetPosition(), point);
    weapon_kind::Set_Up_Bullet(bullet,
                               {owner, definition, t, point, owner->GetStatModifier() + bonus,
                                owner->GetFrameCount() + GetReloadTime()});
    weapon_kind::Show_Firing_Effect(id, owner);
    --usesLeft;
    return 1;
}
