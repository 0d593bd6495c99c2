/*
 * Runs the tribute van's fetch trips and its change of side. Process hands the four fetch orders
 * to FetchLoad, which finds a drop-off and sets out in orderPhase 1, then waits for arrival and
 * loads in the next phase. Between calls the trip lives in target1, fetchKind and orderPhase, and
 * End_Fetch clears all three on the way out. Apart from the orders, a scheduled job looks for an
 * enemy near the van and moves the van to that unit's team.
 */
#include "units/van/trib_van.h"

#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "engine/base/debug_trace.h"
#include "engine/base/game_services.h"
#include "units/move/movement.h"
#include "units/unit/unit_factory.h"
#include "units/worker/worker_hooks.h"

namespace {

constexpr i32 VAN_SELF_REF = 0;
constexpr u32 VAN_JOB_SITE = 99993890;
constexpr u32 VAN_JOB_DEAD_SITE = 99993891;
constexpr i32 VAN_JOB_FATAL = 2053564;
// The drop-off holder's call sites, by fetch kind 1..4.
constexpr u32 VAN_DROP_OFF_SITES[] = {74280001, 74280002, 74280003, 74280004};
constexpr i32 VAN_MOVE_MODE = 3;

bool Van_Alive(K2Object* o) {
    return o && o->GetLifeState() == 0;
}

i32 Team_Holds(i32 kind, i32 team) {
    const WorkerHooks& h = Worker_Hooks;
    i32 (*read)(i32) = kind == FETCH_KI ? h.teamKi : kind == FETCH_ORE ? h.teamOre : h.teamFood;
    // Without a hook the purse counts as empty, so Take_Load takes nothing.
    return read ? read(team) : 0;
}

void Team_Gives(i32 kind, i32 team, i32 n) {
    const WorkerHooks& h = Worker_Hooks;
    void (*sub)(i32, i32) = kind == FETCH_KI ? h.subKi : kind == FETCH_ORE ? h.subOre : h.subFood;
    if (sub) sub(team, n);
}

}  // namespace

TribVan::TribVan(u16 definitionId) : Unit(definitionId) {
    // The job reads its argument back through K2Object, so the pointer must go in as that same
    // base type.
    if (!AddTask(ProcessTribVanChangeTeam, static_cast<K2Object*>(this), nullptr,
                 VAN_CHANGE_TEAM_DELAY))
        Report_System_Error(VAN_JOB_FATAL, "AddTask ERROR in TribVan::TribVan()\n");
    // The van's reference to itself goes with the job, which gives it back once it finds the van
    // dead.
    AddRef(VAN_SELF_REF, VAN_JOB_SITE);
}

i32 TribVan::Process() {
    switch (currentOrder.code) {
        case ORDER_FETCH_KI:
            return FetchLoad(FETCH_KI);
        case ORDER_FETCH_ORE:
            return FetchLoad(FETCH_ORE);
        case ORDER_FETCH_FOOD:
            return FetchLoad(FETCH_FOOD);
        case ORDER_FETCH_FOURTH:
            return FetchLoad(FETCH_FOURTH);
        default:
            return Unit::Process();
    }
}

// Resource numbers and fetch kinds differ in order: resource 1 is Ore and 2 is Ki, while FETCH_KI
// is 1 and FETCH_ORE is 2.
i32 TribVan::AddResource1(i32 n) {
    ore += n;
    return 1;
}
i32 TribVan::AddResource2(i32 n) {
    ki += n;
    return 1;
}
i32 TribVan::AddResource3(i32 n) {
    food += n;
    return 1;
}
i32 TribVan::TakeResource1(i32 n) {
    ore -= n;
    return 1;
}
i32 TribVan::TakeResource2(i32 n) {
    ki -= n;
    return 1;
}
i32 TribVan::TakeResource3(i32 n) {
    food -= n;
    return 1;
}

i32 TribVan::Carried(i32 kind) const {
    switch (kind) {
        case FETCH_KI:
            return ki;
        case FETCH_ORE:
            return ore;
        case FETCH_FOOD:
            return food;
        default:
            return fourthLoad;
    }
}

