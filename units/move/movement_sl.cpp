// Saving and loading a controller. The owner and the target are saved as
// instance indexes and found again without new references (the saved
// counts already hold them); the task as its position in the ring, turned
// back into the task once the ring is loaded.
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "units/move/movement.h"

namespace {
// A loaded instance index that names a live object, else null.
K2Object* Live(i32 index) {
    if (index < 0 || index >= _gMaxInstances) return nullptr;
    return Index2Ptr(index);
}
}  // namespace

i32 Movement::DoSL(SaveLoadManager* s) {
    if (!s->SL4(&state) || !s->SL4(&x) || !s->SL4(&y) || !s->SL4(&z) || !s->SL2(&goalX) ||
        !s->SL2(&goalY) || !s->SL2(&goalZ) || !s->SL2(&range) || !s->SL2(&stepsLeft) ||
        !s->SL2(&turning) || !s->SL4(&speed) || !s->SL4(&period))
        return 0;
    const bool loading = s->IsLoading();
    if (!loading && !owner) Report_System_Error(12132, "Movement::DoSL ERROR0");
    i32 ownerIndex = loading ? -1 : owner->InstanceIndex();
    if (!s->SL4(&ownerIndex)) return 0;
    i32 hasTarget = target ? 1 : 0;
    if (!s->SL4(&hasTarget)) return 0;
    i32 targetIndex = target ? target->InstanceIndex() : -1;
    if (hasTarget == 1 && !s->SL4(&targetIndex)) return 0;
    i32 taskIndex = loading ? -1 : (task ? Task2Index(task) : -1);
    if (!s->SL4(&taskIndex)) return 0;
    if (!loading) return 1;

    owner = Live(ownerIndex);
    if (!owner || (hasTarget != 0 && hasTarget != 1) || taskIndex < -1) return 0;
    target = hasTarget ? Live(targetIndex) : nullptr;
    if (hasTarget && !target) return 0;
    task = nullptr;
    savedTask = taskIndex;
    return 1;
}

i32 Movement::SL(SaveLoadManager* s) {
    // A refused block fails the load; a running controller that cannot save
    // is a broken invariant.
    if (DoSL(s)) return 1;
    if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
    Report_System_Error(54292, "Movement::SL ERROR0[%d]", owner ? owner->ID() : 0);
}

// The saved position must hold one of this controller's journey tasks.
i32 Movement::AfterLoad() {
    const i32 index = savedTask;
    savedTask = -1;
    if (index == -1) return 1;
    if (!MajorScheduler || index >= MajorScheduler->taskCount) return 0;
    Task* t = Index2Task(index);
    if (!t || t->firstArg != this ||
        (t->job != Movement_MoveTask && t->job != Movement_ApproachTask))
        return 0;
    task = t;
    return 1;
}
