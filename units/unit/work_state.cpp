// The unit's current work as the battle panel shows it: the unit's own
// progress rules, with the object the work is about beside the progress.
#include "units/unit/work_state.h"

#include "units/unit/unit.h"

namespace {

constexpr i32 WORK_IDLE_EVENT = 5;
constexpr i32 WORK_CONSTRUCTION_EVENT = 7;
constexpr i32 WORK_MUTATION_EVENT = 13;

bool Is_Work_Event(i32 kind) {
    switch (kind) {
        case 7:
        case 9:
        case 11:
        case 13:
        case 15:
        case 20:
        case 22:
        case 26:
        case 28:
            return true;
        default:
            return false;
    }
}

}  // namespace

i32 GetWorkState(K2Object* unit, float values[2]) {
    values[0] = 0.0f;
    values[1] = 0.0f;
    if (unit == nullptr) return WORK_IDLE_EVENT;
    ProgressInfo info{0.0f, 0};
    const i32 kind = unit->GetProgressInfo(&info);
    if (!Is_Work_Event(kind)) return WORK_IDLE_EVENT;
    values[0] = info.ratio;
    values[1] = static_cast<float>(info.value);
    // A structure under construction is its own work; the change of kind
    // names its target only in its work order.
    if (kind == WORK_CONSTRUCTION_EVENT) values[1] = static_cast<float>(unit->ID());
    if (kind == WORK_MUTATION_EVENT)
        if (auto* mutate = static_cast<WorkOrder*>(unit->GetMutate()))
            values[1] = static_cast<float>(static_cast<u16>(mutate->TargetId()));
    return kind;
}
