// The references a unit's own holders take: its orders, its target
// holders, the units it names (builder, carrier, linked unit, the source
// of a mind link), what its mover moves to and the weapons of its set; and
// the tasks of the unit jobs, each holding its unit while it runs. A live
// unit holds one more on itself, given back when it dies.
#include "units/save/unit_refs.h"

#include "core/instance/instance_table.h"
#include "core/object/cmd_refs.h"
#include "core/object/ref_census.h"
#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/build/construction.h"
#include "units/build/producer.h"
#include "units/cargo/cargo.h"
#include "units/idle/idle_task.h"
#include "units/move/movement.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_jobs.h"
#include "units/orders/special_orders.h"
#include "units/status/control_effects.h"
#include "units/status/status_effect.h"
#include "units/status/strike.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/decoy_unit.h"
#include "units/unit/unit.h"
#include "units/van/trib_van.h"
#include "units/work/work_orders.h"
#include "units/worker/gather_jobs.h"

namespace {

// The jobs whose tasks hold one reference on their own unit.
bool Holds_Its_Unit(i32 job) {
    switch (job) {
        case JOB_ORDER_FETCH:
        case JOB_CONFUSION:
        case JOB_STUN:
        case JOB_CONSTRUCTION_STEP:
        case JOB_CLOAK:
        case JOB_WEAKNESS:
        case JOB_CHARM:
        case JOB_SILENCE:
        case JOB_MANA_BURN:
        case JOB_ROOT:
        case JOB_CONVERT:
        case JOB_SELF_DESTRUCT:
        case JOB_TIMED_BIT_4:
        case JOB_GROUND_ROOT:
        case JOB_MIND_LINK:
        case JOB_DAMAGE_HEALS:
        case JOB_REFLECTION:
        case JOB_TRANSFORMATION:
        case JOB_STUN_EXPIRY:
        case JOB_CHARGE:
        case JOB_DAMAGE_SHIELD:
        case JOB_STRENGTH:
        case JOB_GIANT:
        case JOB_RIDE_LINK:
        case JOB_GET_OFF:
        case JOB_HERO_UPKEEP:
        case JOB_SHRINK:
        case JOB_SLOW:
        case JOB_ABSORPTION:
        case JOB_ITEM_REFILL:
        case JOB_HASTE:
        case JOB_AIRBORNE:
        case JOB_SELF_DESTRUCT_TIMER:
        case JOB_DRAIN:
        case JOB_VAN_CHANGE_TEAM:
        case JOB_POSSESSING_WATCH:
        case JOB_DELAYED_STRIKE:
        case JOB_DOOM:
        case JOB_POSSESSION:
        case JOB_PROTECTION:
        case JOB_WAIT_ORDER:
            return true;
        default:
            return false;
    }
}

// The jobs of a unit's parts (its mover, idle behaviour, production, hold,
// work orders and worker jobs), whose tasks hold the part's unit.
bool Holds_Its_Owner(i32 job) {
    switch (job) {
        case JOB_IDLE:
        case JOB_MOVE_TASK:
        case JOB_APPROACH_TASK:
        case JOB_PRODUCTION:
        case JOB_CARGO_PICKUP:
        case JOB_ORE:
        case JOB_KI:
        case JOB_FOOD:
        case JOB_WORK_REPAIR:
        case JOB_SELF_REPAIR:
        case JOB_WORK_BUILD:
        case JOB_RESEARCH:
        case JOB_UPGRADE:
        case JOB_CLONE:
        case JOB_MUTATE:
        case JOB_CHANGE_LEVEL:
            return true;
        default:
            return false;
    }
}

void Count_Task(RefCensus& census, Task* t) {
    const i32 job = Job_Id_Of(t->job);
    if (Holds_Its_Unit(job)) {
        census.Add(static_cast<K2Object*>(t->firstArg));
        // A strike also holds its striker, a doom its source and a
        // possession its possessor, each by instance index.
        if (job == JOB_DELAYED_STRIKE) {
            if (auto* u = dynamic_cast<Unit*>(static_cast<K2Object*>(t->firstArg)))
                census.Add_Index(u->GetDamageSource());
        }
        if (job == JOB_DOOM || job == JOB_POSSESSION) census.Add_Index(t->word1);
        return;
    }
    if (Holds_Its_Owner(job)) {
        const JobEntry* entry = Find_Job_Entry(job);
        if (entry && entry->ownerOf) census.Add(entry->ownerOf(t->firstArg));
        return;
    }
    // A weapon's step (the one job of a weapon) holds the unit that carries
    // it.
    const JobEntry* entry = Find_Job_Entry(job);
    if (entry && entry->arg0.kind == ARG_WEAPON)
        census.Add(static_cast<K2Object*>(t->firstArg)->GetOwner());
}

// The parts' jobs whose tasks hold their unit's order while they run (the
// research runs beside the unit's orders and holds none).
bool Holds_Its_Order(i32 job) {
    switch (job) {
        case JOB_MOVE_TASK:
        case JOB_APPROACH_TASK:
        case JOB_CARGO_PICKUP:
        case JOB_ORE:
        case JOB_KI:
        case JOB_FOOD:
        case JOB_WORK_REPAIR:
        case JOB_SELF_REPAIR:
        case JOB_WORK_BUILD:
        case JOB_UPGRADE:
        case JOB_CLONE:
        case JOB_MUTATE:
        case JOB_CHANGE_LEVEL:
            return true;
        default:
            return false;
    }
}

void Count_Unit_References(RefCensus& census) {
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1))
        if (auto* u = dynamic_cast<Unit*>(InstTbl[i])) u->Count_References(census);
    For_Each_Ring_Task([&](Task* t) { Count_Task(census, t); });
}

}  // namespace

