// The weapon step up to the start of an attack motion: the checks that the
// target may still be fought, the carrier's cargo fighting for it, closing
// in, turning towards the target and starting the motion.
#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/cmd.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "core/tables/angles.h"
#include "core/tables/game_tables.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_place_hooks.h"
#include "units/unit/unit_target.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_hooks.h"
#include "units/weapon/weapon_internal.h"
#include "world/registry/deattack_regions.h"
#include "world/world_hooks.h"

using namespace weapon_detail;

namespace {
// Takes one step of a weapon and answers through the returned number, state and stepInterval.
// Process first runs the checks that can end or pause the attack, then offers the target to
// Carrier_Support, and only then goes to Swing_Step or Idle_Step, depending on swinging. Idle_Step
// settles the range and calls Aim; when Aim gives -1, Start_Shot sets swinging, so that later
// steps go to Swing_Step. The owner is used without a null check throughout, so a weapon must have
// one before it is stepped.
constexpr i32 UNIT_1076 = 1076;
constexpr i32 UNIT_1103 = 1103;
constexpr i32 UNIT_1137 = 1137;
constexpr i32 WEAPON_2076 = 2076;
constexpr i32 WEAPON_2104 = 2104;
constexpr i32 WEAPON_2276 = 2276;
constexpr i32 RIDING_PLACE_SHOT = 0x40 | 0x80 | 0x100;
constexpr i32 SHOT_LIFT = 30;
constexpr i32 RAM_DISTANCE = 80;
constexpr i32 FIRST_TRIBE_SOUND = 446;
}  // namespace

namespace weapon_detail {
// For these ids Start_Shot plays the tribe's sound as the motion starts and sets shotFlag to
// SOUND_ARMED.
bool Is_Sound_Weapon(i32 id) {
    return id == 2273 || id == 2274 || id == 2218 || id == 2209 || id == 2210 || id == 2212;
}
}  // namespace weapon_detail

// Only the state changes here and swinging stays as it is, which is why Process calls EndSwing
// first on a new order or an unreachable target.
i32 Weapon::Stop_Step(i32 result) {
    state = WEAPON_STOPPED;
    return result;
}

bool Weapon::Target_Forbidden(K2Object* t) {
    if (t->GetLifeState() == 1) return true;
    const i32 kind = owner->ID();
    if (kind == UNIT_1076) {
        const i32 primary = owner->GetWeaponIdAt(0);
        if (primary == WEAPON_2076 && t->GetLayer() != 0) return true;
        if (primary == WEAPON_2276 && (Flies(t) || t->IsStructure())) return true;
    }
    // With any count of ready parts other than 2, this weapon may fight only targets on layer 0.
    if (id == WEAPON_2104 && owner->CountPartsReady() != 2 && t->GetLayer() != 0) return true;
    return kind == UNIT_1103 && t->TestEffect(0, M2_POSSESSED);
}

// A weapon that cannot hit the target lets a carrier's cargo fight it.
i32 Weapon::Carrier_Support(K2Object* t, bool* handled) {
    *handled = false;
    // With handled still false, Process goes on to the weapon's own attack; a target that is a
    // place has no unit and leaves here.
    if (!t || owner->ID() == UNIT_1137) return 1;
    if (owner->TestEffect(0, M2_AIRBORNE) && t->GetLayer() != 0) return 1;
    const i32 mask = definition->GetTargetMask();
    // The two misses use different tests: the layer for a mask without TARGET_AIR, Flies for a
    // mask without TARGET_GROUND. M2_AIR_STRIKE lifts only the first.
    const bool missesAir =
        !(mask & TARGET_AIR) && !owner->TestEffect(0, M2_AIR_STRIKE) && t->GetLayer() != 0;
    const bool missesFlyer = !(mask & TARGET_GROUND) && Flies(t);
    if (!missesAir && !missesFlyer) return 1;
    *handled = true;
    // With nobody aboard to take over, firing stops, and handled keeps Process from trying the
    // weapon itself.
    if (!owner->IsCarrier() || !owner->GetFirstPassenger()) {
        StopFiring();
        return 1;
    }
    if (!IsTargetInRange()) {
        state = WEAPON_OUT_OF_RANGE;
        owner->Process();
    } else if (state != WEAPON_IN_RANGE) {
        state = Flies(owner) && owner->IsMoving() ? WEAPON_FLYING_IN_RANGE : WEAPON_IN_RANGE;
        owner->Process();
    }
    stepInterval = Distance_Interval();
    return 1;
}

