// The teams and the hooks of a battle in a saved game: a new team's and a
// new battle's blocks against the writers, and a battle of three teams with
// bases, groups, structures under construction and hooks of every kind
// that saves, loads and saves again to the same bytes, with its containers
// in the order they were saved.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/ai_tables.h"
#include "ai/team/base.h"
#include "tests/ai/gm_ai_fixture.h"
#include "tools/records/gm_ai_save_record.h"
#include "tools/records/team_save_record.h"

using namespace gm_ai_test;
using namespace team_test;

namespace {

using BattleSave = GmAIEnv;

TEST_F(BattleSave, ANewTeamsBlockMatchesTheWriter) {
    MakeTeamInfo slot = Slot(1, 0, 3);
    slot.teamNumber = 4;
    slot.colour = 0x203040;
    slot.nation = 2;
    auto* t = new TeamRecord(&slot);
    const std::string block = Save_Team(t);
    EXPECT_EQ(block.size(), 11616u);
    TeamSaveRecord r;
    r.teamNumber = 4;
    r.colour = 0x203040;
    r.ore = 300;
    r.ki = 200;
    r.food = 700;
    r.tribe = 1;
    r.nation = 2;
    r.allies[4] = 1;
    EXPECT_TRUE(block == r.str());
    delete t;
}

// The three teams' units and structures: team 0's at instances 0..5, team
// 1's at 6..9, the neutral team's at 10..11.
std::vector<TeamThing*> Units() {
    std::vector<TeamThing*> units;
    const i32 teams[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
    for (i32 k = 0; k < 12; ++k)
        units.push_back((new TeamThing(teams[k]))->At(k == 3 || k == 7 ? 1515 : 1001, 64 * k, 32));
    return units;
}

void Join(TeamThing* u) {
    i16 p[3] = {};
    u->GetPosition(p);
    const GmEvent e{2, u->team, u->InstanceIndex(), 0, p[0], p[1], 0};
    AI_PostGmEvent(&e);
}

Base* Open_Base(TeamRecord* t, i32 slot, u32 c1, u32 c2) {
    auto* b = new Base(true);
    EXPECT_EQ(t->AddChild(b), 1);
    t->bases[slot] = b;
    ++t->baseCount;
    b->area[0] = c1;
    b->area[1] = c2;
    b->kind = t->baseCount == 1 ? BASE_FIRST : BASE_LATER;
    return b;
}

void Hooks_Of_Every_Kind() {
    const AITrueFn conditions[] = {AlwaysTrue,        AI_IsAttackEvent,  AI_IsEvent7Open,
                                   AlwaysFalse,       GroupAI_Condition, BuildAI_HasSpareUnits,
                                   Trigger_Condition, AlwaysTrue};
    const AIRunFn runs[] = {BuildAI_OnEvent,       GroupAI_OnEvent,     TeamAI_OnEvent,
                            Trigger_Action,        Countdown_Tick,      BuildAI_Reaction,
                            BuildAI_CounterAttack, BuildAI_KeepUpgrades};
    for (u8 comparison = 0; comparison < 8; ++comparison) {
        const GmAI h((1u << comparison) | (1u << 14), GM_AI_PRIORITY, conditions[comparison],
                     runs[comparison], comparison, comparison, comparison - 4,
                     static_cast<i16>(comparison % 3 - 1), comparison % 2, comparison, -comparison);
        RegisterGmAI(&h);
    }
}

SLPartFn Battle_Part() {
    return [](SaveLoadManager* s) { return SLGameInfoManager(s) && GmAIManager_SL(s) ? 1 : 0; };
}

// The units of a container's run, by instance index, in chain order.
std::vector<i32> Run_Of(const UnitContainer* c) {
    std::vector<i32> run;
    UnitNode* n = c->firstNode;
    for (i32 k = 0; k < c->count; ++k, n = n->next) run.push_back(n->unit->InstanceIndex());
    return run;
}

TEST_F(BattleSave, ABattleSavesLoadsAndSavesToTheSameBytes) {
    Teams({Slot(0, 0, 0, 1), Slot(1, 1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const std::vector<TeamThing*> units = Units();
    TeamRecord* t0 = Team_At(0);
    TeamRecord* t1 = Team_At(1);
    TeamRecord* neutral = Team_At(2);
    Base* west = Open_Base(t0, 0, 0, (200u << 16) | 200u);
    Base* east = Open_Base(t0, 3, 256u, (200u << 16) | 700u);
    Open_Base(t1, 1, 300u, (400u << 16) | 500u);
    Open_Base(neutral, 0, 600u, (100u << 16) | 800u);
    for (TeamThing* u : units)
        if (!u->IsStructure()) Join(u);
    // Two groups in the eastern base, one in the western; the unit order
    // within each group and the group order within each base matter.
    Group* raiders = east->NewGroup();
    Group* guards = east->NewGroup();
    Group* scouts = west->NewGroup();
    raiders->priority = 2;
    guards->mode = GROUP_AI;
    K2Object* const r[] = {units[5], units[4]};
    raiders->AddUnits(r, 2);
    K2Object* const g[] = {units[0]};
    guards->AddUnits(g, 1);
    K2Object* const s[] = {units[1], units[2]};
    scouts->AddUnits(s, 2);
    t0->AddConstruction(units[3]);
    t1->AddConstruction(units[7]);
    Hooks_Of_Every_Kind();
    GameTick = 77;

    const std::string first = Save_Part(Battle_Part());
    const std::vector<i32> westRun = Run_Of(west), eastRun = Run_Of(east), t0Run = Run_Of(t0);

    GmAIManager_Free();
    GetGameInfoManager()->DeleteAll();
    GetGameInfoManager()->Reset();
    for (TeamThing* u : units) u->SetGroupInfo(nullptr);
    Game_Info_Hooks.createTeamForLoad = []() -> Team* { return TeamRecord::Team_Default(); };
    ASSERT_EQ(GmAIManager_Init(1), 1);
    ASSERT_EQ(Load_Part(Battle_Part(), first), 1);
    Game_Info_Hooks = {};

    TeamRecord* back = Team_At(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->baseCount, 2);
    ASSERT_NE(back->bases[3], nullptr);
    EXPECT_EQ(Run_Of(back->bases[0]), westRun);
    EXPECT_EQ(Run_Of(back->bases[3]), eastRun);
    EXPECT_EQ(Run_Of(back), t0Run);
    EXPECT_EQ(back->constructionList->structure, units[3]);
    EXPECT_EQ(units[5]->GetGroupInfo(), back->bases[3]->firstChild->nextSibling);  // raiders
    EXPECT_TRUE(Save_Part(Battle_Part()) == first) << "save, load, save: the same bytes";
}

}  // namespace
