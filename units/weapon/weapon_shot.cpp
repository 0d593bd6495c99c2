// The weapon step during an attack motion: waiting for the fire frame,
// releasing the shot, setting the bullet up and handing a single-shot
// weapon back to slot 0.
#include <algorithm>
#include <cmath>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/cmd.h"
#include "core/shell/game_random.h"
#include "core/tables/sfx_tables.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/unit/unit_target.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_hooks.h"
#include "units/weapon/weapon_internal.h"

using namespace weapon_detail;

namespace {
constexpr i32 TWIN_1123 = 1123;
constexpr i32 TWIN_1127 = 1127;
// This bullet is created at the target unit's position instead of at the muzzle.
constexpr i32 BULLET_AT_TARGET = 3402;
constexpr i32 TECH_TIGHT_SCATTER = 20006;
constexpr i32 SCATTER_WIDE = 50;
constexpr i32 SCATTER_TIGHT = 40;
constexpr i32 ITEM_1105 = 21105;
constexpr i32 QUICK_RELOAD = 4;
constexpr i32 SFX_WEAPON_COLUMN = 2;

bool Is_Twin(K2Object* o) {
    return o->ID() == TWIN_1123 || o->ID() == TWIN_1127;
}

// For these ids After_Shot clears the shot flag, so a later fire frame of the same motion can
// release another bullet.
bool Fires_Every_Frame(i32 id) {
    return id == 2117 || id == 2126 || id == 2129 || id == 2109 || id == 2309;
}

bool Uses_Cost_As_Modifier(i32 id) {
    return id == 2451 || id == 2227;
}

// One axis of the scatter: r mod spread, added for an even r.
i16 Scatter(i16 v, i32 spread) {
    // Both spreads are even, so for a non-negative r the added offsets are even and the subtracted
    // ones odd. With spread 50, r = 124 gives v + 24 and r = 57 gives v - 7.
    const i32 r = GameRandom();
    const i32 d = r % spread;
    return static_cast<i16>(r % 2 == 0 ? v + d : v - d);
}
}  // namespace

// Does nothing before a shot has been fired, so a swing that ends without one leaves the weapon
// selected.
void Weapon::Hand_Back() {
    if (definition->GetParamR() == 0 || !fired) return;
    StopFiring();
    owner->ResetWeaponIndex();
}