i32 Weapon::Process() {
    // A new order waits while a swing is under way; the checks below still run during the swing.
    if (owner->HasNewOrder() && !swinging) {
        EndSwing();
        return Stop_Step(0);
    }
    // Only exactly 0 stops the weapon, so a negative count never runs out here.
    if (usesLeft == 0) return Stop_Step(0);
    K2Object* t = Target_Unit();
    if (t && Target_Forbidden(t)) return Stop_Step(0);
    if (owner->ID() == UNIT_1103 && owner->GetMP() < definition->GetManaCost()) {
        StopFiring();
        Show_Local_Message(MSG_NO_MP);
        return 1;
    }
    if (!CanReachTarget()) {
        EndSwing();
        return Stop_Step(0);
    }
    if (definition->GetParamR() != 0 && owner->TestEffect(M1_SINGLE_SHOT_BLOCK, 0))
        return Stop_Step(1);
    if (owner->TestEffect(M1_HELD, M2_HELD)) {
        StopFiring();
        return 1;
    }
    bool handled = false;
    const i32 result = Carrier_Support(t, &handled);
    if (handled) return result;
    // Every check above also runs in the middle of a swing, so a swing can be stopped before
    // Swing_Step is reached.
    return swinging ? Swing_Step() : Idle_Step();
}

i32 Weapon::Idle_Step() {
    if (DeAttack_IsInRegion(owner)) {
        StopFiring();
        return 1;
    }
    K2Object* t = Target_Unit();
    // A loaded target can be fought only while it is riding, where it can still be reached.
    if (t && (t->GetLifeState() == 1 || t->IsCloaked() || t->IsDormant() ||
              (t->IsLoaded() && !t->IsRiding()))) {
        StopFiring();
        return 1;
    }
    if (t && definition->GetParamAH() == ONLY_ENEMIES &&
        Team_IsAllied(owner->GetTeam(), t->GetTeam())) {
        StopFiring();
        return 1;
    }
    if (!InLeashRange()) {
        StopFiring();
        return 1;
    }
    if (!IsTargetInRange()) {
        // An owner that cannot walk closer gives up instead of waiting out of range.
        if (owner->GetMotionFlag() || !owner->GetMover()) return Stop_Step(0);
        // The owner is told only when the state changes; later steps just wait for the distance to
        // shrink.
        if (state != WEAPON_OUT_OF_RANGE) {
            state = WEAPON_OUT_OF_RANGE;
            owner->Process();
        }
        stepInterval = Distance_Interval();
        return 1;
    }
    if (state != WEAPON_IN_RANGE) {
        // A unit still on its way, on the ground or in the air, swings only
        // once it stands: its walk would take the attack motion over.
        if (!owner->IsRiding() && owner->IsMoving()) {
            state = WEAPON_FLYING_IN_RANGE;
            stepInterval = Distance_Interval();
            owner->Process();
            return 1;
        }
        state = WEAPON_IN_RANGE;
        owner->Process();
    }
    const i32 aimed = Aim();
    return aimed >= 0 ? aimed : Start_Shot();
}

// -1 when a shot may start, else the step's result.
i32 Weapon::Aim() {
    const bool ready = GameTick >= readyTick;
    stepInterval = 1;
    // The flags must equal SELF_CENTRED exactly; such a weapon needs no facing, only its reload
    // time.
    if (definition->GetWeaponFlags() == SELF_CENTRED) return ready ? -1 : 1;
    const i16* p = Target()->GetPosition();
    i16 o[3] = {};
    owner->GetPosition(o);
    const float bearing =
        Game_Atan2(static_cast<float>(p[1] - o[1]), static_cast<float>(p[0] - o[0]));
    const float heading = owner->GetHeading();
    // A heading lies a quarter turn behind the bearing: a target straight along +x has bearing 0
    // and is faced at heading -HALF_PI.
    const float diff = static_cast<float>(Normalize_Angle(bearing - (heading + HALF_PI)));
    // This kind neither turns here nor waits for readyTick. It strikes in flight, nearer than 80,
    // with the target within 36 degrees of its line, in front or behind.
    if (owner->ID() == UNIT_1105) {
        const bool inFlight = Weapon_Hooks.flightState && Weapon_Hooks.flightState(owner) == 1;
        const float side = std::fabs(diff);
        const bool ahead = side <= 0.2f * PI_F || side >= 0.8f * PI_F;
        return inFlight && Flat_Distance(o[0], o[1], p[0], p[1]) < RAM_DISTANCE && ahead ? -1 : 1;
    }
    // The most the owner turns in one step: a parameter of 16 gives PI / 8, or 22.5 degrees.
    const float turn = static_cast<float>(definition->GetParamC()) * PI_F / 128.0f;
    const bool faced = std::fabs(diff) <= turn;
    if (faced) {
        // Within one turn the heading snaps to the target, so the owner does not swing back and
        // forth past it.
        owner->SetHeading(bearing - HALF_PI);
    } else {
        owner->SetHeading(heading + (diff > 0 ? turn : -turn));
        if (owner->GetSubKind() != ACTION_MOVE && !owner->IsRiding() && !owner->IsCarrier())
            owner->SetAction(ACTION_MOVE);
    }
    owner->OnPlaced();
    // On the very same spot there is no direction to face, so a ready weapon may start at once.
    const bool onTarget = o[0] == p[0] && o[1] == p[1];
    // Facing alone is not enough for UNIT_1137, which must stand on the target's spot or be
    // riding. A riding owner of any kind need not face the target.
    if (ready && (onTarget || (faced && owner->ID() != UNIT_1137) || owner->IsRiding())) return -1;
    return 1;
}

