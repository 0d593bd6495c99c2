// An effect object's start record in a saved game: 55 bytes field by field,
// its two references as 4-byte placeholders, then the row list's place in
// the effect tables.
#include "core/save/save_load_manager.h"
#include "core/tables/sfx_tables.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_starters.h"
#include "engine/base/game_services.h"

namespace {

i32 SL_Record(SFXStartInfo* info, SaveLoadManager* s) {
    u32 placeholder = 0;
    return s->SL4(&placeholder) && s->SL1(&info->rowIndex) && s->SL4(&placeholder) &&
           s->SL4(&info->position) && s->SL2(&info->z) && s->SL4(&info->deltaSize) &&
           s->SL4(&info->deltaRed) && s->SL4(&info->deltaGreen) && s->SL4(&info->deltaBlue) &&
           s->SL4(&info->deltaIntensity) && s->SL4(&info->deltaSizeY) &&
           s->SLBytes(info->extra, sizeof info->extra) && s->SL1(&info->ownerClass) &&
           s->SL1(&info->loopType) && s->SLBytes(&info->timeValue, 8);
}

}  // namespace

i32 SFXDef_DoSL(SFXStartInfo* info, SaveLoadManager* s) {
    if (!SL_Record(info, s)) return 0;
    i32 present = info->list ? 1 : 0;
    if (!s->SL4(&present)) return 0;
    if (s->IsLoading()) {
        info->owner = nullptr;
        info->list = nullptr;
        if (present == 0) return 1;
        if (present != 1) return 0;
    } else if (!present) {
        return 1;
    }
    i32 table = 0;
    i32 key = 0;
    i32 column = 0;
    if (!s->IsLoading()) GetIndexByScenario(info->list, &table, &key, &column);
    if (!s->SL4(&table) || !s->SL4(&key) || !s->SL4(&column)) return 0;
    if (!s->IsLoading()) return 1;
    // A list the tables do not hold (a save of other data, or a damaged
    // one) fails the load; the game goes on.
    info->list = GetScenarioByIndex(table, key, column);
    if (!info->list) return 0;
    // The row the record names must be one of the list's rows.
    return info->rowIndex < SFX_List_Length(info->list);
}
