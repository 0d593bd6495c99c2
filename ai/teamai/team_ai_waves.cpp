// Attack waves: every base of the team and of its allied computer teams
// sends two command groups that meet and fall on the weakest enemy base.
#include "ai/teamai/team_ai_waves.h"

#include "ai/cmdgroup/cmd_group.h"
#include "ai/site/site_common.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai.h"
#include "ai/teamai/team_ai_game.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 WAVE_ALONE = 0x20;
constexpr i32 NO_WAIT_SLOT = 32363;
constexpr i32 NO_GROUP = 37261651;
// Every team in each coalition member's eyes: a team may be listed once per
// member.
constexpr i32 TARGET_TEAMS_MAX = MAX_TEAMS * MAX_TEAMS;
constexpr i32 WAVE_GROUPS_MAX = 144;
constexpr i32 GROUP_UNITS_MAX = 99;
constexpr i32 KNIGHTS_MAX = 30;
constexpr i32 TEMPLE_KNIGHT = 1002;
constexpr i32 FLAG_KNIGHT_BUSY = 0x200000;
constexpr i32 MAIN_ANY_FLAGS = 1;
constexpr i32 SECOND_ANY_FLAGS = 2;
constexpr i32 WAVE_NONE_FLAGS = 0x281020;
// While the team expands, its builders stay home.
constexpr i32 EXPANDING_NONE_FLAGS = 0x2a1020;
constexpr i32 FLAG_CENTRE = 0x10000;
constexpr i32 FLAG_STRUCTURE = 4;
constexpr i32 POSTPONE_ONE_ON_ONE = 2;
constexpr i32 POSTPONE = 1;

struct Wave {
    i32 members[MAX_TEAMS];
    i32 memberCount = 0;
    i32 targets[TARGET_TEAMS_MAX];
    i32 targetCount = 0;
    CmdGroup* groups[WAVE_GROUPS_MAX];
    bool isMain[WAVE_GROUPS_MAX];
    i32 groupCount = 0;
};

// Allied computer teams join the team (unless it attacks alone); a team
// allied either way is left out; every other team is a target once for
// each member so far that is not allied with it.
void Gather_Sides(i32 teamIndex, i32 flags, Wave* w) {
    const TeamRecord* team = Team_At(teamIndex);
    w->members[w->memberCount++] = teamIndex;
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* u = Team_At(i);
        if (i == teamIndex || !u || u->tribe == TEAM_KIND_NEUTRAL) continue;
        const bool ours = team->IsAllyOf(i) != 0;
        const bool theirs = u->IsAllyOf(teamIndex) != 0;
        if (ours && theirs && TeamAI_IsComputerTeam(u)) {
            if (!(flags & WAVE_ALONE)) w->members[w->memberCount++] = i;
        } else if (!ours && !theirs) {
            for (i32 m = 0; m < w->memberCount; ++m)
                if (!Team_At(w->members[m])->IsAllyOf(i)) w->targets[w->targetCount++] = i;
        }
    }
}

bool Is_Ready_Knight(K2Object* u) {
    return !(u->GetFlags() & FLAG_KNIGHT_BUSY) && AI_HasMana80(u);
}

CmdGroup* New_Group(Base* base) {
    CmdGroup* g = base->NewCmdGroup();
    if (!g) Report_System_Error(NO_GROUP, "Can't Create Group");
    return g;
}

// Keeps a group that took units; an empty one is gone at once.
void Keep(Wave* w, Base* base, CmdGroup* g, bool main) {
    if (g->count == 0) {
        base->RemoveChild(g);
        delete g;
        return;
    }
    w->groups[w->groupCount] = g;
    w->isMain[w->groupCount] = main;
    ++w->groupCount;
}

// The main group's armed units and ready knights, and the second group,
// from every base of every member, up to the table's size.
void Make_Groups(const TeamRecord* team, Wave* w) {
    const i32 secondNone = team->expansionFlags ? EXPANDING_NONE_FLAGS : WAVE_NONE_FLAGS;
    for (i32 m = 0; m < w->memberCount; ++m)
        for (Base* b : Team_At(w->members[m])->bases) {
            if (!b) continue;
            if (w->groupCount >= WAVE_GROUPS_MAX) return;
            CmdGroup* main = New_Group(b);
            main->TakeArmedUnits(b, MAIN_ANY_FLAGS, WAVE_NONE_FLAGS, GROUP_UNITS_MAX);
            K2Object* knights[KNIGHTS_MAX];
            const i32 n = CollectUnitsFiltered(
                b, TEMPLE_KNIGHT, 0, 0, main->priority, nullptr, knights, KNIGHTS_MAX,
                [](K2Object* u) { return Is_Ready_Knight(u) ? 1 : 0; });
            main->AddUnits(knights, n);
            Keep(w, b, main, true);
            if (w->groupCount >= WAVE_GROUPS_MAX) return;
            CmdGroup* second = New_Group(b);
            second->TakeArmedUnits(b, SECOND_ANY_FLAGS, secondNone, GROUP_UNITS_MAX);
            Keep(w, b, second, false);
        }
}

