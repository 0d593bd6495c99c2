// A bullet's way to its hit: the flight with its mover, or the short wait
// of a movement-less bullet; then the map's impact, the hit sound and
// effect, and the bullet's end. Also the bullet family's jobs.
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/tables/sfx_tables.h"
#include "effects/bullet/bullet.h"
#include "engine/base/game_services.h"
#include "units/move/movement.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/impact_hooks.h"
#include "world/map/map.h"

namespace {
constexpr i32 MOVE_RANGE = 0;
constexpr i32 MOVE_MODE = 3;
constexpr i32 HIT_EFFECT_COLUMN = 1;
constexpr i32 AIM_ABOVE = 30;
constexpr i32 MELEE_RANGE = 50;
constexpr u32 MELEE_DELAY = 2;
constexpr u32 SINGLE_SHOT_DELAY = 20;
constexpr u32 RANGED_DELAY = 10;
constexpr u32 REF_SELF_RELEASE = 99996121;
constexpr u32 REF_INSTANT_TARGET = 99996122;
constexpr u32 REF_INSTANT_TARGET_RELEASE = 99996123;
}  // namespace

ObjectDef* Bullet::Source_Weapon() {
    return Find_Definition(sourceWeaponId);
}

i32 Bullet::InstantDelay() {
    ObjectDef* weapon = Source_Weapon();
    if (!weapon || weapon->GetParamM() <= MELEE_RANGE) return MELEE_DELAY;
    return weapon->GetParamR() ? SINGLE_SHOT_DELAY : RANGED_DELAY;
}

// The instant hit is waited for once: the state moves on so that a second
// run of the step cannot schedule a second hit.
K2Object* Bullet::InstantTarget() {
    return aimedAtObject ? Saved_Instance(order.unit) : nullptr;
}

void Bullet::Launch_Instant(i32 scheduleCode, i32 deadCode) {
    K2Object* target = InstantTarget();
    if (aimedAtObject && (!target || target->GetLifeState() == 1))
        Report_System_Error(deadCode, "Bullet::Process ERROR1[%d]", ID());
    if (!AddTask(ArriveInstant, this, nullptr, static_cast<u32>(InstantDelay())))
        Report_System_Error(scheduleCode, "Bullet::Process ERROR0[%d]", ID());
    if (target) target->AddRef(id, REF_INSTANT_TARGET);
    orderState = BULLET_FLYING;
}

i32 Bullet::Start_Flight() {
    if (!mover) return 0;
    if (aimedAtObject) {
        K2Object* target = Saved_Instance(order.unit);
        return target ? mover->MoveToObject(target, MOVE_RANGE, MOVE_MODE) : 0;
    }
    const i16 point[3] = {order.x, order.y, order.z};
    return mover->MoveTo(point, MOVE_RANGE, MOVE_MODE);
}

i32 Bullet::Move_To_Point(const i16* point) {
    return mover ? mover->MoveTo(point, MOVE_RANGE, MOVE_MODE) : 0;
}

void Bullet::Play_Hit_Sound() {
    ObjectDef* weapon = Source_Weapon();
    if (weapon && Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(weapon->GetParamAZ(), this);
}

void Bullet::Hit_Effect_At(i32 atX, i32 atY, i32 atZ) {
    const SFXDef* effect = GetSFXDefById(id, HIT_EFFECT_COLUMN);
    if (effect && Impact_Hooks.createSFXAt) Impact_Hooks.createSFXAt(effect, atX, atY, atZ);
}

void Bullet::End_Self() {
    Destroy();
    Release(0, REF_SELF_RELEASE);
}

// A bullet whose mover cannot start hits where it stands.
i32 Bullet::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (noMovement) {
        if (orderState == BULLET_ORDERED) Launch_Instant();
        return 1;
    }
    if (orderState == BULLET_ORDERED && Start_Flight()) {
        orderState = BULLET_FLYING;
        return 1;
    }
    if (mover && mover->GetState() != MOVE_STATE_IDLE) return 1;
    Hit_And_End();
    return 1;
}

// The bullet's own reference goes last; whoever else holds one (the
// mover's journey, the instant job's task) keeps it until it lets go.
void Bullet::Hit_And_End() {
    orderState = BULLET_IDLE;
    if (CurrentMap) CurrentMap->Impact(this);
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    End_Self();
}

i32 Bullet::ArriveInstant(Task* t) {
    auto* o = static_cast<K2Object*>(t->firstArg);
    if (!o || !o->IsBullet()) return 0;
    auto* b = static_cast<Bullet*>(o);
    if (b->orderState == BULLET_IDLE) return 0;
    i16 p[3] = {b->order.x, b->order.y, b->order.z};
    K2Object* target = b->InstantTarget();
    if (target) {
        target->GetPosition(p);
        if (!Is_Low_Unit(target->ID())) p[1] = static_cast<i16>(p[1] - AIM_ABOVE);
        target->Release(b->id, REF_INSTANT_TARGET_RELEASE);
    }
    b->SetPosition(Pack_XY(p[0], p[1]), p[2]);
    b->Hit_And_End();
    return 0;
}

i32 Bullet_Step_Job(Task* t) {
    auto* o = static_cast<K2Object*>(t->firstArg);
    if (!o || !o->IsBullet()) return 0;
    return static_cast<Bullet*>(o)->TaskStep(t) ? 1 : 0;
}

i32 Call_Process_Job(Task* t) {
    auto* o = static_cast<K2Object*>(t->firstArg);
    if (o) o->Process();
    return 0;
}
