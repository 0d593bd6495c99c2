// The tasks that run for a unit's whole life or flight: the hero mode's MP
// drain, the item refill of kinds 1105 and 1121, and the MP an airborne
// unit pays until it lands.
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/orders/order_codes.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr u32 UPKEEP_PERIOD = 30;
constexpr i32 HERO_MODE_RESTING = 3;  // the mode a hero without MP falls into
constexpr i32 HERO_UPKEEP_REF = 0;    // the constructor's reference
constexpr u32 HERO_UPKEEP_RELEASE_SITE = 99995102;

constexpr u32 REFILL_EVERY = 900;
constexpr i32 REFILL_TASK_REF = 39;  // placement's reference
constexpr u32 REFILL_RELEASE_SITE = 99995271;
constexpr i32 REFILL_MOST = 2;
constexpr i32 KIND_REFILL_A = 1105;
constexpr i32 ITEM_REFILL_A = 21105;
constexpr i32 KIND_REFILL_B = 1121;
constexpr i32 ITEM_REFILL_B = 21137;

constexpr i32 AIRBORNE_REF = 45;
constexpr u32 AIRBORNE_REF_SITE = 99995180;
constexpr u32 AIRBORNE_RELEASE_SITE = 99995181;
constexpr u32 AIRBORNE_FIRST_DELAY = 2;
constexpr i32 AIRBORNE_MP = 2;
constexpr i32 SOUND_LANDED = 460;
// The take-off's speed-up of 1.3, undone.
constexpr float AIRBORNE_SLOW_DOWN = 0.7692307692307692f;

// The resting mode, 3, is not among these, so a hero that has fallen into it is no longer drained.
bool Pays_Mode_Upkeep(i32 mode) {
    return mode == 1 || mode == 4 || mode == 5 || mode == 7;
}

Unit* Task_Unit(Task* task) {
    return dynamic_cast<Unit*>(static_cast<K2Object*>(task->firstArg));
}

}  // namespace

// Runs every 30 ticks until the unit is dead, then releases a reference it did not take itself.
i32 Unit::HeroUpkeepJob(Task* task) {
    Unit* u = Task_Unit(task);
    if (!u) return 0;
    if (u->GetLifeState() == LIFE_DEAD) {
        u->Release(HERO_UPKEEP_REF, HERO_UPKEEP_RELEASE_SITE);
        return 0;
    }
    if (Pays_Mode_Upkeep(u->heroMode)) u->ChangeMP(-1, 1);
    // Checked after the drain, so a hero that spends its last MP in this run rests at once. Modes
    // without upkeep fall to resting as well when the MP is gone. The mode test keeps SetMode from
    // being called again on each run.
    if (u->heroMode != HERO_MODE_RESTING && u->mp <= 0) u->SetMode(HERO_MODE_RESTING);
    // Counted from the last due time, not from the present, so a late run does not shift the later
    // ones.
    task->due += UPKEEP_PERIOD;
    return 1;
}

// Adds at most one item a run: from 0 the unit has 1 after the first run and 2 after the next, 900
// ticks later, and gets more once it has used some.
i32 Unit::ItemRefillJob(Task* task) {
    Unit* u = Task_Unit(task);
    if (!u) return 0;
    if (u->GetLifeState() == LIFE_DEAD) {
        u->Release(REFILL_TASK_REF, REFILL_RELEASE_SITE);
        return 0;
    }
    const i32 kind = u->ID();
    const i32 item = kind == KIND_REFILL_A   ? ITEM_REFILL_A
                     : kind == KIND_REFILL_B ? ITEM_REFILL_B
                                             : 0;
    // Another kind has item 0: its task keeps running but adds nothing.
    if (item && u->GetItemCount(item) < REFILL_MOST) u->AddItemCount(item, 1);
    task->due += REFILL_EVERY;
    return 1;
}

// Nothing is changed until the task exists, so a failed start leaves no bit or reference behind.
i32 Unit::StartAirborne() {
    if (TestEffectLock(0, AIRBORNE)) return 0;
    const JobEntry* entry = Find_Job_Entry(JOB_AIRBORNE);
    Task* task =
        entry && entry->job && MajorScheduler
            ? AddTask(entry->job, static_cast<K2Object*>(this), nullptr, AIRBORNE_FIRST_DELAY)
            : nullptr;
    if (!task) return 0;
    // Two marks with two uses: clearing the effect tells the task that the unit has landed, while
    // the lock says the task still exists and refuses a second start.
    SetEffect(0, static_cast<i32>(AIRBORNE));
    SetEffectLock(0, AIRBORNE);
    AddRef(AIRBORNE_REF, AIRBORNE_REF_SITE);
    return 1;
}

i32 Unit::AirborneJob(Task* task) {
    Unit* u = Task_Unit(task);
    if (!u) return 0;
    if (u->GetLifeState() == LIFE_DEAD) {
        u->ClearEffectLock(0, AIRBORNE);
        u->Release(AIRBORNE_REF, AIRBORNE_RELEASE_SITE);
        return 0;
    }
    const i32 delay = u->Airborne_Step();
    if (delay != 0) {
        task->due += static_cast<u32>(delay);
        return 1;
    }
    u->ClearEffectLock(0, AIRBORNE);
    // Played before the release, while the task's reference still holds the unit.
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(SOUND_LANDED, u);
    u->Release(AIRBORNE_REF, AIRBORNE_RELEASE_SITE);
    return 0;
}

// Returns the ticks until the next payment, or 0 to end the task.
i32 Unit::Airborne_Step() {
    // With the lock gone the task restores the speed itself: a multiplier of 1.3 goes back to 1.0.
    if (!TestEffectLock(0, AIRBORNE)) {
        speedMultiplier *= AIRBORNE_SLOW_DOWN;
        return 0;
    }
    // The landing order clears the bit and restores the speed itself.
    if (!TestEffect(0, static_cast<i32>(AIRBORNE))) return 0;
    // With 4 MP and no other change, the first run leaves 2 and the second, 30 ticks later, leaves
    // 0 and orders the landing.
    ChangeMP(-AIRBORNE_MP, 1);
    if (mp > 0) return static_cast<i32>(UPKEEP_PERIOD);
    Deselect();
    // The effect bit and the speed are left as they are here, for the landing order to settle.
    Give_Own_Order(ORDER_LAND);
    return 0;
}
