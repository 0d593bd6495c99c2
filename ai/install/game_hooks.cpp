#include "ai/install/game_hooks.h"

#include "ai/install/fog_hooks.h"
#include "ai/install/panel_table_hooks.h"
#include "ai/team/breath_pass.h"
#include "ai/team/group_refs.h"
#include "ai/team/team_install.h"
#include "ai/team/team_scan.h"
#include "ai/team/team_tech.h"
#include "ai/team/unit_next_cut_pass.h"
#include "ai/trigger/trigger_data.h"
#include "control/tech/tech_tree.h"
#include "control/text/text_install.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_hooks.h"
#include "core/tables/game_tables.h"
#include "effects/bullet/bullet_factory.h"
#include "effects/fximg/fximg.h"
#include "effects/light/sfx_light_effects.h"
#include "effects/sfx/sfx_install.h"
#include "effects/shapes/load_shape.h"
#include "units/asoozel/asoozel_install.h"
#include "units/build/build_orders.h"
#include "units/cargo/cargo.h"
#include "units/draw/unit_looks_install.h"
#include "units/idle/idle_task.h"
#include "units/motion/motion_cache.h"
#include "units/motion/motion_shell_hooks.h"
#include "units/move/movement.h"
#include "units/orders/attack_orders.h"
#include "units/orders/hero_orders.h"
#include "units/orders/item_orders.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_jobs.h"
#include "units/orders/special_orders.h"
#include "units/save/unit_refs.h"
#include "units/status/control_effects.h"
#include "units/status/status_effect.h"
#include "units/status/strike.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_place_hooks.h"
#include "units/van/trib_van.h"
#include "units/weapon/attacker.h"
#include "units/weapon/bullet_launch.h"
#include "units/weapon/weapon.h"
#include "units/work/work_hooks.h"
#include "units/work/work_orders.h"
#include "units/worker/worker_install.h"
#include "world/map/map_world.h"
#include "world/path/grid_shell_hooks.h"
#include "world/registry/registry_install.h"

void Install_Game_Hooks() {
    Install_Fatal_Report();
    Install_Motion_Hooks();
    Install_Motion_Shell_Hooks();
    Install_Shape_Hooks();
    Register_Order_Jobs();
    Register_Move_Orders();
    Register_Attack_Orders();
    Register_Hero_Orders();
    Install_Idle_Task();
    Install_Cargo();
    Register_Unit_Tasks();
    Register_Special_Orders();
    Register_Item_Orders();
    Register_Hero_Fight();
    Register_Build_Orders();
    Register_Delayed_Strike_Job();
    Register_Status_Jobs();
    Install_Control_Effects();
    Install_Unit_Factories();
    Install_Workers();
    Install_Trib_Van();
    Install_Asoozel_Mir();
    Install_Unit_Looks();
    Install_Unit_Place_Hooks();
    Install_Unit_Death_Hooks();
    Install_Unit_Tasks();
    Install_Grid_Shell_Hooks();
    Install_Map_World_Hooks();
    Install_Registry_Hooks();
    Install_Trigger_Hooks();
    Install_Text_Tables();
    Install_Tech_Tree();
    Install_Team_Hooks();
    Install_Panel_Table_Game_Hooks();
    Install_Fog_Game_Hooks();
    Install_Movement();
    Install_SFX_Effects();
    Install_Light_Effects();
    Install_FXImg();
    Install_Unit_Next_Cut();
    Install_Breath_Pass();
    Install_Team_Scan();
    Install_Bullets();
    Install_Bullet_Launch();
    Install_Weapon_Set();
    Install_Weapon();
    Install_Work_Orders();
    Install_Unit_Ref_Counter();
    Install_Group_Ref_Counter();
    Work_Hooks.isResearchOfSelectedUnit = IsResearchOfSelectedUnit;
    // The resource steps are also the damage table the hits read.
    Shell_Hooks.SetGlobalResourceData = [](i32) {
        SetGlobalResourceData();
        return 1;
    };
}
