// Saving and loading the live instances: the table count, then each slot's
// presence byte and instance. Everything read is checked before use; a load
// that names what is not there fails.
#include <memory>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/tables/sfx_tables.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_table.h"
#include "engine/base/game_services.h"

i32 SFX::SL(SaveLoadManager* s) {
    i32 ownerIndex = -1;
    if (!s->IsLoading() && owner) {
        ownerIndex = owner->InstanceIndex();
        if (ownerIndex == -1) Report_System_Error(8912382, "SFX::SL ERROR 0");
    }
    i32 table = 0;
    i32 key = 0;
    i32 column = 0;
    if (!s->IsLoading()) GetIndexByScenario(list, &table, &key, &column);
    if (!s->SL4(&ownerIndex) || !s->SL4(&row) || !s->SL4(&position) || !s->SL2(&z) ||
        !s->SL2(&slot) || !s->SL4(&firstDelay) || !s->SL4(&table) || !s->SL4(&key) ||
        !s->SL4(&column))
        return 0;
    if (!s->IsLoading()) return 1;
    owner = nullptr;
    if (ownerIndex != -1 && !(owner = Saved_Instance(ownerIndex))) return 0;
    list = GetScenarioByIndex(table, key, column);
    return list && row >= 0 && row < SFX_List_Length(list);
}

namespace {

// An instance read but not placed, also when a fatal report unwinds the
// load: the slot it read is not its own to free.
void Drop_Unplaced(SFX* sfx) {
    sfx->slot = -1;
    delete sfx;
}

i32 Save_Table(SaveLoadManager* s) {
    if (!s->SL4(&SFX_Table_Count)) return 0;
    for (i32 i = 0; i < SFX_TABLE_CAPACITY; ++i) {
        u8 present = SFX_Table[i] ? 1 : 0;
        if (!s->SL1(&present)) return 0;
        if (present && !SFX_Table[i]->SL(s)) return 0;
    }
    return 1;
}

// Loads into an empty table; each instance goes into its slot as soon as it
// is read, so that a failed load leaves a table the game reset can flush.
i32 Load_Table(SaveLoadManager* s) {
    if (SFX_Table_Count != 0) return 0;
    i32 count = 0;
    if (!s->SL4(&count) || count < 0 || count > SFX_TABLE_CAPACITY) return 0;
    for (i32 i = 0; i < SFX_TABLE_CAPACITY; ++i) {
        u8 present = 0;
        if (!s->SL1(&present) || present > 1) return 0;
        if (!present) continue;
        std::unique_ptr<SFX, void (*)(SFX*)> sfx(new SFX(), Drop_Unplaced);
        if (!sfx->SL(s) || sfx->slot != i) return 0;
        SFX_Table[i] = sfx.release();
        ++SFX_Table_Count;
    }
    return SFX_Table_Count == count;
}

}  // namespace

i32 SLSFXTable(SaveLoadManager* s) {
    if (!SFX_Table) return 0;
    return s->IsLoading() ? Load_Table(s) : Save_Table(s);
}