void Weapon::Show_Firing_Effect() {
    const SFXDef* effect = GetSFXDefById(id, SFX_WEAPON_COLUMN);
    if (effect && Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(effect, owner);
}

// The result is at least 1; the final 2 covers an owner with neither a fire frame ahead nor motion
// left.
i32 Weapon::Next_Fire_Interval() {
    const i32 toFire = owner->GetTicksToKeyFrame();
    if (toFire > 0) return toFire;
    const i32 left = owner->GetAnimationTicksLeft();
    return left > 0 ? left : 2;
}

// Runs once per step while the weapon swings. It first makes sure that the attack motion is
// playing or queued, then picks between an immediate release, the end of the motion, a wait for
// the fire frame and the release itself.
i32 Weapon::Swing_Step() {
    const bool twin = Is_Twin(owner);
    if (twin) {
        // Twins cut straight into the attack motion, while other owners wait below for their
        // queued one.
        if (owner->GetSubKind() != ACTION_ATTACK)
            owner->SetMotionCut(ACTION_ATTACK, Pick_Variant());
    } else if (owner->GetSubKind() != ACTION_ATTACK) {
        if (!owner->IsMotionQueued(ACTION_ATTACK)) {
            swinging = 0;
            return Stop_Step(0);
        }
        // Comes back one tick after the present motion ends: with 6 ticks left the interval is 7.
        stepInterval = owner->GetAnimationTicksLeft() + 1;
        return 1;
    }
    if (fireAtHalf && !owner->IsMotionQueued(ACTION_ATTACK)) {
        swinging = 0;
        return Stop_Step(0);
    }
    // A motion without frames has no fire frame to wait for, so its shot leaves at once.
    if (fireAtHalf || owner->GetFrameCount() == 0) return Release_At_Once();
    if (!twin && !owner->CanStepAnimation()) return Motion_Ended();
    i32 mx = 0;
    i32 my = 0;
    i32 mz = 0;
    // Outside a fire frame the step only sets the next wait. Twins go on regardless, and their
    // bullet starts without a muzzle offset.
    if (!owner->ShapeTest(0, &mx, &my, &mz) && !twin) {
        // An armed sound weapon has a non-zero flag, which would send the fire frame to
        // After_Shot. Clearing it at minor 2 lets the next fire frame release the bullet.
        if (Is_Sound_Weapon(id) && shotFlag == SOUND_ARMED && Owner_Minor(owner) == 2) shotFlag = 0;
        stepInterval = Next_Fire_Interval();
        return 1;
    }
    // A non-zero flag means no bullet is due at this frame, which keeps a motion from firing
    // twice.
    if (shotFlag != 0) return After_Shot();
    return twin ? Release_Shot(0, 0) : Release_Shot(mx, my);
}

i32 Weapon::Motion_Ended() {
    owner->OnPlaced();
    swinging = 0;
    Hand_Back();
    EndSwing();
    stepInterval = 1;
    return 1;
}

// Releases from the owner's own position, without a muzzle offset. It ends the swing itself
// instead of going through After_Shot.
i32 Weapon::Release_At_Once() {
    owner->OnPlaced();
    i16 o[3] = {};
    owner->GetPosition(o);
    K2Object* bullet = Create_Bullet(definition->GetBulletId(), Pack_XY(o[0], o[1]), o[2] + 1,
                                     static_cast<u32>(GetChargeFlags()));
    if (Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(definition->GetParamAY(), owner);
    // When no bullet could be made, no use and no MP is spent, though the sound has already been
    // played.
    if (!bullet) {
        owner->SetAction(ACTION_STAND);
        swinging = 0;
        return Stop_Step(1);
    }
    Set_Up_Bullet(bullet, true);
    --usesLeft;
    fired = 1;
    owner->ChangeMP(-definition->GetManaCost(), 1);
    Show_Firing_Effect();
    owner->OnPlaced();
    swinging = 0;
    Hand_Back();
    if (fireAtHalf) {
        // The half-motion shot waits out the rest of the motion, and its flag is cleared so that
        // it applies once.
        stepInterval = owner->GetAnimationTicksLeft();
        fireAtHalf = 0;
    } else {
        // The wait is capped at 4 ticks: a reload time of 30 gives 4, and one of 2 gives 2.
        stepInterval = std::min(GetReloadTime(), QUICK_RELOAD);
    }
    return 1;
}

i32 Weapon::Release_Shot(i32 muzzleX, i32 muzzleY) {
    // Set before the shot can fail, so later steps of this motion do not try to release it again.
    shotFlag = 1;
    const i32 cost = definition->GetManaCost();
    if (owner->GetMP() < cost) {
        owner->SetAction(ACTION_STAND);
        swinging = 0;
        Show_Local_Message(MSG_NO_MP);
        return Stop_Step(1);
    }
    const i32 bulletId = definition->GetBulletId();
    const u32 charge = static_cast<u32>(GetChargeFlags());
    K2Object* bullet = nullptr;
    if (bulletId == BULLET_AT_TARGET) {
        K2Object* t = Target_Unit();
        // Without a target unit, or with one in life state 1, no bullet is made and the null case
        // below stops the weapon.
        if (t && t->GetLifeState() != 1) {
            i16 p[3] = {};
            t->GetPosition(p);
            bullet = Create_Bullet(bulletId, Pack_XY(p[0], p[1]), p[2] + 1, charge);
        }
    } else {
        i16 o[3] = {};
        owner->GetPosition(o);
        bullet = Create_Bullet(bulletId, Pack_XY(o[0] + muzzleX, o[1] + muzzleY), o[2] + 1, charge);
    }
    if (Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(definition->GetParamAY(), owner);
    // The cost is taken before the bullet is tested, so a shot that yields no bullet still costs
    // its MP.
    owner->ChangeMP(-cost, 1);
    if (!bullet) {
        owner->SetAction(ACTION_STAND);
        swinging = 0;
        return Stop_Step(1);
    }
    Set_Up_Bullet(bullet, false);
    fired = 1;
    // Unit 1105's shot costs an item, not a use; raising then lowering the
    // count would overflow an unlimited weapon's.
    if (owner->ID() == UNIT_1105)
        owner->AddItemCount(ITEM_1105, -1);
    else
        --usesLeft;
    return After_Shot();
}

// Reached both right after a release and at later fire frames of the same motion, so it must not
// spend anything.
i32 Weapon::After_Shot() {
    if (Is_Twin(owner)) {
        swinging = 0;
        Hand_Back();
        stepInterval = std::min(GetReloadTime(), QUICK_RELOAD);
        return 1;
    }
    // A sound weapon at minor 2 skips the effect and keeps its flag, and only its next wait is
    // set.
    if (!(Is_Sound_Weapon(id) && Owner_Minor(owner) == 2)) {
        Show_Firing_Effect();
        if (Fires_Every_Frame(id)) shotFlag = 0;
    }
    stepInterval = Next_Fire_Interval();
    return 1;
}

// Needs a target holder with a position, since both are used without a test. The immediate flag
// turns off the cost modifier and the scatter, and lets any live target be aimed at.
void Weapon::Set_Up_Bullet(K2Object* bullet, bool immediate) {
    ObjectDef* bulletDef = Find_Definition(definition->GetBulletId());
    i32 bonus = 0;
    // The team's upgrade counts only for the weapon in slot 0.
    if (owner->GetWeaponById(0) == this && Weapon_Hooks.damageUpgrade)
        bonus = Weapon_Hooks.damageUpgrade(owner->GetTeam(), owner->ID());
    const i32 level = owner->GetLevel();
    if (level > 0) {
        const i32 damage = bulletDef ? bulletDef->GetDamage() : 0;
        // Each level adds a tenth of the bullet's damage, and the sum is truncated. Level 3,
        // damage 25 and an upgrade of 4 give 7.5 + 4, so 11.
        bonus = static_cast<i32>(level * damage * 0.1 + bonus);
    }
    const bool costModifier = !immediate && Uses_Cost_As_Modifier(id);
    // The mana cost replaces the whole modifier here, so the level and upgrade bonus is dropped
    // for those weapons.
    bullet->SetStatModifier(costModifier ? definition->GetManaCost()
                                         : owner->GetStatModifier() + bonus);
    Set_Bullet_Owner(bullet, owner);
    owner->AddRef(bullet->ID(), REF_BULLET);
    bullet->SetTargetObject(id);
    UnitTarget* holder = Target();
    const i16* p = holder->GetPosition();
    if (!immediate && id == WEAPON_SCATTER) {
        const i32 spread =
            Unit_Hooks.checkTech && Unit_Hooks.checkTech(owner, TECH_TIGHT_SCATTER) != 0
                ? SCATTER_TIGHT
                : SCATTER_WIDE;
        // Only the order's destination is scattered; the heading below still points at the
        // target's true position.
        shotPosition[0] = Scatter(p[0], spread);
        shotPosition[1] = Scatter(p[1], spread);
        shotPosition[2] = p[2];
    }
    i16 b[3] = {};
    bullet->GetPosition(b);
    bullet->SetHeading(
        Game_Atan2(static_cast<float>(p[1] - b[1]), static_cast<float>(p[0] - b[0])) - HALF_PI);
    Cmd order{};
    order.code = ORDER_MOVE;
    K2Object* t = holder->unit;
    if (t)
        order.unit = t->InstanceIndex();
    else if (definition->GetWeaponFlags() == SELF_CENTRED)
        order.unit = owner->InstanceIndex();
    // The bullet flies to the stored shot position, which this method changes only for the scatter
    // weapon.
    order.x = shotPosition[0];
    order.y = shotPosition[1];
    order.z = static_cast<i16>(shotPosition[2] + 1);
    const bool live = t && t->GetLifeState() != 1;
    // A delayed shot of the scatter weapon or of bullet 3402 is left unaimed even when its target
    // is live.
    if (live &&
        (immediate || (definition->GetBulletId() != BULLET_AT_TARGET && id != WEAPON_SCATTER)))
        Set_Bullet_Aimed(bullet, 1);
    // Weapons that are not single-shot pass on their full cycle: 20 frames and a reload time of 30
    // give 50.
    if (definition->GetParamR() == 0)
        bullet->SetDamageScale(owner->GetFrameCount() + GetReloadTime());
    bullet->AddCmd(&order);
}
