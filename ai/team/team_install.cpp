/*
 * Points the hook tables of other modules at the teams, mostly through small lambdas that find a
 * TeamRecord and pass the call on. Install_Team_Hooks is the way in and runs the installers one
 * after another. Most hooks take a team index and use Team_At, while colour, alliance and
 * computer-player questions take a team number and use Team_Of_Number. A missing team gives a
 * neutral answer instead of a failure. The two command hooks differ from the rest: they remember
 * what was installed before them and hand on what they do not consume, so other command owners
 * have to be in place first.
 */
#include "ai/team/team_install.h"

#include "ai/gmai/gm_ai_install.h"
#include "ai/team/group.h"
#include "ai/team/map_units.h"
#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_outcome.h"
#include "ai/team/team_slots.h"
#include "control/orders/orders_hooks.h"
#include "control/message/message_lines.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/select/issue_commands.h"
#include "control/tech/mfg_tech.h"
#include "control/tech/tech_tree.h"
#include "control/text/text_tables.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_hooks.h"
#include "netgame/machine/machine_hooks.h"
#include "units/autoorder/auto_order.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/weapon_hooks.h"
#include "world/fog/fog_hooks.h"
#include "world/map/impact_hooks.h"
#include "world/map/team_id_list.h"
#include "world/world_hooks.h"

namespace {

// The lowest byte of the colour goes first: 0x112233 gives rgb 0x33, 0x22, 0x11. Without such a
// team the result is 0 and rgb is left unwritten.
i32 Team_Colour(i32 team, u8* rgb) {
    TeamRecord* t = Team_Of_Number(team);
    if (!t) return 0;
    rgb[0] = static_cast<u8>(t->colour);
    rgb[1] = static_cast<u8>(t->colour >> 8);
    rgb[2] = static_cast<u8>(t->colour >> 16);
    return 1;
}

// Only the first team's record is asked, so the answer is that team's side of the alliance.
i32 Alliance_Flag(i32 team, i32 other) {
    TeamRecord* t = Team_Of_Number(team);
    return t ? t->IsAllyOf(other) : 0;
}

i32 Local_Team_Number() {
    GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->localTeam ? gim->localTeam->Number() : 0;
}

// A team that is not there can pay and keeps no list, as no team code would.
void Install_Purse_Hooks() {
    Unit_Place_Hooks.hasResources = [](i32 team, i32 ki, i32 ore, i32 food) {
        TeamRecord* t = Team_At(team);
        return t ? t->HasResources(ki, ore, food) : 1;
    };
    // Spending does not check the purse: SubKi, SubOre and SubFood stop at 0. A caller that must
    // not build on credit asks hasResources first.
    Unit_Place_Hooks.spendResources = [](i32 team, i32 ki, i32 ore, i32 food) {
        if (TeamRecord* t = Team_At(team)) t->SpendResources(ki, ore, food);
    };
    Unit_Place_Hooks.addConstruction = [](i32 team, K2Object* structure) {
        if (TeamRecord* t = Team_At(team)) t->AddConstruction(structure);
    };
    Unit_Place_Hooks.removeConstruction = [](i32 team, K2Object* structure) {
        if (TeamRecord* t = Team_At(team)) t->RemoveConstruction(structure);
    };
    Unit_Place_Hooks.findNearestBuildCenter = [](i32 team, u32 xy, i32 z) -> K2Object* {
        TeamRecord* t = Team_At(team);
        return t ? t->FindNearestBuildCenter(xy, z) : nullptr;
    };
}

// The technology table answers the units' upgrade and research questions.
void Install_Tech_Hooks() {
    // This hook takes a record and does not test it for null; the index version in Team_Id_Hooks
    // looks the team up and then comes through here.
    Team_Hooks.addTechCount = [](TeamRecord* t, i32 id, i32 n) { t->AddTechCount(id, n); };
    Unit_Hooks.hitPointUpgrade = [](i32 team, i32 id) {
        TeamRecord* t = Team_At(team);
        return t ? t->GetHitPointUpgrade(id) : 0;
    };
    Unit_Hooks.manaUpgrade = [](i32 team, i32 id) {
        TeamRecord* t = Team_At(team);
        return t ? t->GetManaUpgrade(id) : 0;
    };
    Unit_Hooks.checkTech = MFG_CheckTech;
    Tech_Tree_Hooks.countType = [](i32 team, i32 id) {
        TeamRecord* t = Team_At(team);
        return t ? t->CountType(id) : 0;
    };
    // Only the first research of the row is reported; 0 means that the id has no row.
    Team_Hooks.requirementAlternative = [](i32 researchId) {
        const RequirementRow* row = Find_Requirement_Row(researchId);
        return row ? row->researches[0] : 0;
    };
    Weapon_Hooks.damageUpgrade = [](i32 team, i32 id) {
        TeamRecord* t = Team_At(team);
        return t ? t->GetDamageUpgrade(id) : 0;
    };
}

// Reservations under the unit's instance index, and the half costs an area
// impact pays for a destroyed enemy structure.
void Install_Reserve_Hooks() {
    // The id must be the unit's instance index, because releaseReservation searches by that. The
    // cost leaves the purse at once, and 0 means too few resources, no free slot or no team.
    Unit_Hooks.reserveResource = [](i32 team, i32 id, i32 ki, i32 ore, i32 food) {
        TeamRecord* t = Team_At(team);
        return t ? t->ReserveResource(id, ki, ore, food) : 0;
    };
    // The refund goes to the team passed in, so it must be the team that reserved. A unit without
    // a reservation gets nothing back.
    Unit_Hooks.releaseReservation = [](i32 team, K2Object* unit) {
        if (TeamRecord* t = Team_At(team)) t->ReleaseReservation(unit->InstanceIndex());
    };
    Impact_Hooks.addResources = [](i32 team, i32 ki, i32 ore, i32 food) {
        if (TeamRecord* t = Team_At(team)) t->AddResources(ki, ore, food);
    };
}

// The executor's hooks may carry other owners' codes: the alliance codes are
// run here, the rest passed on to what was installed before.
void (*Next_Net_Command)(i32, const Cmd*) = nullptr;
// Stays null when no owner had installed a handler, so it is tested before each call.
void (*Next_Game_Command)(i32, const Cmd*) = nullptr;

void Run_Net_Command(i32 machine, const Cmd* c) {
    if (!Team_RunAllianceCommand(machine, c) && Next_Net_Command) Next_Net_Command(machine, c);
}

// A refused duel's penalty falls on the teams here; the duel code after it
// still answers the refusal.
void Run_Game_Command(i32 machine, const Cmd* c) {
    // An alliance command ends here and never reaches the next handler.
    if (Team_RunAllianceCommand(machine, c)) return;
    // The result is ignored on purpose: returning on it, as for alliance codes, would keep a
    // refused duel from the handler that follows.
    Team_RunArmyCommand(machine, c);
    if (Next_Game_Command) Next_Game_Command(machine, c);
}

// The battle panel's command voices follow the local team's side; without
// a local team the first side's voice is heard.
void Install_Panel_Hooks() {
    Panel_Cmd_Hooks.localSide = [] {
        GameInfoManager* info = GetGameInfoManager();
        // The cast gives null both for no local team and for one that is not a TeamRecord, and
        // both fall back to side 0.
        const auto* t = info ? dynamic_cast<TeamRecord*>(info->localTeam) : nullptr;
        return t ? t->nation : 0;
    };
}

void Install_Alliance_Hooks() {
    Team_Hooks.messageText = GetErrorMsg;
    Team_Hooks.unitName = GetUnitName;
    Team_Hooks.issuePlayerCommand = IssuePlayerCommand;
    Team_Hooks.showMessage = [](const char* text) { ShowMessageText(text, MESSAGE_OWNER_SYSTEM); };
    Team_Hooks.showMessageText = [](const char* text, i32 owner) {
        ShowMessageText(text, static_cast<u8>(owner));
    };
    Fog_Hooks.isHumanOrHumanAlly = [](i32 team) {
        const TeamRecord* t = Team_At(team);
        return t ? t->IsHumanOrHumanAlly() : 0;
    };
    // A team's bound allies may not be ordered to attack its units.
    Orders_Hooks.attackShielded = [](i32 target, i32 attacker) -> i32 {
        const TeamRecord* t = Team_At(target);
        // The range test comes before the array access, so an attacker index such as -1 reads
        // nothing and counts as not shielded.
        return t && attacker >= 0 && attacker < MAX_TEAMS ? t->boundAllies[attacker] : 0;
    };
    // Without this test a second installation would save Run_Net_Command as its own successor, and
    // a command it does not consume would recurse without end.
    if (Machine_Hooks.runNetCommand != Run_Net_Command) {
        Next_Net_Command = Machine_Hooks.runNetCommand;
        Machine_Hooks.runNetCommand = Run_Net_Command;
    }
    // Tested apart from the net hook, since either one may have been set by another owner.
    if (Machine_Hooks.runGameCommand != Run_Game_Command) {
        Next_Game_Command = Machine_Hooks.runGameCommand;
        Machine_Hooks.runGameCommand = Run_Game_Command;
    }
}

}  // namespace

