#include "sim/sim_install.h"

#include "ai/install/game_hooks.h"
#include "core/save/save_hooks.h"
#include "core/shell/game_info.h"

void Install_Sim_Hooks() {
    Install_Game_Hooks();
    // The game's start-up makes this one itself.
    Save_Game_Hooks.SLGameInfoManager = SLGameInfoManager;
}
