// Saving and loading a selection marker: its frame and map fields and its
// owner by instance index; its pictures come back from its kind's motion.
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/marker/selector.h"

// On load a refused value fails the load like a short file.
i32 Selector::SL(SaveLoadManager* s) {
    if (!K2Object::DoSL(s)) {
        if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
        Report_System_Error(123134, "Selector::SL ERROR0");
    }
    if (!DoSL(s)) {
        if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
        Report_System_Error(323134, "Selector::SL ERROR0");
    }
    return 1;
}

i32 Selector::DoSL(SaveLoadManager* s) {
    if (!s->IsLoading() && !owner) Report_System_Error(9142823, "Selector::DoSL ERROR0");
    i32 ownerIndex = owner ? owner->InstanceIndex() : -1;
    if (!s->SL2(&frame) || !s->SL2(&frameCount) || !s->SL2(&frameStep) || !s->SL4(&drawTile) ||
        !s->SL4(&drawTile2) || !s->SL1(&inMap) || !s->SL4(&drawUL) || !s->SL4(&drawLR) ||
        !s->SL4(&lifeState) || !s->SL4(&ownerIndex))
        return 0;
    if (!s->IsLoading()) return 1;
    owner = Saved_Instance(ownerIndex);
    if (!owner || inMap > 1) return 0;
    definition = Load_Definition(id);
    if (!definition)
        Report_System_Error(555000, "Load_Definition Error in Selector::DoSL(%d)\n", id);
    Take_Shapes(true);
    return 1;
}
