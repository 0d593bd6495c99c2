// The work orders' blocks in their unit's save: each writes its fields and
// its owner's instance index. A load takes the block only when it names its
// own unit and its values are ones the work order can run with.
#include "core/defs/definitions.h"
#include "core/save/save_load_manager.h"
#include "units/unit/unit.h"
#include "units/work/work_orders.h"

namespace {
constexpr i32 PRESENT = 1;

i32 SL_Owner(SaveLoadManager* s, Unit* unit, i32* index) {
    *index = unit->InstanceIndex();
    return s->SL4(index);
}

// An id of 0, or one with a definition: a cancel reads its costs.
bool Known(u16 id) {
    return id == 0 || Find_Definition(id) != nullptr;
}
}  // namespace

bool WorkOrderBase::Loaded_Valid(i32 index, i32 last) const {
    return index == unit->InstanceIndex() && state >= WORK_IDLE && state <= last;
}

i32 WorkBuild::SL(SaveLoadManager* s) {
    i32 present = PRESENT, index = 0;
    if (!s->SL4(&state) || !s->SL2(&interval) || !s->SL1(&facing) || !s->SL4(&present) ||
        !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() ||
           (present == PRESENT && facing <= 1 && Loaded_Valid(index, WORK_RUNNING));
}

i32 Research::SL(SaveLoadManager* s) {
    i32 index = 0;
    if (!s->SL2(&total) || !s->SL2(&progress) || !s->SL2(&id) || !s->SL4(&state) ||
        !s->SL2(&interval) || !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() || (Known(id) && Loaded_Valid(index, WORK_RUNNING));
}

i32 Upgrade::SL(SaveLoadManager* s) {
    i32 index = 0;
    if (!s->SL4(&state) || !s->SL2(&interval) || !s->SL2(&total) || !s->SL2(&progress) ||
        !s->SL2(&id) || !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() || (Known(id) && Loaded_Valid(index, WORK_RUNNING));
}

i32 Clone::SL(SaveLoadManager* s) {
    i32 index = 0;
    if (!s->SL4(&state) || !s->SL2(&interval) || !s->SL2(&total) || !s->SL2(&progress) ||
        !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() || Loaded_Valid(index, WORK_SIGNAL);
}

i32 Mutate::SL(SaveLoadManager* s) {
    i32 index = 0;
    if (!s->SL4(&state) || !s->SL2(&interval) || !s->SL2(&total) || !s->SL2(&elapsed) ||
        !s->SL2(&targetKind) || !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() || (Known(targetKind) && Loaded_Valid(index, WORK_RUNNING));
}

i32 ChangeLevel::SL(SaveLoadManager* s) {
    i32 index = 0;
    if (!s->SL4(&state) || !s->SL2(&interval) || !s->SL2(&total) || !s->SL2(&progress) ||
        !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() || Loaded_Valid(index, WORK_RUNNING);
}

// The last repair's tick is not in the block: the running task keeps it.
i32 WorkRepair::SL(SaveLoadManager* s) {
    i32 index = 0;
    if (!s->SL4(&state) || !s->SL2(&interval) || !s->SL1(&facing) || !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() || (facing <= 1 && Loaded_Valid(index, WORK_SIGNAL));
}

i32 SelfRepairWatch::SL(SaveLoadManager* s) {
    i32 index = 0;
    if (!s->SL4(&state) || !s->SL2(&interval) || !s->SL2(&remembered[0]) ||
        !s->SL2(&remembered[1]) || !s->SL2(&remembered[2]) || !s->SL4(&firstStep) ||
        !SL_Owner(s, unit, &index))
        return 0;
    return !s->IsLoading() || (index == unit->InstanceIndex() && state >= WORK_IDLE &&
                               state <= WORK_SIGNAL && (firstStep == 0 || firstStep == 1));
}
