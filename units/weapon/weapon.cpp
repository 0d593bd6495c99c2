/*
 * Runs a weapon as a scheduler task and answers what it can do: range, reload, damage and whether
 * it may be used. Start makes the task, holds the owner's order and takes a reference to the
 * owner; WeaponStepJob then calls Process at each step and lets the state word decide whether
 * another follows. The task ends through Stop, through a stopped state or through the owner's
 * death, and each of these gives the reference back and clears the task pointer. Range and reload
 * depend on the charge flags, so they are worked out at each call.
 */
#include "units/weapon/weapon.h"

#include <cmath>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_target.h"
#include "units/weapon/visual_weapon.h"
#include "units/weapon/weapon_hooks.h"
#include "units/weapon/weapon_internal.h"
#include "world/map/map.h"
#include "world/registry/sdi_registry.h"
#include "world/world_hooks.h"

using namespace weapon_detail;

namespace {
constexpr u32 START_DELAY = 2;
constexpr u32 REF_START = 99990000;
constexpr u32 REF_OWNER_DEAD = 99990001;
constexpr u32 REF_STEP_END = 99990002;
constexpr u32 REF_STOP = 99990003;
constexpr i32 SHORT_RANGE = 50;
constexpr i32 CHARGE_RANGE_X3 = 0x20;
constexpr i32 CHARGE_RELOAD_X10 = 0x1000;
constexpr i32 CHARGE_RELOAD_FIFTH = 0x40;
constexpr i32 WEAPON_2026 = 2026;
constexpr i32 WEAPON_2124 = 2124;
constexpr i32 WEAPON_2280 = 2280;
constexpr i32 WEAPON_2105 = 2105;

// An unchecked cast: the hooks below must be given weapons and nothing else.
Weapon* As_Weapon(K2Object* o) {
    return static_cast<Weapon*>(o);
}
}  // namespace

Weapon::Weapon(i32 definitionId) {
    id = static_cast<u16>(definitionId);
    definition = Find_Definition(id);
    if (!definition)
        Report_System_Error(87521856, "Load_Definition ERROR(%d) in Weapon::Weapon", definitionId);
    // Other weapons begin with unlimited uses; this one is refused by Start, even for a hero,
    // until it is given some.
    if (definitionId == WEAPON_2105) usesLeft = 0;
}

Weapon::~Weapon() = default;

i32 Weapon::SetOwner(K2Object* unit) {
    owner = unit;
    return unit ? 1 : 0;
}

void Weapon::Show_Local_Message(i32 message) {
    if (owner && owner->GetTeam() == Local_Team() && Unit_Hooks.showMessageToPlayer)
        Unit_Hooks.showMessageToPlayer(owner->GetTeam(), message);
}

// A second start while the task runs would leave the first task stepping
// a weapon that no longer knows it: the running task is stopped first.
i32 Weapon::Start() {
    if (!owner) return 0;
    if (task) Stop();
    state = WEAPON_STOPPED;
    if (usesLeft == 0) {
        Show_Local_Message(MSG_NO_USES);
        return 0;
    }
    if (!CanReachTarget()) {
        Show_Local_Message(MSG_UNDER_RAISED_TILE);
        return 0;
    }
    task = AddTask(WeaponStepJob, this, nullptr, START_DELAY);
    if (!task) return 0;
    // Without this the state would still be stopped, and the first step would end the task unless
    // Process changed it.
    state = WEAPON_IN_RANGE;
    swinging = 0;
    fired = 0;
    shotFlag = 0;
    // The held order and the reference belong to the running task; whatever ends the task has to
    // settle them.
    owner->HoldOrder();
    owner->AddRef(0, REF_START);
    return 1;
}

void Weapon::Stop() {
    // Makes a second call harmless: without a task there is no reference or order to give back.
    if (!task) return;
    if (id == WEAPON_SDI_LOCK) SDI_ReleaseTarget(owner);
    owner->Release(0, REF_STOP);
    state = WEAPON_STOPPED;
    owner->ReleaseOrder();
    RemoveTask(task);
    task = nullptr;
}

// Off layer 0 the rest motion is the move, or standing where the owner has no move; on layer 0 it
// is riding or standing. With swinging cleared, the next attack starts from aiming.
i32 Weapon::EndSwing() {
    if (owner->GetLayer() != 0) {
        if (!owner->SetAction(ACTION_MOVE)) owner->SetAction(ACTION_STAND);
    } else {
        owner->SetAction(owner->IsRiding() ? ACTION_RIDE : ACTION_STAND);
    }
    swinging = 0;
    return state;
}

// Leaves the task in place; WeaponStepJob sees the stopped state after Process and ends it there.
void Weapon::StopFiring() {
    EndSwing();
    state = WEAPON_STOPPED;
}

bool Weapon::CanUse() {
    if (!owner) return false;
    const bool uses = owner->IsHero() || usesLeft != 0;
    return uses && owner->GetMP() >= definition->GetManaCost();
}

