/*
 * Hands a start record to the function registered for its row's Class_Tp; the table is indexed by
 * kind and starts out all null.
 */
#include "effects/sfx/sfx_starters.h"

#include "engine/base/game_services.h"

namespace {
SFXStarter g_starters[SFX_KIND_COUNT] = {};
}  // namespace

void Register_SFX_Starter(i32 kind, SFXStarter starter) {
    if (kind >= 0 && kind < SFX_KIND_COUNT) g_starters[kind] = starter;
}

void Clear_SFX_Starters() {
    for (SFXStarter& s : g_starters) s = nullptr;
}

void Run_SFX_Starter(const SFXStartInfo& info) {
    const SFXDef& row = info.Row();
    const i32 kind = row.Class_Tp;
    // The kind indexes g_starters below, so the upper bound has to be checked before the lookup.
    if (kind == SFX_SOUND || kind >= SFX_KIND_COUNT) Report_System_Error(200000, "%d \n", kind);
    if (kind == SFX_SMOKE && row.Class_Vt != SFX_VARIETY_NONE) return;
    if (g_starters[kind]) g_starters[kind](info);
}
