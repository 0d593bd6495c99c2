// The actions of the mission triggers: each code performed once for the
// teams, or on the machines, that its player selector names.
#include "ai/cmdgroup/cmd_group.h"
#include "ai/gmai/ai_callbacks.h"
#include "ai/team/team.h"
#include "ai/team/team_outcome.h"
#include "ai/trigger/mission_script.h"
#include "ai/trigger/trigger.h"
#include "ai/trigger/trigger_data.h"
#include "ai/trigger/trigger_select.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "effects/marker/marker_fximg.h"
#include "world/map/msg_table.h"

TriggerHooks Trigger_Hooks;

namespace {

constexpr const char* ACTION_MODULE_PATH = "ai/trigger/trigger_action.cpp";
constexpr i32 ACTION_WAVE_ALONE = 0x20;
constexpr i32 NET_VICTORY_DELAY = 2;

enum VariableChange : i32 { VARIABLE_ADD = 0, VARIABLE_SUBTRACT = 1, VARIABLE_SET = 2 };
enum ResourceKind : i32 { RESOURCE_KI = 0, RESOURCE_ORE = 1, RESOURCE_FOOD = 2 };

// The action's own unit filter.
i32 Action_Id = 0;
// Rewritten by each wake action just before use, and separate from the filter the conditions keep.
i32 Action_Mask = 0;

struct Area {
    u32 c1 = 0;
    u32 c2 = 0;
};

Area Location(i32 id) {
    Area a;
    Trigger_LocationRect(id, &a.c1, &a.c2);
    return a;
}

// The halves are whole numbers, rounded toward zero: corners at 10 and 15 give 12. The order of
// the corners does not matter.
i32 Mid_X(const Area& a) {
    return (Point_X(a.c1) + Point_X(a.c2)) / 2;
}
i32 Mid_Y(const Area& a) {
    return (Point_Y(a.c1) + Point_Y(a.c2)) / 2;
}

// Null when there is no game info, no local team or no record for it, so callers must test the
// result.
const TeamRecord* Local_Team() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->localTeam ? Team_At(gim->localTeam->Number()) : nullptr;
}

// In a network game a selector naming one team reports that team from every machine, while a group
// selector makes each selected machine report its own team; nobody is set to defeat here. In other
// games the local player wins if selected and loses otherwise.
void Selected_Wins(i32 p) {
    const TeamRecord* local = Local_Team();
    const GameInfoManager* gim = GetGameInfoManager();
    if (gim && gim->gameType == GAME_NETWORK) {
        if (p >= 0 && p < SELECTOR_TEAMS) {
            Team_NetMissionVictory(NET_VICTORY_DELAY, p);
        } else if (local && Selector_LocalSelected(p)) {
            Team_NetMissionVictory(NET_VICTORY_DELAY, local->teamNumber);
        }
        return;
    }
    if (Selector_LocalSelected(p))
        Mission_SetVictory();
    else
        Mission_SetDefeat();
}

// The trigger's fields are reused: the player field is the variable's index and the location field
// the kind of change. An index outside the table or an unknown kind changes nothing.
void Change_Variable(i32 p, i32 how, i32 v) {
    if (p < 0 || p >= TRIGGER_VARIABLES) return;
    // The map's values can be anything: the sum wraps as a 32-bit register
    // does rather than overflowing.
    i32& var = Trigger_Variables[p];
    // Going through unsigned makes the wrap well defined: 2147483647 plus 1 becomes -2147483648.
    if (how == VARIABLE_ADD) var = static_cast<i32>(static_cast<u32>(var) + static_cast<u32>(v));
    if (how == VARIABLE_SUBTRACT)
        var = static_cast<i32>(static_cast<u32>(var) - static_cast<u32>(v));
    if (how == VARIABLE_SET) var = v;
}

void Give(i32 team, i32 kind, i32 amount) {
    if (kind == RESOURCE_KI) Team_AddKiScript(team, amount);
    if (kind == RESOURCE_ORE) Team_AddOreScript(team, amount);
    // Food has no script call of its own, so the in-play test that the other two make inside their
    // calls is repeated here.
    if (kind != RESOURCE_FOOD) return;
    TeamRecord* t = Team_At(team);
    if (t && !t->outOfPlay) t->AddFood(amount);
}

// The record is taken by reference because the single-team branch lowers the count in the trigger
// table itself.
void Reinforcements(TriggerRecord& t) {
    const Area arrival = Location(t.actionLocation);
    const Area destination = Location(t.actionLocation2);
    auto send = [&](i32 team) {
        Reinforce(team, t.actionValue, arrival.c1, arrival.c2, destination.c1, destination.c2);
    };
    // A single team's count is used up: later firings send nobody.
    if (t.actionPlayer >= 0 && t.actionPlayer < SELECTOR_TEAMS) {
        // A count of 3 sends three units and leaves 0. The count drops before each attempt,
        // whether or not a unit finds a place.
        while (t.actionCount > 0) {
            --t.actionCount;
            send(t.actionPlayer);
        }
        return;
    }
    Selector_ForEachTeam(t.actionPlayer, [&](i32 team) {
        // For a group of teams the count is only read: with a count of 3, each selected team is
        // sent three units at every firing.
        for (i32 i = 0; i < t.actionCount; ++i) send(team);
    });
}