i32 Weapon::GetRange() {
    const i32 range = definition->GetParamM();
    return (GetChargeFlags() & CHARGE_RANGE_X3) ? range * 3 : range;
}

// Both charges together double the time: 30 becomes 300, then 60. The result is cut to a whole
// number, so with the fifth alone 7 gives 1 and anything below 5 gives 0.
i32 Weapon::GetReloadTime() {
    float reload = static_cast<float>(definition->GetParamN());
    const i32 charge = GetChargeFlags();
    if (charge & CHARGE_RELOAD_X10) reload *= 10.0f;
    if (charge & CHARGE_RELOAD_FIFTH) reload *= 0.2f;
    return static_cast<i32>(reload);
}

void Weapon::GetDamages(i32* ground, i32* air) {
    const i32 mask = definition->GetTargetMask();
    ObjectDef* bullet = Find_Definition(definition->GetBulletId());
    *ground = bullet && (mask & TARGET_GROUND) ? bullet->GetDamage() : 0;
    *air = bullet && (mask & TARGET_AIR) ? bullet->GetParamT() : 0;
}

// Three weapons are never usable, and a charged weapon is refused to an owner that is no hero.
bool Weapon::IsUsable() {
    if (id == WEAPON_2026 || id == WEAPON_2124 || id == WEAPON_2280) return false;
    return !(owner && !owner->IsHero() && GetChargeFlags() != 0);
}

bool Weapon::CanReachTarget() {
    K2Object* t = Target_Unit();
    if (!t || t->GetLayer() != 0) return true;
    if (t->IsRiding()) {
        K2Object* carrier = Instance_At(t->GetCarrierIndex());
        if (carrier && carrier->ID() == CARRIER_1115) return true;
    }
    if (!CurrentMap || !CurrentMap->IsUnderRaisedTile(t)) return true;
    // The range here includes the charge, so a weapon of range 50 that reaches 150 with it is
    // refused.
    return GetRange() <= SHORT_RANGE;
}

UnitTarget* Weapon::Target() {
    return owner ? static_cast<UnitTarget*>(owner->GetTarget1()) : nullptr;
}

K2Object* Weapon::Target_Unit() {
    UnitTarget* t = Target();
    return t && t->inUse ? t->unit : nullptr;
}

// Without a holder the far interval applies; a holder that is unused or has no position gets the
// near one.
i32 Weapon::Distance_Interval() {
    UnitTarget* t = Target();
    if (!t) return FAR_INTERVAL;
    const i16* p = t->inUse ? t->GetPosition() : nullptr;
    if (!p) return NEAR_INTERVAL;
    i16 o[3] = {};
    owner->GetPosition(o);
    // The squares need 64 bits: a difference of 50000 squares to 2500000000, beyond a signed
    // 32-bit value.
    const i64 dx = p[0] - o[0];
    const i64 dy = p[1] - o[1];
    const i64 dz = p[2] - o[2];
    return dx * dx + dy * dy + dz * dz < NEAR_DISTANCE * NEAR_DISTANCE ? NEAR_INTERVAL
                                                                       : FAR_INTERVAL;
}

i32 Weapon::WeaponStepJob(Task* t) {
    Weapon* w = static_cast<Weapon*>(t->firstArg);
    K2Object* owner = w->owner;
    // A dead owner's weapon takes no further step, and its order is not released here as it is on
    // the normal end.
    if (owner->GetLifeState() == 1) {
        if (w->id == WEAPON_SDI_LOCK) SDI_ReleaseTarget(owner);
        owner->Release(0, REF_OWNER_DEAD);
        w->task = nullptr;
        return 0;
    }
    w->Process();
    if (w->state != WEAPON_STOPPED) {
        // Added to the old due tick, not to the present one, so the steps keep their spacing.
        t->due += static_cast<u32>(w->stepInterval);
        return 1;
    }
    owner->ReleaseOrder();
    owner->Release(0, REF_STEP_END);
    // Cleared before the owner's Process, which may start the weapon again; Start would otherwise
    // find the old task and stop it, giving back the reference a second time.
    w->task = nullptr;
    owner->Process();
    return 0;
}

i32 Install_Weapon() {
    Attack_Hooks.weaponUsable = [](K2Object* w) { return As_Weapon(w)->IsUsable() ? 1 : 0; };
    Attack_Hooks.weaponHasUses = [](K2Object* w) { return As_Weapon(w)->HasUses() ? 1 : 0; };
    Attack_Hooks.weaponRange = [](K2Object* w) { return As_Weapon(w)->GetRange(); };
    Weapon_Hooks.currentMinor = [](K2Object* o) {
        return o->IsUnit() ? static_cast<Unit*>(o)->GetCurrentMinor() : 0;
    };
    // The map weapons are installed only if the step job could be registered; the hooks are filled
    // either way.
    return Register_Job(JOB_WEAPON_STEP, Weapon::WeaponStepJob) && Install_Visual_Weapon() ? 1 : 0;
}
