/*
 * Routes a gatherer's orders and keeps the loads it carries. Process sends the four gathering
 * orders to their handlers and leaves the others to Unit; the handlers for ki, ore and village
 * work start the job objects that the constructors bind to the worker. GetDefaultOrder picks an
 * order from the worker's kind, its loads and the target's state, measuring loads against the
 * global resource values.
 */
#include "units/worker/worker.h"

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "units/unit/attack_hooks.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker_hooks.h"

WorkerHooks Worker_Hooks;

namespace {

constexpr i32 KIND_1117 = 1117;                      // a kind MASON workers repair as a structure
constexpr i32 ONLY_GROUND_CLASS = 32;                // STANLEY repairs any other class word
constexpr u32 BUILDING_UNDER_CONSTRUCTION = 0x2000;  // second status mask
// Belongs to the first status mask, so TestEffect takes it as its first argument.
constexpr u32 MUTATING = 0x800;
constexpr i32 ORDER_ATTACK_UNIT = 2000;
constexpr i32 ORDER_ATTACK_WEAPON_B = 2008;
constexpr i32 ORDER_STAND_STILL = 3002;
constexpr i32 ORDER_FOLLOW_UNIT = 4013;

bool Keeps_No_Drop_Off_Flag(i32 code) {
    return code == 3002 || code == 4005 || code == 6000 || code == 7000 || code == 8000;
}

}  // namespace

i32 Ki_Load() {
    return GlobalResourceValues[0];
}
i32 Ore_Load() {
    return GlobalResourceValues[1];
}
i32 Village_Ki_Payment() {
    return GlobalResourceValues[2];
}
i32 Village_Ore_Payment() {
    return GlobalResourceValues[3];
}

Worker::Worker() : oreJob(new OreJob), kiJob(new KiJob), foodJob(new FoodJob) {
    Own_Jobs();
}

Worker::Worker(u16 definitionId)
    : Unit(definitionId), oreJob(new OreJob), kiJob(new KiJob), foodJob(new FoodJob) {
    Own_Jobs();
}

void Worker::Own_Jobs() {
    if (!oreJob || !kiJob || !foodJob)
        Report_System_Error(20010, "new ERROR in Worker::Worker()\n");
    oreJob->SetWorker(this);
    kiJob->SetWorker(this);
    foodJob->SetWorker(this);
}

// The jobs point back to this worker, so they end with it.
Worker::~Worker() {
    delete oreJob;
    delete kiJob;
    delete foodJob;
}

// The stats hook takes ki before ore, so the ore goes last here and the ki first in AddResource2.
i32 Worker::AddResource1(i32 n) {
    ore += n;
    if (Worker_Hooks.addGatheredStats) Worker_Hooks.addGatheredStats(team, 0, n);
    return 1;
}

i32 Worker::AddResource2(i32 n) {
    ki += n;
    if (Worker_Hooks.addGatheredStats) Worker_Hooks.addGatheredStats(team, n, 0);
    return 1;
}

i32 Worker::AddResource3(i32 n) {
    food += n;
    return 1;
}

// Nothing stops at 0: taking 5 from a load of 3 leaves -2, so the caller checks the load first.
i32 Worker::TakeResource1(i32 n) {
    ore -= n;
    return 1;
}

i32 Worker::TakeResource2(i32 n) {
    ki -= n;
    return 1;
}

i32 Worker::TakeResource3(i32 n) {
    food -= n;
    return 1;
}

i32 Worker::Process() {
    if (dormant || (loaded && !ridingFlag)) return 1;
    // Cleared before the handler runs, so a mark set while giving up lasts only as long as the
    // orders that follow are among the listed codes.
    if (!Keeps_No_Drop_Off_Flag(currentOrder.code)) noDropOff = 0;
    switch (currentOrder.code) {
        case ORDER_DRAW_KI:
            return CmdGatherKi();
        case ORDER_MINE_ORE:
            return CmdGatherOre();
        case ORDER_WORK_VILLAGE:
            return CmdWork();
        case ORDER_DELIVER:
            return CmdWorkDone();
        default:
            return Unit::Process();
    }
}

// A worker docked at a site it holds is let go first, so the site takes
// the next worker.
i32 Worker::Destroy() {
    K2Object* site = target1.inUse ? target1.unit : nullptr;
    // At a village, LeaveDock clears the link and drops the reference that CanDock took.
    if (site && Docked_At(this, site) && site->IsBuilt() && site->GetLifeState() == 0)
        site->LeaveDock(this, 0);
    return Unit::Destroy();
}

// Except for SHAOLIN, the two attack orders depend on the weapon alone: class bits 4 against a
// target mask of 6 share a bit and give 1, against a mask of 2 they give 0.
i32 Worker::CanAttack(i32 code, K2Object* target, i32 slot) {
    if (ID() != SHAOLIN) {
        if (code == ORDER_STAND_STILL) return 0;
        if (code == ORDER_ATTACK_UNIT || code == ORDER_ATTACK_WEAPON_B) {
            K2Object* weapon = GetCurrentWeapon();
            return Weapon_Usable(weapon) && (Class_Bits(target) & Weapon_Target_Mask(weapon)) ? 1
                                                                                              : 0;
        }
    }
    return Unit::CanAttack(code, target, slot);
}

// The first match wins, so the order of the tests matters: an own building under construction is
// helped before repair is considered, and a MASON repairs a damaged own structure before
// delivering to it.
i32 Worker::GetDefaultOrder(K2Object* t, i32 unused) {
    const i32 kind = ID();
    if (kind == SHAOLIN || !t || t == this) return Unit::GetDefaultOrder(t, unused);
    const i32 targetKind = t->ID();
    const bool own = t->GetTeam() == team;
    if (own && t->IsStructure() && t->TestEffect(0, BUILDING_UNDER_CONSTRUCTION))
        return ORDER_HELP_BUILD;
    if (own && t->GetHP() < t->GetMaxHP() && t->GetLinkIndex() == -1) {
        ObjectDef* d = t->GetDefinition();
        const i32 classWord = d ? d->GetFlags() : 0;
        if ((kind == STANLEY && classWord != ONLY_GROUND_CLASS) ||
            (kind == MASON && (t->IsStructure() || targetKind == KIND_1117)))
            return ORDER_REPAIR;
    }
    if (Is_Drop_Off_Kind(targetKind)) {
        // At least one load: a worker that gathered more still delivers.
        const bool carries = ore >= Ore_Load() || ki >= Ki_Load() || food >= FOOD_LOAD;
        if (carries && own && t->IsBuilt() && !t->TestEffect(MUTATING, 0)) return ORDER_DELIVER;
        // Reached without a full load, or while the drop-off is unbuilt or mutating.
        if (own) return ORDER_FOLLOW_UNIT;
    }
    if (Is_Ki_Site_Kind(targetKind) && t->GetResource2() > 0) return ORDER_DRAW_KI;
    if (targetKind == ORE_DEPOSIT && t->GetResource1() > 0) return ORDER_MINE_ORE;
    return Unit::GetDefaultOrder(t, unused);
}

i32 IsVisualWeaponId(i32 weaponId) {
    // Checked before the cast, which would turn 65537 into 1 and look up another definition.
    if (weaponId < 0 || weaponId > 0xFFFF) return 0;
    ObjectDef* d = Load_Definition(static_cast<u16>(weaponId));
    if (!d) return 0;
    const i32 kind = d->GetWeaponKind();
    return kind >= 2 && kind <= 4 ? 1 : 0;
}
