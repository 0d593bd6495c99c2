// The hold's block: state, period, count, room used, the carrier's instance
// index, one index per passenger and the pick-up task's ring position. A
// load takes only a hold its carrier could have filled: at most 12 passengers
// in at most 12 room, each another unit that is alive and marked loaded once
// every block is in (a transport's passenger off the map and not riding),
// and a task only while picking up.
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "units/cargo/cargo.h"
#include "units/unit/unit.h"

namespace {
i32 Index_Of(K2Object* o) {
    return o ? o->InstanceIndex() : -1;
}

K2Object* Unit_At(i32 index) {
    K2Object* o = Saved_Instance(index);
    return o && o->IsUnit() ? o : nullptr;
}
}  // namespace

i32 Cargo::DoSL(SaveLoadManager* s) {
    const bool loading = s->IsLoading();
    i32 carrierIndex = Index_Of(carrier);
    if (!s->SL4(&state) || !s->SL4(&period) || !s->SL1(&count) || !s->SL1(&roomUsed) ||
        !s->SL4(&carrierIndex))
        return 0;
    if (loading && (count > CARGO_CAPACITY || roomUsed > CARGO_CAPACITY || !carrier ||
                    carrierIndex != carrier->InstanceIndex()))
        return 0;
    for (i32 i = 0; i < count; ++i) {
        i32 index = Index_Of(passengers[i]);
        if (!s->SL4(&index)) return 0;
        if (!loading) continue;
        passengers[i] = Unit_At(index);
        if (!passengers[i] || passengers[i] == carrier) return 0;
        for (i32 j = 0; j < i; ++j)
            if (passengers[j] == passengers[i]) return 0;
    }
    i32 taskIndex = loading ? -1 : (task ? Task2Index(task) : -1);
    if (!s->SL4(&taskIndex)) return 0;
    if (!loading) return 1;
    const bool picking = state == CARGO_PICKING_UP;
    if ((state != 0 && !picking) || picking != (taskIndex != -1) || taskIndex < -1) return 0;
    savedTask = taskIndex;
    task = nullptr;
    return 1;
}

i32 Cargo::AfterLoad() {
    for (i32 i = 0; i < count; ++i) {
        K2Object* p = passengers[i];
        if (p->GetLifeState() == 1 || !p->IsLoaded()) return 0;
        if (!IsRideCargo() && (p->IsRiding() || p->IsInserted())) return 0;
    }
    const i32 index = savedTask;
    savedTask = -1;
    if (index == -1) return 1;
    if (!MajorScheduler || index >= MajorScheduler->taskCount) return 0;
    Task* t = Index2Task(index);
    if (!t || t->job != PickupJob || static_cast<Cargo*>(t->firstArg) != this) return 0;
    task = t;
    return 1;
}