void Unit::Count_References(RefCensus& census) {
    if (lifeState == 0) census.Add(this);
    if (orderPhase != 0) Cmd_CountTargetRefs(&currentOrder, census);
    for (i32 k = 0; k < queuedCount; ++k) Cmd_CountTargetRefs(&queue[k], census);
    for (const UnitTarget* t : {&target1, &target2})
        if (t->inUse) census.Add(t->unit);
    for (i32 index :
         {static_cast<i32>(builder), static_cast<i32>(carrierIndex), static_cast<i32>(linkedUnit)})
        census.Add_Index(index);
    census.Add(attachedObject);
    if (mover) census.Add(mover->GetTargetObject());
    if (attacker) attacker->Count_References(census);
}

i32 Order_Holds_Covered() {
    RefCensus holds;
    For_Each_Ring_Task([&](Task* t) {
        const i32 job = Job_Id_Of(t->job);
        const JobEntry* entry = Find_Job_Entry(job);
        if (!entry) return;
        if (Holds_Its_Order(job) && entry->ownerOf) holds.Add(entry->ownerOf(t->firstArg));
        if (entry->arg0.kind == ARG_WEAPON)
            holds.Add(static_cast<K2Object*>(t->firstArg)->GetOwner());
    });
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        auto* u = dynamic_cast<Unit*>(InstTbl[i]);
        if (u && u->GetLifeState() == 0 && u->GetHoldCount() < holds.Of(u)) return 0;
    }
    return 1;
}

bool Unit::Queued_Orders_Name_Objects() const {
    for (i32 k = 0; k < queuedCount; ++k)
        if (!Cmd_NamesExistingObjects(&queue[k])) return false;
    return true;
}

i32 Queued_Orders_Named_Exist() {
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        auto* u = dynamic_cast<Unit*>(InstTbl[i]);
        if (u && !u->Queued_Orders_Name_Objects()) return 0;
    }
    return 1;
}

void Install_Unit_Ref_Counter() {
    Add_Ref_Counter(Count_Unit_References);
    Add_Game_Load_Check(Order_Holds_Covered);
    Add_Game_Load_Check(Queued_Orders_Named_Exist);
}