void Release_All(Wave* w) {
    for (i32 i = 0; i < w->groupCount; ++i) w->groups[i]->Release();
}

// Where the wave strikes: a centre of the base, else a structure, else the
// middle of its area; and its first unit.
void Aim_Points(const Base* target, u32* aim, u32* first) {
    K2Object* u = target->FindTypeWithFlags(0, FLAG_CENTRE);
    if (!u) u = target->FindTypeWithFlags(0, FLAG_STRUCTURE);
    *aim = u ? Unit_Point(u) : Site_Rect_Centre(target->area[0], target->area[1]);
    *first = Unit_Point(target->firstNode->unit);
}

void Launch(Wave* w, Base* target, i32 slot) {
    u32 aim = 0, first = 0;
    Aim_Points(target, &aim, &first);
    const i32 ax = Point_X(aim), ay = Point_Y(aim);
    const i32 fx = Point_X(first), fy = Point_Y(first);
    for (i32 i = 0; i < w->groupCount; ++i) {
        CmdGroup* g = w->groups[i];
        u32 s = 0, k = 0;
        TeamAI_PlanApproach(static_cast<Base*>(g->parent), target, w->targets, w->targetCount, &s,
                            &k);
        if (w->isMain[i]) {
            const CmdRecord program[] = {
                {CMD_KNIGHTS_SPECIAL, 0, 0, 0},   {CMD_FORMATION_MOVE, Point_X(k), Point_Y(k), 0},
                {CMD_RENDEZVOUS, 0, 0, 0},        {CMD_FORMATION_MOVE, ax, ay, 0},
                {CMD_ATTACK_NEAR_GROUP, 0, 0, 0}, {CMD_FORMATION_MOVE, fx, fy, 0},
                {CMD_ATTACK_NEAR_GROUP, 0, 0, 0}, {CMD_MOVE_IN_BASE, 0, 0, 0}};
            g->AddCommand(program, 8);
        } else {
            const CmdRecord program[] = {{CMD_FORMATION_MOVE, Point_X(s), Point_Y(s), 0},
                                         {CMD_RENDEZVOUS, 0, 0, 0},
                                         {CMD_FORMATION_MOVE, ax, ay, 0},
                                         {CMD_ATTACK_NEAR_GROUP, 0, 0, 0},
                                         {CMD_FORMATION_MOVE, fx, fy, 0},
                                         {CMD_ATTACK_NEAR_GROUP, 0, 0, 0},
                                         {CMD_MOVE_IN_BASE, 0, 0, 0}};
            g->AddCommand(program, 7);
        }
        g->SetWaitSlot(slot);
        g->Start();
    }
}

}  // namespace

i32 CmdGroup::GetNewWaitData(i32 teamIndex, i32 flags) {
    TeamRecord* team = Team_At(teamIndex);
    if (!TeamAI_IsComputerTeam(team)) return 1;
    Wave w;
    Gather_Sides(teamIndex, flags, &w);
    if (w.targetCount == 0) return 1;
    const i32 slot = CmdGroup_FindFreeWaitSlot();
    if (slot < 0) Report_System_Error(NO_WAIT_SLOT, "CmdGroup::GetNewWaitData Error\n");
    Make_Groups(team, &w);
    if (w.groupCount == 0) return 1;
    i32 stronger = 0;
    Base* target = TeamAI_PickTarget(team, w.groups, w.groupCount, &stronger);
    if (!target) {
        Release_All(&w);
        return 1;
    }
    const i32 patience = AI_IsOneOnOne() ? POSTPONE_ONE_ON_ONE : POSTPONE;
    if (!stronger && !TeamAI_IsCampaign() && team->waveCounter < patience) {
        ++team->waveCounter;
        Release_All(&w);
        return 1;
    }
    Launch(&w, target, slot);
    for (i32 m = 0; m < w.memberCount; ++m) {
        TeamRecord* t = Team_At(w.members[m]);
        t->waveCounter = 0;
        t->ClearPendingWaitData();
    }
    return 1;
}
