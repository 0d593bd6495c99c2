// The SDI registry's part of a saved game: the nine team counts, then per
// team and node the SDI unit's and the spotter's instance indexes (0 for no
// spotter, and 0 loads as none). Loaded indexes must name an SDI unit of the
// team and a live unit, else the load fails.
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "world/registry/sdi_registry.h"

namespace {

i32 Save_Nodes(SaveLoadManager* s) {
    for (i32 t = 0; t < SDI_TEAMS; ++t) {
        for (SDINode* node = SDIHead[t]; node; node = node->next) {
            i32 unit = node->unit->InstanceIndex();
            i32 spotter = node->spotter ? node->spotter->InstanceIndex() : 0;
            if (!s->SL4(&unit) || !s->SL4(&spotter)) return 0;
        }
    }
    return 1;
}

i32 Load_Nodes(SaveLoadManager* s, const u16* counts) {
    for (i32 t = 0; t < SDI_TEAMS; ++t) {
        for (i32 i = 0; i < counts[t]; ++i) {
            i32 unitIndex = 0;
            i32 spotterIndex = 0;
            if (!s->SL4(&unitIndex) || !s->SL4(&spotterIndex)) return 0;
            K2Object* unit = Saved_Instance(unitIndex);
            if (!unit || !unit->IsUnit() || unit->ID() != SDI_UNIT_ID || unit->GetTeam() != t)
                return 0;
            K2Object* spotter = spotterIndex ? Saved_Instance(spotterIndex) : nullptr;
            if (spotterIndex && (!spotter || !spotter->IsUnit())) return 0;
            LoadSDINode(unit, spotter);
        }
    }
    return 1;
}

}  // namespace

i32 SDI_DoSL(SaveLoadManager* s) {
    u16 counts[SDI_TEAMS] = {};
    for (i32 t = 0; t < SDI_TEAMS; ++t) {
        counts[t] = SDICount[t];
        if (!s->SL2(&counts[t])) return 0;
    }
    return s->IsLoading() ? Load_Nodes(s, counts) : Save_Nodes(s);
}