// Less than a whole batch in the team's purse loads nothing.
void TribVan::Take_Load(i32 kind) {
    // Handled before the purse check, because Team_Holds would read this kind as food.
    if (kind == FETCH_FOURTH) {
        fourthLoad = 1;
        return;
    }
    if (Team_Holds(kind, team) < VAN_LOAD) return;
    // From a purse of 2500 the team keeps 1500 and the van gains 1000.
    Team_Gives(kind, team, VAN_LOAD);
    if (kind == FETCH_KI) ki += VAN_LOAD;
    if (kind == FETCH_ORE) ore += VAN_LOAD;
    if (kind == FETCH_FOOD) food += VAN_LOAD;
}

// However the trip ends, the van no longer counts as fetching, so that its
// idle behaviour wakes again.
void TribVan::End_Fetch() {
    target1.Release();
    fetchKind = FETCH_NONE;
    orderPhase = 0;
    EndOrder();
}

i32 TribVan::FetchLoad(i32 kind) {
    if (newOrder) {
        End_Fetch();
        return 1;
    }
    auto* m = static_cast<Movement*>(GetMover());
    if (orderPhase == 1) {
        // Only a load of the same kind stops the trip: a van carrying Ore may still fetch Ki.
        if (Carried(kind) != 0) return End_Fetch(), 1;
        K2Object* drop = Worker_Hooks.findDropOff ? Worker_Hooks.findDropOff(team, this) : nullptr;
        if (!Van_Alive(drop)) return End_Fetch(), 1;
        target1.Release();
        target1.SetUnit(drop, VAN_DROP_OFF_SITES[kind - 1]);
        i16 point[3];
        // With no docking point the phase stays 1, so the next call searches for a drop-off again.
        if (!drop->Dock(point, nullptr)) return 1;
        if (!m || !m->MoveTo(point, 0, VAN_MOVE_MODE)) return End_Fetch(), 1;
        fetchKind = kind;
        orderPhase = 2;
        return 1;
    }
    // The drop-off can die or go while the van drives, so it is checked again on each call.
    K2Object* drop = target1.inUse ? target1.unit : nullptr;
    if (!Van_Alive(drop)) return End_Fetch(), 1;
    if (Mover_State() != 0) return 1;
    // The load is tested again since AddResource calls may have filled the van on the way. If
    // docking is refused, the trip still ends, just without a load.
    if (Carried(kind) == 0 && drop->CanDock(this)) Take_Load(kind);
    End_Fetch();
    return 1;
}

i32 TribVan::ChangeTeam(i32 t) {
    if (t == team) return 0;
    Unit::ChangeTeam(t);
    team2 = static_cast<u8>(t);
    OnPlaced();
    return 1;
}

// The two trace lines go to the debug trace, never to standard output,
// where the simulator prints its digests.
i32 TribVan::ProcessTribVanChangeTeam(Task* task) {
    auto* van = Task_Arg_As<TribVan, K2Object>(task);
    if (!van) return 0;
    if (van->GetLifeState() != 0) {
        van->Release(VAN_SELF_REF, VAN_JOB_DEAD_SITE);
        return 0;
    }
    Debug_Trace("ads in TribVan::ProcessTribVanChangeTeam 1 \n");
    i16 p[3];
    van->GetPosition(p);
    if (K2Object* enemy = van->FindEnemyNear(Pack_XY(p[0], p[1]), p[2], VAN_CAPTURE_REACH))
        van->ChangeTeam(enemy->GetTeam());
    Debug_Trace("ads in TribVan::ProcessTribVanChangeTeam 2 \n");
    return 1;
}

i32 Install_Trib_Van() {
    // Only the maker with an id schedules the job and takes the self reference.
    Unit_Class_Makers[CLASS_TRIB_VAN] = {[](u16 id) -> Unit* { return new TribVan(id); },
                                         []() -> Unit* { return new TribVan(); }};
    return Register_Job(JOB_VAN_CHANGE_TEAM, TribVan::ProcessTribVanChangeTeam);
}
