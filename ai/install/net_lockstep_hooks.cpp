#include "ai/install/net_lockstep_hooks.h"

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/machine/net_machine.h"
#include "netgame/vote/machine_drop.h"

void Install_Net_Lockstep_Team_Hooks() {
    Lockstep_Hooks.defeatTeam = [](i32 team, i32 delay, i32 silent) {
        if (TeamRecord* t = Team_At(team)) t->SetDefeated(delay, silent);
    };
    Lockstep_Hooks.releaseHeroItems = [](i32 team) {
        if (TeamRecord* t = Team_At(team)) t->ReapplyItemWeapons();
    };
    Team_Hooks.dropMachine = [](Machine* machine, u32 tick, i32 reason) {
        if (auto* m = dynamic_cast<NetMachine*>(machine)) m->Drop(tick, reason);
    };
    Team_Hooks.dropAllRemoteMachines = Machines_DropAllRemote;
}
