// torv [-tcpiphost ID [MAP]] [-tcpipjoin ID HOST] [ARENAHALL SERVER ID] [-cpN]:
// the game, started from its installation folder.
#include "ai/trigger/trigger_data.h"
#include "core/shell/fatal_error.h"
#include "core/shell/startup.h"
#include "units/motion/motion_cache.h"
#include "units/motion/motion_shell_hooks.h"
#include "world/map/map_world.h"
#include "world/path/grid_shell_hooks.h"

int main(int argc, char** argv) {
    Install_Fatal_Report();
    Install_Motion_Hooks();
    Install_Motion_Shell_Hooks();
    Install_Grid_Shell_Hooks();
    Install_Map_World_Hooks();
    Install_Trigger_Hooks();
    return WinMain(nullptr, nullptr, argc, argv, SW_SHOWNORMAL);
}
