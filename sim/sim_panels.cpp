/*
 * Runs the in-game panels for a network battle without a window and logs what they do.
 * Sim_Ready_Net_Panels must come first: it sets the log that the other functions write to and puts
 * a logging function in front of the lockstep's release hook. Each pump then steps the screens,
 * may press the drop button, and logs what changed since the last pump.
 */
#include "sim/sim_panels.h"

#include <cstring>

#include "control/menu/ui_install.h"
#include "core/shell/frame_loop.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/machine/net_machine.h"
#include "netgame/vote/drop_vote.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/ingame/wait_panels.h"
#include "screens/lists/setup_lists.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 SIM_SCREEN_WIDTH = 640;
constexpr i32 SIM_SCREEN_HEIGHT = 480;

std::FILE* Log = nullptr;
void (*Game_Release_Hero_Items)(i32 team) = nullptr;
i32 Shown_Panel = NO_PANEL;
u8 Dropped_Shown[MAX_MACHINES] = {};

// The machine's items go back on its drop frame + 1: the tick every
// machine must agree on.
void Log_Release(i32 team) {
    std::fprintf(Log, "tick %u: 11005 machine %d\n", GameTick, team);
    if (Game_Release_Hero_Items) Game_Release_Hero_Items(team);
}

// Compares with what was last logged, so a panel still open or a machine already dropped is not
// repeated. A closing is remembered without a line, which lets the same panel be logged when it
// opens again.
void Log_Changes() {
    const i32 open = Panel_Open() ? PanelManager.currentId : NO_PANEL;
    if (open != Shown_Panel) {
        if (open != NO_PANEL) std::fprintf(Log, "tick %u: panel %d opens\n", GameTick, open);
        Shown_Panel = open;
    }
    for (i32 n = 0; n < MAX_MACHINES; ++n) {
        const NetMachine* m = Machine_Of(n);
        if (!m || !m->dropped || Dropped_Shown[n]) continue;
        Dropped_Shown[n] = 1;
        std::fprintf(Log, "tick %u: machine %d dropped at frame %u\n", GameTick, n, m->dropFrame);
    }
}

}  // namespace

bool Sim_Ready_Net_Panels(std::FILE* log) {
    Log = log;
    Screen_Width = SIM_SCREEN_WIDTH;
    Screen_Height = SIM_SCREEN_HEIGHT;
    if (!MenuFont) {
        std::snprintf(Menu_Font_Face, sizeof Menu_Font_Face, "%s", "NanumGothic");
        if (!MenuFonts_Create()) return false;
    }
    Install_Ui_Hooks();
    Install_Panel_Manager();
    // On a second call the hook is already Log_Release; saving it as the game's own would make
    // Log_Release call itself without end.
    if (Lockstep_Hooks.releaseHeroItems != Log_Release) {
        Game_Release_Hero_Items = Lockstep_Hooks.releaseHeroItems;
        Lockstep_Hooks.releaseHeroItems = Log_Release;
    }
    return true;
}

void Sim_Pump_Net_Panels(bool dropNow) {
    Run_Hook(Shell_Hooks.RunUserCommands);
    Step_Game_Screens();
    if (dropNow && Panel_Open() && PanelManager.currentId == SCREEN_DISCONNECT_WAIT &&
        Silent_List.count > 0) {
        Control* root = Panel_Root_Of(Main_Board());
        Control* button = root ? root->FindChildById(ID_PANEL_OK) : nullptr;
        // The screen may be closing already while it is still the current panel, and a closed one
        // must not be pressed.
        if (button && root->GetRoot()->state != STATE_CLOSED) {
            std::fprintf(Log, "tick %u: drop pressed\n", GameTick);
            Default_Button_Callback(nullptr, button, CODE_ACTIVATED);
        }
    }
    // Comes last so that a panel opened or a machine dropped during this turn is logged in the
    // same turn.
    Log_Changes();
}

void Sim_End_Net_Panels() {
    // The panel goes before the fonts are freed, while what it draws with still exists.
    if (Control* board = Main_Board()) Close_Panel(board);
    MenuFonts_Free();
}
