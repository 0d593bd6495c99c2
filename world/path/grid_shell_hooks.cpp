/*
 * Ties the shell's path grid hooks to PathMap_Reset and PathMap_Destroy, with 1 as the fixed
 * answer, and the save hook to SLGameMap.
 */
#include "world/path/grid_shell_hooks.h"

#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "world/map/map.h"
#include "world/path/path_map.h"

void Install_Grid_Shell_Hooks() {
    Shell_Hooks.PathMap_Reset = [](i32) {
        PathMap_Reset();
        return 1;
    };
    Shell_Hooks.PathMap_Destroy = [](i32) {
        PathMap_Destroy();
        return 1;
    };
    Save_Game_Hooks.SLGameMap = SLGameMap;
}
