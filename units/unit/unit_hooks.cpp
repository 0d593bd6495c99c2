/*
 * Holds the unit hook table and falls back to the next tick for new orders.
 */
#include "units/unit/unit_hooks.h"

#include "core/shell/shell_globals.h"

UnitHooks Unit_Hooks;

i32 Net_Get_Execute_Frame() {
    if (Unit_Hooks.netGetExecuteFrame) return Unit_Hooks.netGetExecuteFrame();
    return static_cast<i32>(GameTick + 1);
}
