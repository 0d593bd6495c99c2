// What a test battle on the demo map leaves behind, freed: its hooks, its
// objects, the path grids, the map and its tiles, the pack, the heaps, the game
// information and the scheduler, with every hook the battles fill emptied.
#pragma once

#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team_hooks.h"
#include "ai/trigger/trigger_data.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "engine/memory/node_pool.h"
#include "units/orders/move_orders.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/tiles/tile.h"
#include "world/world_hooks.h"

inline void Free_Demo_World() {
    GmAIManager_Free();
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i]) delete InstTbl[i];
    PathTracer_Destroy();
    PathMap_Destroy();
    Map_Free();
    Free_World_Tiles();
    Close_Pack("res");
    Dbg_End_Node_Heap();
    DeleteGameInfoManager();
    Scheduler_Shutdown();
    Free_Inst_Table();
    Unit_Hooks = {};
    Shell_Hooks = {};
    Unit_Hit_Hooks = {};
    Move_Order_Hooks = {};
    Unit_Death_Hooks = {};
    Hero_Item_Hooks = {};
    Battle_Hooks = {};
    Team_Hooks = {};
    World_Hooks = {};
    Triggers_Free();
    Free_Start_Section();
    System_Error_Msg_Hook = nullptr;
}
