// torv [-tcpiphost ID [MAP]] [-tcpipjoin ID HOST] [ARENAHALL SERVER ID] [-cpN]:
// the game, started from its installation folder.
#include "ai/team/team_install.h"
#include "ai/trigger/trigger_data.h"
#include "control/command/user_cmd_shell_hooks.h"
#include "control/repaint/repaint_shell_hooks.h"
#include "control/select/unit_control_install.h"
#include "core/shell/fatal_error.h"
#include "core/shell/startup.h"
#include "effects/shapes/load_shape.h"
#include "netgame/machine/machine_commands.h"
#include "units/motion/motion_cache.h"
#include "units/motion/motion_shell_hooks.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit_factory.h"
#include "world/map/map_world.h"
#include "world/path/grid_shell_hooks.h"
#include "world/registry/registry_install.h"

int main(int argc, char** argv) {
    Install_Fatal_Report();
    Install_Motion_Hooks();
    Install_Motion_Shell_Hooks();
    Install_Repaint_Shell_Hooks();
    Install_Unit_Control();
    Install_Shape_Hooks();
    Register_Order_Jobs();
    Install_Unit_Factories();
    Install_Grid_Shell_Hooks();
    Install_Map_World_Hooks();
    Install_Registry_Hooks();
    Install_Trigger_Hooks();
    Install_Team_Hooks();
    Install_User_Command_Hooks();
    Install_Machines();
    return WinMain(nullptr, nullptr, argc, argv, SW_SHOWNORMAL);
}
