// The minimap's place in the hooks of the libraries below it: the battle
// executor's mouse, the repaint layers, the view's frame, the map block's
// save part, building it with the map and the shell's start and end.
#include "control/command/user_cmd_hooks.h"
#include "control/minimap/minimap.h"
#include "control/repaint/repaint_layers.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/shell/shell_hooks.h"
#include "world/map/map_view_hooks.h"
#include "world/world_hooks.h"

namespace {

ShellHookFn Next_Layout_Changed = nullptr;

i32 Layout_Changed(i32 mode) {
    const i32 r = Run_Hook(Next_Layout_Changed, mode);
    MiniMap_SetLayoutFor(mode);
    return r;
}

}  // namespace

void Install_MiniMap_Control() {
    if (Shell_Hooks.Screen_Layout_Changed != Layout_Changed) {
        Next_Layout_Changed = Shell_Hooks.Screen_Layout_Changed;
        Shell_Hooks.Screen_Layout_Changed = Layout_Changed;
    }
    Register_Job(JOB_MINIMAP_INDICATORS, MiniMap_IndicatorJob);
    Register_Job(JOB_MINIMAP_SCROLL, MiniMap_ScrollJob);
    World_Hooks.MiniMap_Create = MiniMap_Create;
    World_Hooks.SLMiniMap = [](SaveLoadManager* s) { return gMiniMap ? gMiniMap->SL(s) : 0; };
    Map_View_Hooks.MiniMap_UpdateViewFrame = [] {
        if (gMiniMap) gMiniMap->UpdateViewFrame();
    };
    Repaint_Layers.MiniMap_ProcessIndicators = [] {
        if (gMiniMap) gMiniMap->ProcessIndicators();
    };
    Repaint_Layers.MiniMap_Draw = [](i16 x0, i16 y0, i16 x1, i16 y1) {
        if (gMiniMap) gMiniMap->Draw(x0, y0, x1, y1);
    };
    User_Cmd_Hooks.miniMapContains = MiniMap_Contains;
    User_Cmd_Hooks.miniMapMouse = [](const UserCmd* cmd) {
        if (gMiniMap) gMiniMap->ProcessInput(cmd);
    };
    User_Cmd_Hooks.miniMapReleaseMouse = [] { MiniMap_ReleaseMouse(); };
    Shell_Hooks.MiniMap_LoadIndicator = [](i32) { return MiniMap_LoadIndicator(); };
    Shell_Hooks.MiniMap_FreeIndicator = [](i32) {
        MiniMap_FreeIndicator();
        return 1;
    };
    Shell_Hooks.MiniMap_Delete = [](i32) {
        MiniMap_Delete();
        return 1;
    };
}
