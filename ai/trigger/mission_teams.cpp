// The mission script's team queries and gifts, the mission's end, waking
// dormant units and the computer teams' campaign build orders.
#include <vector>

#include "ai/buildorder/build_order.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai.h"
#include "ai/trigger/mission_script.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "engine/base/saturate.h"

namespace {

// The read-only queries come through here: the index must lie below the game's team count, and the
// record may still be null. A team out of play is still counted, unlike in Team_In_Play.
TeamRecord* Counted_Team(i32 index) {
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim || index < 0 || index >= gim->teamCount) return nullptr;
    return Team_At(index);
}

// Used by the calls that change something. The index is not compared with the team count here;
// that is left to Team_At.
TeamRecord* Team_In_Play(i32 index) {
    TeamRecord* team = Team_At(index);
    return team && !team->outOfPlay ? team : nullptr;
}

// Finds the neutral team through the game info, then its record by number, and adds up what the
// given function reads from each unit. A missing link on that way gives 0.
template <class Value>
i32 Sum_Neutral(Value value) {
    const GameInfoManager* gim = GetGameInfoManager();
    const Team* neutral = gim ? gim->FindNeutralTeam() : nullptr;
    TeamRecord* team = neutral ? Team_At(neutral->Number()) : nullptr;
    if (!team) return 0;
    // Each deposit may hold as much as a 32-bit value does; their sum may not.
    i64 sum = 0;
    Walk_Run(team, NULL_IN_RUN, [&](UnitNode* n) {
        sum += value(n->unit);
        return false;
    });
    // Two deposits of 2000000000 add up to 4000000000, which is returned as 2147483647.
    return Saturate_I32(sum);
}

}  // namespace

// Only the state is set; whatever called this carries on, and the outer loop acts on the state
// afterwards.
i32 Mission_SetVictory() {
    GameLoopState = LOOP_VICTORY;
    return 1;
}

i32 Mission_SetDefeat() {
    GameLoopState = LOOP_DEFEAT;
    return 1;
}

i32 Team_GetResourceA(i32 team) {
    const TeamRecord* t = Counted_Team(team);
    return t ? t->GetKi() : 0;
}

i32 Team_GetResourceB(i32 team) {
    const TeamRecord* t = Counted_Team(team);
    return t ? t->GetOre() : 0;
}

i32 Team_GetResourceC(i32 team) {
    const TeamRecord* t = Counted_Team(team);
    return t ? t->GetFood() : 0;
}

i32 Team_SumUnitValueA() {
    return Sum_Neutral([](K2Object* u) { return u->GetResource2(); });
}

i32 Team_SumUnitValueB() {
    return Sum_Neutral([](K2Object* u) { return u->GetResource3(); });
}

i32 Teams_SumMethod(i32 team, i32 definitionId) {
    const TeamRecord* t = Counted_Team(team);
    return t ? t->CountType(definitionId) : 0;
}

i32 Teams_Apply(i32 team, i32 definitionId, i32 flagMask, u32 corner1, u32 corner2) {
    const TeamRecord* t = Counted_Team(team);
    return t ? t->CountInRect(definitionId, flagMask, corner1, corner2) : 0;
}

i32 Team_AddKiScript(i32 team, i32 amount) {
    TeamRecord* t = Team_In_Play(team);
    if (!t) return 0;
    t->AddKi(amount);
    return 1;
}

i32 Team_AddOreScript(i32 team, i32 amount) {
    TeamRecord* t = Team_In_Play(team);
    if (!t) return 0;
    t->AddOre(amount);
    return 1;
}

i32 Team_ApplyInRect(i32 team, i32, i32 flagMask, u32 corner1, u32 corner2) {
    TeamRecord* t = Team_In_Play(team);
    // Nothing to wake is not a failure: a missing team gives 1 just as a full walk does.
    if (!t) return 1;
    // Collected first: a woken unit's new order may reach the team's lists.
    std::vector<K2Object*> sleepers;
    Walk_Run(t, NULL_IN_RUN, [&](UnitNode* node) {
        K2Object* u = node->unit;
        // All three tests must hold: dormant, every bit of the mask set, and the unit's point
        // inside the rectangle.
        if (u->IsDormant() && Has_All_Flags(u, flagMask) &&
            Rect_HasPoint(corner1, corner2, Unit_Point(u)))
            sleepers.push_back(u);
        return false;
    });
    for (K2Object* u : sleepers) u->WakeUp();
    return 1;
}

i32 AI_SetCampaignBuildOrders(i32, i32) {
    const GameInfoManager* gim = GetGameInfoManager();
    const i32 teams = gim ? gim->teamCount : 0;
    // Both limits matter: the team count comes from the game info and is 0 without it, and
    // MAX_TEAMS caps it.
    for (i32 i = 0; i < MAX_TEAMS && i < teams; ++i) {
        TeamRecord* t = Team_In_Play(i);
        // Team_In_Play may give null, so this test has to turn null away before the record is used
        // below.
        if (!TeamAI_IsComputerTeam(t)) continue;
        t->RequestBuildOrder(BuildOrder_OrderId());
        t->plannerEnabled = 1;
    }
    return 1;
}
