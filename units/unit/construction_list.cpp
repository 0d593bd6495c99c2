#include "units/unit/construction_list.h"

#include <algorithm>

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

namespace {

// A loaded entry must name a live structure, once: the list is only ever
// searched by pointer, so a dead, foreign or repeated entry would outlive
// its object.
bool Listable(K2Object* o, i32 filled) {
    if (!o || !o->IsUnit() || !o->IsStructure() || o->GetLifeState() == 1) return false;
    return std::find(ConstructionList, ConstructionList + filled, o) == ConstructionList + filled;
}

// A failed load leaves no half-read list behind; a failed save keeps it.
i32 Load_Failed(SaveLoadManager* s) {
    if (s->IsLoading()) ClearConstructionList();
    return 0;
}

}  // namespace

i32 ConstructionList_SL(SaveLoadManager* s) {
    for (i32 i = 0; i < CONSTRUCTION_LIST_SIZE; ++i) {
        K2Object*& entry = ConstructionList[i];
        i32 index = entry ? entry->InstanceIndex() : -1;
        if (!s->SL4(&index)) return Load_Failed(s);
        if (!s->IsLoading()) continue;
        if (index == -1) {
            entry = nullptr;
            continue;
        }
        K2Object* o = index >= 0 && index < _gMaxInstances ? Index2Ptr(index) : nullptr;
        if (!Listable(o, i)) return Load_Failed(s);
        entry = o;
    }
    return 1;
}
