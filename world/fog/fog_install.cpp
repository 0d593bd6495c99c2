// Points the world's and the shell's fog hooks at the fog grid.
#include "core/shell/shell_hooks.h"
#include "world/fog/fog.h"
#include "world/world_hooks.h"

// Fills the hook tables through which the world and the shell reach the fog, and registers the
// recompute's job. The shell's hooks drop their argument and return 1 where the fog function
// returns nothing.
void Install_Fog_Hooks() {
    Register_Fog_Job();
    World_Hooks.Fog_CellSum = Fog_CellSum;
    World_Hooks.SLFog = Fog_SL;
    World_Hooks.Fog_Create = Fog_Create;
    World_Hooks.Fog_IsMapCellVisible = Fog_IsMapCellVisible;
    World_Hooks.Fog_IsObjectVisible = Fog_IsObjectVisible;
    World_Hooks.Fog_Draw = Fog_Draw;
    Shell_Hooks.Fog_LoadShape = [](i32) { return Fog_LoadShape(); };
    Shell_Hooks.Fog_FreeShape = [](i32) {
        Fog_FreeShape();
        return 1;
    };
    Shell_Hooks.Fog_Free = [](i32) {
        Fog_Free();
        return 1;
    };
}