void Perform(TriggerRecord& t) {
    const i32 p = t.actionPlayer;
    // Only codes that use the field as a selector are checked. For a variable it is an index and
    // for the countdown a starting value, which need not be valid selectors.
    if (Trigger_ActionReadsPlayer(t.actionCode)) Selector_Check(p, ACTION_MODULE_PATH, __LINE__);
    // Looked up for every code, even where the location field means something else, as for
    // ACTION_VARIABLE and ACTION_GIVE; those cases do not use the result.
    const Area l = Location(t.actionLocation);
    switch (t.actionCode) {
        case ACTION_STOP_COUNTDOWN:
            Countdown_Stop();
            return;
        case ACTION_VICTORY:
            Selected_Wins(p);
            return;
        case ACTION_ATTACK_WAVE:
            // The callback captures nothing, so the selected team is all that differs between the
            // calls.
            Selector_ForEachTeam(
                p, [](i32 team) { CmdGroup::GetNewWaitData(team, ACTION_WAVE_ALONE); });
            return;
        case ACTION_VARIABLE:
            Change_Variable(p, t.actionLocation, t.actionValue);
            return;
        case ACTION_MARK:
            // Every machine makes and removes the marker alike, so that their
            // objects keep the same numbers; only the selected player's fog
            // shows its place.
            MarkerCreateInRect(l.c1, l.c2, Selector_LocalSelected(p) ? 1 : 0);
            return;
        case ACTION_UNMARK:
            MarkerRemoveInRect(l.c1, l.c2);
            return;
        case ACTION_CENTRE_VIEW:
            // A matter of this machine's screen alone, so it is decided by the local player and
            // not by a walk over the teams.
            if (Selector_LocalSelected(p)) ViewCenterOnPoint(Mid_X(l), Mid_Y(l));
            return;
        case ACTION_MARK_LOCATION:
            Marker_CreateAtLocation(l.c1, l.c2);
            return;
        case ACTION_SOUND:
        case ACTION_SOUND_2:
            if (Trigger_Hooks.playSound) Trigger_Hooks.playSound(t.actionValue);
            return;
        case ACTION_MESSAGE:
            if (Selector_LocalSelected(p)) Show_Map_Message(t.actionValue);
            return;
        case ACTION_WAKE:
            // Must come before the walk over the teams, since the callback reads the two filter
            // values set here.
            Trigger_UnitClassFilter(t.actionValue, &Action_Id, &Action_Mask);
            Selector_ForEachTeam(p, [&](i32 team) {
                Team_ApplyInRect(team, Action_Id, Action_Mask, l.c1, l.c2);
                ViewCenterOnPoint(Mid_X(l), Mid_Y(l));
            });
            return;
        case ACTION_CAMPAIGN_ORDERS:
            // The team number is ignored because each call already covers all computer teams in
            // play; the selector decides only whether, and how often, the call is made.
            Selector_ForEachTeam(p, [](i32) { AI_SetCampaignBuildOrders(0, 0); });
            return;
        case ACTION_REINFORCE:
            Reinforcements(t);
            return;
        case ACTION_GIVE:
            Selector_ForEachTeam(p, [&](i32 team) { Give(team, t.actionLocation, t.actionValue); });
            return;
        case ACTION_START_COUNTDOWN:
            // The player field holds the starting value here, not a player.
            Countdown_Start(p);
            return;
        case ACTION_LANDING: {
            const Area target = Location(t.actionLocation2);
            Selector_ForEachTeam(p, [&](i32 team) {
                LandingAttack(team, t.actionValue, l.c1, l.c2, target.c1, target.c2);
            });
            return;
        }
        default:
            return;
    }
}

}  // namespace

// Keep this in step with Perform: a code added there that treats the field as a selector belongs
// in this list, and one that stores a number in it must stay out. ACTION_UNMARK is listed, so its
// selector is checked although the removal does not use it.
bool Trigger_ActionReadsPlayer(i32 code) {
    switch (code) {
        case ACTION_VICTORY:
        case ACTION_ATTACK_WAVE:
        case ACTION_MARK:
        case ACTION_UNMARK:
        case ACTION_CENTRE_VIEW:
        case ACTION_MESSAGE:
        case ACTION_WAKE:
        case ACTION_CAMPAIGN_ORDERS:
        case ACTION_REINFORCE:
        case ACTION_GIVE:
        case ACTION_LANDING:
            return true;
        default:
            return false;
    }
}

void Trigger_Action(const GmEvent*, GmAI* hook) {
    // The hook carries its trigger's index, and one outside the loaded table is ignored rather
    // than used to index it.
    if (hook->parameter1 < 0 || hook->parameter1 >= Trigger_Count) return;
    Perform(Trigger_Table[hook->parameter1]);
}