// Apart from the chained command hooks, the assignments shown here simply replace what a hook
// held, so a later installer of the same hook wins.
void Install_Team_Hooks() {
    Install_Purse_Hooks();
    Install_Tech_Hooks();
    Install_Reserve_Hooks();
    Install_Team_Economy_Hooks();
    Install_Team_Worker_Hooks();
    Install_Team_Build_Hooks();
    Install_Panel_Hooks();
    // Alliance commands and requests.
    Install_Alliance_Hooks();
    Install_GmAI_Hooks();
    Shell_Hooks.TeamSlots_Reset = [](i32) { return TeamSlots_Reset(); };
    Shell_Hooks.PlaceMapUnits = [](i32) { return PlaceMapUnits(); };
    // The return type is spelled out because a lambda converts only to a function pointer with
    // exactly its own return type, here a Team pointer.
    Game_Info_Hooks.createTeamForLoad = []() -> Team* { return TeamRecord::Team_Default(); };
    World_Hooks.AllianceFlag = Alliance_Flag;
    World_Hooks.LocalTeam = Local_Team_Number;
    Unit_Hooks.teamColour = Team_Colour;
    Unit_Hooks.isComputerTeam = [](i32 team) {
        TeamRecord* t = Team_Of_Number(team);
        return t ? t->isComputer : 0;
    };
    Team_Id_Hooks.teamCount = [] {
        GameInfoManager* gim = GetGameInfoManager();
        return gim ? gim->teamCount : 0;
    };
    Team_Id_Hooks.hasTeam = [](i32 team) { return Team_At(team) ? 1 : 0; };
    // The group travels as an untyped pointer; it must be a real Group, since it is cast and used
    // without a test.
    Auto_Order_Hooks.findGroupMember = [](void* group, bool (*accept)(K2Object*, const void*),
                                          const void* context) {
        return static_cast<Group*>(group)->FindFirst(accept, context);
    };
    // Goes through Team_Hooks rather than straight to the record, and does nothing while that hook
    // is unset.
    Team_Id_Hooks.addTechCount = [](i32 team, i32 id, i32 n) {
        TeamRecord* t = Team_At(team);
        if (t && Team_Hooks.addTechCount) Team_Hooks.addTechCount(t, id, n);
    };
}
