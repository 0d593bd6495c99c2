#include "units/unit/construction_list.h"

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/shell/fatal_error.h"
#include "units/unit/unit_place_hooks.h"

K2Object* ConstructionList[CONSTRUCTION_LIST_SIZE] = {};

i32 ClearConstructionList() {
    for (K2Object*& entry : ConstructionList) entry = nullptr;
    return 1;
}

// The scan stops at the first empty entry, so only the structures before
// it are checked for a second entry.
i32 AddToConstructionList(K2Object* structure) {
    if (Unit_Place_Hooks.addConstruction)
        Unit_Place_Hooks.addConstruction(structure->GetTeam(), structure);
    for (K2Object*& entry : ConstructionList) {
        if (entry == structure) System_Error(77769999);
        if (!entry) {
            entry = structure;
            return 1;
        }
    }
    return 0;
}

i32 RemoveFromConstructionList(K2Object* structure) {
    if (Unit_Place_Hooks.removeConstruction)
        Unit_Place_Hooks.removeConstruction(structure->GetTeam(), structure);
    for (K2Object*& entry : ConstructionList) {
        if (entry == structure) {
            entry = nullptr;
            return 1;
        }
    }
    return 0;
}

i32 ConstructionList_SL(SaveLoadManager* s) {
    for (K2Object*& entry : ConstructionList) {
        i32 index = entry ? entry->InstanceIndex() : -1;
        if (!s->SL4(&index)) return 0;
        if (!s->IsLoading()) continue;
        if (index == -1) {
            entry = nullptr;
            continue;
        }
        if (index < 0 || index >= _gMaxInstances || !Index2Ptr(index)) return 0;
        entry = Index2Ptr(index);
    }
    return 1;
}
