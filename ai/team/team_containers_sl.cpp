// The team's containers in a saved game: the structures under construction
// and the bases. Loading keeps the saved order and checks what it takes: a
// construction entry is a live structure of the team, listed once; a base
// flag is 0 or 1, the default base is there and the flags set match the
// base count.
#include <new>

#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

namespace {

// One base slot: i32 1 and the base, or i32 0.
i32 SL_Base_Slot(SaveLoadManager* s, TeamRecord* team, Base** slot, i32 code, i32 line) {
    i32 present = *slot ? 1 : 0;
    if (!s->SL4(&present)) return 0;
    if (!s->IsLoading()) return present ? (*slot)->SL(s) : 1;
    *slot = nullptr;
    if (present == 0) return 1;
    if (present != 1) return 0;
    auto* b = new (std::nothrow) Base(false);
    if (!b || !team->AddChild(b)) Report_System_Error(code, "Error, %s, %d\n", "team", line);
    *slot = b;
    return b->SL(s);
}

}  // namespace

i32 TeamRecord::SL_Construction(SaveLoadManager* s) {
    i32 n = constructionCount;
    if (!s->SL4(&n)) return 0;
    if (!s->IsLoading()) {
        for (ConstructionNode* c = constructionList; c; c = c->next) {
            i32 index = c->structure->InstanceIndex();
            if (!s->SL4(&index)) return 0;
        }
        return 1;
    }
    while (constructionList) RemoveConstruction(constructionList->structure);
    if (n < 0 || n > _gMaxInstances) return 0;
    ConstructionNode** tail = &constructionList;
    for (i32 i = 0; i < n; ++i) {
        i32 index = 0;
        if (!s->SL4(&index)) return 0;
        K2Object* o = Saved_Instance(index);
        if (!o || !o->IsUnit() || !o->IsStructure() || o->GetLifeState() == 1 ||
            o->GetTeam() != teamNumber || Find_Construction(o))
            return 0;
        *tail = new ConstructionNode{o, nullptr};
        tail = &(*tail)->next;
        ++constructionCount;
    }
    return 1;
}

i32 TeamRecord::SL_Bases(SaveLoadManager* s) {
    if (s->IsLoading()) {
        if (firstChild) return 0;
        defaultBase = nullptr;
        poolGroup = nullptr;
    }
    if (!SL_Base_Slot(s, this, &defaultBase, 7367262, 1974)) return 0;
    i32 opened = 0;
    for (Base*& b : bases) {
        if (!SL_Base_Slot(s, this, &b, 7367263, 2020)) return 0;
        opened += b ? 1 : 0;
    }
    if (!s->IsLoading()) return 1;
    if (!defaultBase || opened != baseCount) return 0;
    poolGroup = defaultBase->mainGroup;
    return 1;
}
