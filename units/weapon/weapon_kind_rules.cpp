/*
 * Holds the decisions and the bullet set-up shared by the weapon kinds' steps. The tests read the
 * owner's effect bits, the weapon definition and the target's layer, and change nothing. Halt and
 * Waits_In_Range write the weapon's state, and the latter may also run the owner's Process. For a
 * launch, Shot_Point supplies the point that Set_Up_Bullet turns into the bullet's move order.
 */
#include "units/weapon/weapon_kind_rules.h"

#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/tables/angles.h"
#include "core/tables/sfx_tables.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_internal.h"
#include "world/world_hooks.h"

namespace weapon_kind {

i32 Halt(Weapon* weapon, i32 result) {
    weapon->SetState(WEAPON_STOPPED);
    return result;
}

// The result is at least 1, so a step that waits on it is put off by a tick or more.
i32 Next_Fire_Interval(K2Object* owner) {
    const i32 toFire = owner->GetTicksToKeyFrame();
    if (toFire > 0) return toFire;
    const i32 left = owner->GetAnimationTicksLeft();
    return left > 0 ? left : 2;
}

void Show_Firing_Effect(i32 weaponId, K2Object* owner) {
    const SFXDef* effect = GetSFXDefById(weaponId, 2);
    if (effect && Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(effect, owner);
}

bool Is_Single_Shot(ObjectDef* weapon) {
    return weapon->GetParamR() != 0;
}

bool Owner_Held(K2Object* owner, ObjectDef* weapon) {
    if (Is_Single_Shot(weapon) && owner->TestEffect(M1_SINGLE_SHOT_BLOCK, 0)) return true;
    return owner->TestEffect(M1_HELD, M2_HELD) != 0;
}

bool Misses_Kind(K2Object* owner, ObjectDef* weapon, K2Object* target) {
    // An airborne owner passes against any target off layer 0 before the weapon's mask is looked
    // at.
    if (owner->TestEffect(0, M2_AIRBORNE) && target->GetLayer() != 0) return false;
    const i32 mask = weapon->GetTargetMask();
    if (!(mask & TARGET_AIR) && !owner->TestEffect(0, M2_AIR_STRIKE) && target->GetLayer() != 0)
        return true;
    return !(mask & TARGET_GROUND) && Flies(target);
}

// The parameter is compared as a whole value, not tested as a bit.
bool Spares_Ally(K2Object* owner, ObjectDef* weapon, K2Object* target) {
    return weapon->GetParamAH() == ONLY_ENEMIES &&
           Team_IsAllied(owner->GetTeam(), target->GetTeam());
}

// A weapon in the flying state is tested again on each call, and the owner's Process runs each
// time, until the owner stops moving, rides or leaves the air layer.
bool Waits_In_Range(Weapon* weapon, K2Object* owner, i32 farInterval) {
    if (weapon->GetState() == WEAPON_IN_RANGE) return false;
    const bool onItsWay = Flies(owner) && !owner->IsRiding() && owner->IsMoving();
    weapon->SetState(onItsWay ? WEAPON_FLYING_IN_RANGE : WEAPON_IN_RANGE);
    if (onItsWay) weapon->SetStepInterval(farInterval);
    owner->Process();
    return onItsWay;
}

float Turret_Turn(K2Object* owner, const i16* p, float turretAngle) {
    i16 o[3] = {};
    owner->GetPosition(o);
    const float bearing =
        Game_Atan2(static_cast<float>(p[1] - o[1]), static_cast<float>(p[0] - o[0]));
    // With a bearing of HALF_PI, heading 0 and turret angle 0.25, the turn is -0.25 before
    // normalising.
    return static_cast<float>(
        Normalize_Angle(bearing - owner->GetHeading() - turretAngle - HALF_PI));
}

// The place is not read when there is a target, so it matters only for shots at the ground.
void Shot_Point(K2Object* target, const i16* place, i16* out) {
    if (target) {
        target->GetScatterPoint(out);
        return;
    }
    out[0] = place[0];
    out[1] = place[1];
    out[2] = place[2];
}

// The owner, weapon and point must be set; only the target may be null.
void Set_Up_Bullet(K2Object* bullet, const KindShot& shot) {
    K2Object* owner = shot.owner;
    bullet->SetStatModifier(shot.statModifier);
    Set_Bullet_Owner(bullet, owner);
    owner->AddRef(bullet->ID(), REF_BULLET);
    bullet->SetTargetObject(shot.weapon->GetID());
    Cmd order{};
    order.code = ORDER_MOVE;
    // With no target, a weapon centred on its owner names the owner in the order; otherwise the
    // unit keeps its initial value.
    if (shot.target)
        order.unit = shot.target->InstanceIndex();
    else if (shot.weapon->GetWeaponFlags() == SELF_CENTRED)
        order.unit = owner->InstanceIndex();
    order.x = shot.point[0];
    order.y = shot.point[1];
    order.z = static_cast<i16>(shot.point[2] + 1);
    if (shot.target && shot.target->GetLifeState() != 1) Set_Bullet_Aimed(bullet, 1);
    if (!Is_Single_Shot(shot.weapon)) bullet->SetDamageScale(shot.shotPeriod);
    // The order goes in last, once the owner, modifier, aim and damage scale are in place.
    bullet->AddCmd(&order);
}

}  // namespace weapon_kind
