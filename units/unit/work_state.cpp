// The unit's current work as the battle panel shows it: the unit's own
// progress rules, with the object the work is about beside the progress.
#include "units/unit/work_state.h"

#include "units/unit/unit.h"

bool Is_Work_Event(i32 event) {
    switch (event) {
        case WORKEV_CONSTRUCTION:
        case WORKEV_RESEARCH:
        case WORKEV_UPGRADE:
        case WORKEV_MUTATION:
        case WORKEV_CLONING:
        case WORKEV_CANCEL_ONLY:
        case WORKEV_PRODUCTION:
        case WORKEV_STEALING:
        case WORKEV_RECYCLING:
            return true;
        default:
            return false;
    }
}

i32 GetWorkState(K2Object* unit, float values[2]) {
    values[0] = 0.0f;
    values[1] = 0.0f;
    if (unit == nullptr) return WORKEV_IDLE;
    ProgressInfo info{0.0f, 0};
    const i32 kind = unit->GetProgressInfo(&info);
    if (!Is_Work_Event(kind)) return WORKEV_IDLE;
    values[0] = info.ratio;
    values[1] = static_cast<float>(info.value);
    // A structure under construction is its own work; the change of kind
    // names its target only in its work order.
    if (kind == WORKEV_CONSTRUCTION) values[1] = static_cast<float>(unit->ID());
    if (kind == WORKEV_MUTATION)
        if (auto* mutate = static_cast<WorkOrder*>(unit->GetMutate()))
            values[1] = static_cast<float>(static_cast<u16>(mutate->TargetId()));
    return kind;
}
