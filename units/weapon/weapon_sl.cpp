// Saving and loading a weapon. The owner and the task are saved as indexes;
// a load checks both before the weapon trusts them, and the task becomes a
// pointer again only once every task of the saved game exists.
#include "core/defs/definitions.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_internal.h"

using namespace weapon_detail;

namespace {
bool Known_State(i32 s) {
    return s == WEAPON_STOPPED || s == WEAPON_IN_RANGE || s == WEAPON_OUT_OF_RANGE ||
           s == WEAPON_FLYING_IN_RANGE;
}
}  // namespace

i32 Weapon::DoSL(SaveLoadManager* s) {
    u16 definitionId = id;
    if (!s->SL2(&definitionId) || !s->SL4(&state) || !s->SL4(&stepInterval) || !s->SL1(&swinging) ||
        !s->SL4(&readyTick) || !s->SL6(shotPosition) || !s->SL4(&usesLeft))
        return 0;
    u8* flags[] = {&fired, &spare1, &spare2, &shotFlag, &fireAtHalf};
    for (u8* f : flags)
        if (!s->SL1(f)) return 0;
    i32 ownerIndex = owner ? owner->InstanceIndex() : -1;
    if (!s->SL4(&ownerIndex)) return 0;
    if (s->IsLoading()) {
        if (!Known_State(state)) return 0;
        owner = nullptr;
        if (ownerIndex != -1) {
            owner = Instance_At(ownerIndex);
            if (!owner || !owner->IsUnit()) return 0;
        }
        id = definitionId;
    }
    definition = Find_Definition(id);
    if (!definition) {
        if (s->IsLoading()) return 0;
        Report_System_Error(9712233, "Weapon::DoSL ERROR1 [%d]", id);
    }
    i32 taskIndex = !s->IsLoading() && task ? Task2Index(task) : -1;
    if (!s->SL4(&taskIndex)) return 0;
    if (!s->IsLoading()) return 1;
    // A running task needs the owner it steps.
    if (taskIndex < -1 || (taskIndex != -1 && !owner)) return 0;
    savedTask = taskIndex;
    task = nullptr;
    return 1;
}

// A damaged save is refused (0) rather than stopping the game; a failing
// save is fatal.
i32 Weapon::SL(SaveLoadManager* s) {
    if (DoSL(s)) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(572183, "Weapon::SL ERROR0 [%d]", owner ? owner->ID() : 0);
}

i32 Weapon::RelinkTask() {
    const i32 index = savedTask;
    savedTask = -1;
    if (index == -1) return 1;
    if (!MajorScheduler || index < 0 || index >= MajorScheduler->taskCount) return 0;
    Task* t = Index2Task(index);
    if (!t || t->job != WeaponStepJob || t->firstArg != this) return 0;
    task = t;
    return 1;
}
