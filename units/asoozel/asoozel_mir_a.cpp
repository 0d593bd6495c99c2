#include "units/asoozel/asoozel_mir_a.h"

#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "units/move/movement.h"
#include "units/weapon/bullet_launch.h"

namespace {

constexpr float SMALL_SCALE = 0.3f;
constexpr i32 TIMER_REF = 34;
constexpr u32 TIMER_PLACE_SITE = 99995970;
constexpr u32 TIMER_BUILD_SITE = 99995971;
constexpr u32 TIMER_DEAD_SITE = 99995972;
constexpr u32 TIMER_BLAST_SITE = 99995973;
constexpr u32 ATTACK_TARGET_SITE = 74280020;
constexpr u32 ATTACK_BLAST_SITE = 99995989;
// The reference a unit is made with, which a death by damage lets go of too.
constexpr i32 CREATED_REF = 0;
constexpr i32 ATTACK_REACH = 48;
constexpr i32 ATTACK_MOVE_MODE = 3;

}  // namespace

AsoozelMirA::AsoozelMirA(u16 definitionId) : Unit(definitionId) {
    SetScale(SMALL_SCALE, SMALL_SCALE);
}

void AsoozelMirA::Start_Timer(u32 site) {
    if (!AddTask(ProcessSelfDestructTimer, static_cast<K2Object*>(this), nullptr,
                 SELF_DESTRUCT_TIMER_DELAY))
        return;
    StartWatch();
    AddRef(TIMER_REF, site);
}

i32 AsoozelMirA::Place(u32 xy, i32 atZ) {
    const i32 r = Unit::Place(xy, atZ);
    Deselect();
    if (r) Start_Timer(TIMER_PLACE_SITE);
    return r;
}

i32 AsoozelMirA::ProcessBuild(u32 xy, i32 atZ, i32 strict, i32 flag) {
    const i32 r = Unit::ProcessBuild(xy, atZ, strict, flag);
    if (r) Start_Timer(TIMER_BUILD_SITE);
    return r;
}

// Once an attack has started, the attack explodes the unit; the timer only
// lets go of it. A blast ends the unit as a death by damage does.
i32 AsoozelMirA::ProcessSelfDestructTimer(Task* task) {
    auto* u = Task_Arg_As<AsoozelMirA, K2Object>(task);
    if (!u) return 0;
    if (u->GetLifeState() != 0) {
        u->Release(TIMER_REF, TIMER_DEAD_SITE);
        return 0;
    }
    if (!u->charging) {
        PlaceWeapon(u, ASOOZEL_BLAST_BULLET, ASOOZEL_BLAST_WEAPON);
        u->Destroy();
        u->Release(CREATED_REF, TIMER_BLAST_SITE);
    }
    u->Release(TIMER_REF, TIMER_BLAST_SITE);
    return 0;
}

void AsoozelMirA::End_Attack() {
    orderPhase = 0;
    target1.Release();
    EndOrder();
}

// An order from any machine may name no unit: it ends without effect and
// the timer still runs. The
// timer's reference stays with the timer, which drops it once it finds the
// unit dead; the blast lets go of the reference the unit was made with.
i32 AsoozelMirA::CmdAttack() {
    if (newOrder) {
        if (holdCount == 0) End_Attack();
        return 1;
    }
    auto* m = static_cast<Movement*>(GetMover());
    if (orderPhase == 1) {
        K2Object* t = Saved_Instance(currentOrder.param1);
        if (t) charging = 1;
        if (!t || t->GetLifeState() != 0 || !m ||
            !m->MoveToObject(t, ATTACK_REACH, ATTACK_MOVE_MODE)) {
            if (holdCount == 0)
                End_Attack();
            else
                newOrder = 1;
            return 1;
        }
        target1.SetUnit(t, ATTACK_TARGET_SITE);
        orderPhase = 2;
        return 1;
    }
    K2Object* t = target1.inUse ? target1.unit : nullptr;
    if (!t || t->GetLifeState() != 0) {
        End_Attack();
        return 1;
    }
    if (Mover_State() != 0) return 1;
    i16 at[3];
    t->GetPosition(at);
    ShootBullet(this, Pack_XY(x, y), z, Pack_XY(at[0], at[1]), at[2], ASOOZEL_BLAST_BULLET,
                ASOOZEL_BLAST_WEAPON);
    target1.Release();
    Destroy();
    Release(CREATED_REF, ATTACK_BLAST_SITE);
    return 1;
}
