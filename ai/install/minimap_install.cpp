#include "ai/install/minimap_install.h"

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "control/duel/hero_duel.h"
#include "control/minimap/minimap.h"
#include "core/object/cmd.h"
#include "core/shell/shell_hooks.h"
#include "netgame/machine/machine_hooks.h"
#include "units/unit/hero_fight.h"

namespace {

// The machines' hooks carry other owners' codes: the duel's are run here
// and every code passed on (a refusal's penalty falls on the teams there).
void (*Next_Game_Command)(i32, const Cmd*) = nullptr;
void (*Next_Transfer_Partner)(i32) = nullptr;

void Run_Game_Command(i32 machine, const Cmd* c) {
    HeroDuel_RunCommand(*c);
    if (Next_Game_Command) Next_Game_Command(machine, c);
}

// A challenge for this machine names the challenger's hero.
void Remember_Challenger(i32 hero) {
    Duel_Request_Hero = hero;
    if (Next_Transfer_Partner) Next_Transfer_Partner(hero);
}

}  // namespace

void Install_MiniMap() {
    Install_MiniMap_Control();
    Team_Hooks.miniMapEvent = [](const GmEvent* e) {
        if (gMiniMap) gMiniMap->ProcessGmEvent(e);
    };
    Team_Hooks.miniMapUpdate = [] {
        if (gMiniMap) gMiniMap->Update();
    };
}

void Install_Hero_Duels() {
    Duel_Hooks.findTeamHero = FindTeamHero;
    Shell_Hooks.OnHeroDuelRequest = [](i32) { return OnHeroDuelRequest(); };
    if (Machine_Hooks.runGameCommand != Run_Game_Command) {
        Next_Game_Command = Machine_Hooks.runGameCommand;
        Machine_Hooks.runGameCommand = Run_Game_Command;
    }
    if (Machine_Hooks.setTransferPartner != Remember_Challenger) {
        Next_Transfer_Partner = Machine_Hooks.setTransferPartner;
        Machine_Hooks.setTransferPartner = Remember_Challenger;
    }
}