// Picks one of the definition's level values at random and falls back to 1 when the owner has no
// such attack cut. The check of n also keeps the remainder from dividing by zero.
i32 Weapon::Pick_Variant() {
    const i32 n = definition->GetLevelCount();
    if (n <= 0) return 1;
    const i32 v = definition->GetLevelValue(GameRandom() % n);
    return owner->HasMotionCut(ACTION_ATTACK, v) ? v : 1;
}

i32 Weapon::Start_Shot() {
    Cmd order{};
    owner->GetOrder(&order);
    // Tested before anything is changed, so a refused order leaves no swing or sound behind.
    if (order.param3 == 1) return Stop_Step(0);
    shotFlag = 0;
    if (Is_Sound_Weapon(id)) {
        const i32 tribe = GetTribeById(owner->ID());
        if (tribe >= 1 && tribe <= 3 && Unit_Place_Hooks.playUnitSound)
            Unit_Place_Hooks.playUnitSound(FIRST_TRIBE_SOUND + tribe, owner);
        shotFlag = SOUND_ARMED;
    }
    swinging = 1;
    // The reload counts from the end of the motion: at tick 1000, with 20 frames and a reload of
    // 30, the next shot is ready at 1050.
    readyTick = GameTick + static_cast<u32>(owner->GetFrameCount() + GetReloadTime());
    UnitTarget* holder = Target();
    const i16* p = holder->GetPosition();
    if (holder->unit) {
        shotPosition[0] = p[0];
        // The aim point is lifted on the y axis: a unit at y 200 is shot at y 170.
        shotPosition[1] = static_cast<i16>(p[1] - SHOT_LIFT);
        shotPosition[2] = p[2];
    } else {
        // From a riding owner, a place can be shot at only if the weapon has one of the three flag
        // bits; otherwise the swing just begun is taken back.
        if (owner->IsRiding() && !(definition->GetWeaponFlags() & RIDING_PLACE_SHOT)) {
            swinging = 0;
            return Stop_Step(0);
        }
        shotPosition[0] = p[0];
        shotPosition[1] = p[1];
        shotPosition[2] = p[2];
    }
    const i32 v = Pick_Variant();
    // An owner already in its attack action keeps that motion. Otherwise the attack is queued
    // behind the ready action, or set directly if the ready action is refused.
    if (owner->GetSubKind() != ACTION_ATTACK) {
        if (owner->SetAction(ACTION_READY))
            owner->PushMotion(ACTION_ATTACK, v, 1);
        else
            owner->SetMotionCut(ACTION_ATTACK, v);
    }
    // Read after the motion is set, because the wait depends on the action that really took hold.
    const i32 action = owner->GetSubKind();
    const i32 left = owner->GetAnimationTicksLeft();
    if (action == ACTION_READY) {
        // One tick past the ready action, so that the next step finds it over.
        stepInterval = left + 1;
    } else if (action == ACTION_ATTACK) {
        const i32 toFire = owner->GetTicksToKeyFrame();
        // On -2 the shot is timed by half the motion: 12 ticks left give a wait of 6. On 0 the
        // whole remainder is waited out, and any other answer is used as the wait itself.
        if (toFire == -2) {
            fireAtHalf = 1;
            stepInterval = left > 0 ? left / 2 : 2;
        } else if (toFire == 0) {
            stepInterval = left > 0 ? left : 2;
        } else {
            stepInterval = toFire;
        }
    } else {
        stepInterval = 2;
    }
    return 1;
}
