// The planner's callbacks on the demo battle's real units: the spare-unit
// test, the workers' reaction to the start and to a new gatherer, the
// counter-attack of a marked base, the garrison a base keeps and what a
// refused production orders.
#include <gtest/gtest.h>

#include <vector>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_hooks.h"
#include "ai/buildai/build_ai_make.h"
#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai.h"
#include "ai/gmai/gm_ai_install.h"
#include "ai/gmai/gm_ai_manager.h"
#include "control/tech/mfg_tech.h"
#include "control/tech/tech_tree.h"
#include "tests/ai/cmd_group_fixture.h"
#include "tests/support/fatal_stop.h"
#include "units/build/producer.h"

using namespace cmd_group_test;

namespace {

constexpr i32 CB_GATHERER = 1080;

std::vector<i32> Cb_Asked;
i32 Cb_Record_Make(i32 id, i32, TeamRecord*, i32, UnitContainer*, i32* extra) {
    *extra = 0;
    Cb_Asked.push_back(id);
    return 1;
}

class BuildAICallbacks : public CmdGroupBattle {
  protected:
    void SetUp() override {
        CmdGroupBattle::SetUp();
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->IsUnit()) Take_Orders(InstTbl[i]);
    }
    void TearDown() override {
        BuildAI_Event_Calls = {BuildAI_PlanTeam, BuildAI_Make};
        GmAIManager_Free();
        MFG_AllowAll = 0;
        CmdGroupBattle::TearDown();
    }
    // A new unit of team 0 on the first free spot of a grid east of its
    // camp; it joins the team's nearest base as it is made.
    K2Object* New_Unit(i32 kind) {
        for (; spot < 200; ++spot) {
            const i32 x = 300 + (spot % 12) * 24;
            const i32 y = 200 + (spot / 12) * 24;
            if (Unit* u = CreateUnitAt(kind, Pack_Point(x, y), Map_GroundHeight(x, y), 0, 1, 0)) {
                Team_Orders(0);
                return u;
            }
        }
        ADD_FAILURE() << "no room for " << kind;
        return nullptr;
    }
    i32 spot = 0;
    static GmAI Hook_Of(i32 teamIndex, i32 slot = 0, u32 mask = 0x23) {
        return GmAI(mask, GM_AI_PRIORITY, AlwaysTrue, AlwaysTrue_Run, 0, GM_AI_NONZERO, 1, -1, 1,
                    teamIndex, slot);
    }
    // Every order the team's units were given; the queues are emptied.
    static std::vector<Cmd> Team_Orders(i32 teamIndex) {
        std::vector<Cmd> out;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || !o->IsUnit() || o->GetTeam() != teamIndex) continue;
            for (const Cmd& c : Take_Orders(o)) out.push_back(c);
        }
        return out;
    }
};

TEST_F(BuildAICallbacks, SpareUnitsCountEveryUnitButTheGatherers) {
    const i32 fighter = Demo_Tribes()[0].fighter;
    GmAI hook = Hook_Of(0);
    const GmEvent e{2, 0, 0, 0, 0, 0, 0};
    for (i32 k = 0; k < 4; ++k) New_Unit(CB_GATHERER);
    i32 others = team->count - team->CountType(CB_GATHERER);
    ASSERT_LT(others, 35);
    for (i32 k = 0; others < 35; ++k, ++others) New_Unit(fighter);
    ASSERT_EQ(team->count - team->CountType(CB_GATHERER), 35);
    EXPECT_EQ(BuildAI_HasSpareUnits(&e, &hook), 0);
    New_Unit(CB_GATHERER);
    EXPECT_EQ(BuildAI_HasSpareUnits(&e, &hook), 0) << "a gatherer is no spare unit";
    New_Unit(fighter);
    EXPECT_EQ(BuildAI_HasSpareUnits(&e, &hook), 1);
}

// At the start every gatherer of the pool goes to its nearest ki, once: the
// hook then stops taking ticks. A gatherer that joins later goes to ki too
// while the team has fewer than 15.
TEST_F(BuildAICallbacks, GatherersGoToKiAtTheStartAndWhenTheyJoin) {
    std::vector<K2Object*> workers = Units_Of(0, CB_GATHERER);
    ASSERT_GE(workers.size(), 2u);
    team->poolGroup->AddUnits(workers.data(), 1);
    GmAI hook = Hook_Of(0);
    const GmEvent tick{1, 0, 0, 0, 0, 0, 0};
    BuildAI_Reaction(&tick, &hook);
    EXPECT_EQ(hook.kindMask, 0x22u);
    K2Object* ki = TeamRecord::FindNearestKiSite(workers[0], 0);
    ASSERT_NE(ki, nullptr);
    const std::vector<Cmd> first = Take_Orders(workers[0]);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].code, 4001);
    EXPECT_EQ(first[0].param1, ki->InstanceIndex());
    EXPECT_EQ(first[0].team, 0);
    EXPECT_TRUE(Take_Orders(workers[1]).empty()) << "not in the pool";

    const GmEvent joined{2, 0, workers[1]->InstanceIndex(), 0, 0, 0, 0};
    BuildAI_Reaction(&joined, &hook);
    const std::vector<Cmd> second = Take_Orders(workers[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, 4001);
    EXPECT_EQ(hook.kindMask, 0x22u);
    // Not team 1's gatherer, nor a fighter.
    GmAI other = Hook_Of(1);
    BuildAI_Reaction(&joined, &other);
    const GmEvent fighter{2, 0, Fighters()[0]->InstanceIndex(), 0, 0, 0, 0};
    BuildAI_Reaction(&fighter, &hook);
    EXPECT_TRUE(Team_Orders(0).empty());
}

// A new gatherer goes to ki while the team has fewer than 15, then to a
// village while it has fewer than 16, then to ore.
TEST_F(BuildAICallbacks, ANewGathererGoesToKiThenAVillageThenOre) {
    GmAI hook = Hook_Of(0);
    K2Object* ki = TeamRecord::FindNearestKiSite(Units_Of(0, CB_GATHERER)[0], 0);
    ASSERT_NE(ki, nullptr);
    const struct {
        i32 gatherers;
        i32 code;
        i32 site;
    } cases[] = {{14, 4001, DEMO_KI_SITE}, {15, 4003, DEMO_VILLAGE}, {16, 4002, DEMO_ORE_SITE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gatherers);
        K2Object* last = nullptr;
        while (team->CountType(CB_GATHERER) < c.gatherers) last = New_Unit(CB_GATHERER);
        ASSERT_NE(last, nullptr);
        const GmEvent joined{2, 0, last->InstanceIndex(), 0, 0, 0, 0};
        BuildAI_Reaction(&joined, &hook);
        const std::vector<Cmd> orders = Take_Orders(last);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].code, c.code);
        K2Object* site = Index2Ptr(orders[0].param1);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(site->ID(), c.site);
        if (c.code == 4001) EXPECT_EQ(orders[0].param1, ki->InstanceIndex());
    }
}

// The counter-attack acts only for units of a base whose flag byte is 1.
TEST_F(BuildAICallbacks, AMarkedBaseGuardsItsNewUnitsAndStrikesBack) {
    K2Object* fighter = New_Unit(Demo_Tribes()[0].fighter);
    K2Object* worker = Units_Of(0, CB_GATHERER)[0];
    auto* group = static_cast<Group*>(fighter->GetGroupInfo());
    ASSERT_NE(group, nullptr);
    auto* home = static_cast<Base*>(group->parent);
    GmAI hook = Hook_Of(0);
    const GmEvent joined{2, 0, fighter->InstanceIndex(), 0, 0, 0, 0};
    BuildAI_CounterAttack(&joined, &hook);
    EXPECT_TRUE(Team_Orders(0).empty()) << "flag 0";

    home->reservedFlag = 1;
    BuildAI_CounterAttack(&joined, &hook);
    EXPECT_EQ(Last_Code(fighter), 6000);
    const GmEvent gatherer{2, 0, worker->InstanceIndex(), 0, 0, 0, 0};
    BuildAI_CounterAttack(&gatherer, &hook);
    GmAI other = Hook_Of(1);
    BuildAI_CounterAttack(&joined, &other);
    EXPECT_TRUE(Team_Orders(0).empty()) << "a gatherer, another team's hook";

    ASSERT_EQ(team->bases[0], home);
    K2Object* enemy = Units_Of(1, Demo_Tribes()[1].fighter)[0];
    const GmEvent hit{6, 0, fighter->InstanceIndex(), enemy->InstanceIndex(), 0, 0, 0};
    BuildAI_CounterAttack(&hit, &hook);
    i32 attackers = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->GetTeam() != 0) continue;
        const std::vector<Cmd> orders = Take_Orders(o);
        const bool joins =
            o->GetGroupInfo() == home->mainGroup && o->ID() != CB_GATHERER && !o->IsStructure();
        ASSERT_EQ(orders.size(), joins ? 1u : 0u) << o->ID();
        if (!joins) continue;
        EXPECT_EQ(orders[0].code, 2000);
        EXPECT_EQ(orders[0].param1, enemy->InstanceIndex());
        ++attackers;
    }
    EXPECT_GT(attackers, 0);
    // A friendly hit is no reason.
    const GmEvent friendly{6, 0, fighter->InstanceIndex(), worker->InstanceIndex(), 0, 0, 0};
    BuildAI_CounterAttack(&friendly, &hook);
    EXPECT_TRUE(Team_Orders(0).empty());
}

// A base keeps its garrison: the first entry short is queued in the first
// producer up to what is missing; a slot without a base, or a garrison kind
// without a list, is fatal.
TEST_F(BuildAICallbacks, KeepUpgradesQueuesWhatTheGarrisonLacks) {
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    GmAI hook = Hook_Of(0, 7);
    const GmEvent tick{1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(test_support::Fatal_Of([&] { BuildAI_KeepUpgrades(&tick, &hook); }), 3865029);
    base->garrisonKind = 5;
    hook.parameter2 = 0;
    ASSERT_EQ(team->bases[0], base);
    EXPECT_EQ(test_support::Fatal_Of([&] { BuildAI_KeepUpgrades(&tick, &hook); }), 3865029);

    base->garrisonKind = 2;
    ASSERT_EQ(Install_Production(), 1);
    BuildAI_KeepUpgrades(&tick, &hook);
    EXPECT_TRUE(Team_Orders(0).empty()) << "the team may not make 1076";
    MFG_AllowAll = 1;
    u8 kind = 0;
    const i32 producer = GetProducerOf(1076, &kind);
    ASSERT_EQ(kind, 2);
    K2Object* p = New_Unit(producer);
    ASSERT_NE(p, nullptr);
    team->AddResources(100000, 100000, 100000);
    for (i32 k = 0; k < 7; ++k) New_Unit(1076);
    BuildAI_KeepUpgrades(&tick, &hook);
    EXPECT_EQ(p->ProducerCountQueued(1076), 3) << "ten kept, seven there";
    BuildAI_KeepUpgrades(&tick, &hook);
    EXPECT_EQ(p->ProducerCountQueued(1076), 3) << "what is queued counts";
}

// A garrison entry changed from another kind takes the first unit of that
// kind from the team's pool, never one of a base.
TEST_F(BuildAICallbacks, KeepUpgradesChangesAPoolUnitIntoTheMissingKind) {
    MFG_AllowAll = 1;
    team->AddResources(10000, 10000, 10000);
    base->garrisonKind = 0;  // first 1002, changed from the west tribe's fighter
    GmAI hook = Hook_Of(0, 0);
    const GmEvent tick{1, 0, 0, 0, 0, 0, 0};
    BuildAI_KeepUpgrades(&tick, &hook);
    EXPECT_TRUE(Team_Orders(0).empty()) << "the pool holds none";
    std::vector<K2Object*> fighters = Units_Of(0, Demo_Tribes()[0].fighter);
    ASSERT_GE(fighters.size(), 2u);
    team->poolGroup->AddUnits(&fighters[1], 1);
    BuildAI_KeepUpgrades(&tick, &hook);
    const std::vector<Cmd> orders = Take_Orders(fighters[1]);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].code, 5000);
    EXPECT_EQ(orders[0].param1, 1002);
    EXPECT_EQ(orders[0].team, 0);
    EXPECT_TRUE(Team_Orders(0).empty());
}

// A production the unit limit refuses reaches the planner's hook through the
// game's own event posting: a team with its centre asks for its housing.
TEST_F(BuildAICallbacks, AProductionTheLimitRefusesReachesThePlanner) {
    Install_GmAI_Hooks();
    ASSERT_EQ(Install_Production(), 1);
    ASSERT_EQ(GmAIManager_Init(1), 1);
    ASSERT_EQ(BuildAI_Init(), 1);
    Cb_Asked.clear();
    BuildAI_Event_Calls.make = Cb_Record_Make;
    const DemoTribe& west = Demo_Tribes()[0];
    K2Object* p = New_Unit(west.producer);
    ASSERT_NE(p, nullptr);
    team->AddResources(10000, 10000, 10000);
    team->SetLimit(LIMIT_POPULATION_CAPACITY, team->GetLimit(LIMIT_POPULATION_USED));
    ASSERT_EQ(p->ProducerMake(west.fighter), 1);
    for (i32 t = 0; t < 90 && Cb_Asked.empty(); ++t) {
        ++GameTick;
        ProcessAllTasks();
    }
    ASSERT_FALSE(Cb_Asked.empty());
    EXPECT_EQ(Cb_Asked[0], west.housing);
}

// The planner's make on the real units: a team that lost its centre has
// the tribe's centre builder (1051 for this tribe, not its gatherer) build
// one, whatever unit was refused; a housing already under construction
// holds every order back.
TEST_F(BuildAICallbacks, ARefusedProductionOrdersTheCentreOrWaitsForTheHousing) {
    constexpr i32 CENTRE_BUILDER = 1051;
    const DemoTribe& west = Demo_Tribes()[0];
    team->AddResources(10000, 10000, 10000);
    K2Object* site = New_Unit(west.housing);
    ASSERT_NE(site, nullptr);
    team->AddConstruction(site);
    const GmEvent refused{22, 0, west.fighter, 0, 0, 0, 0};
    BuildAI_OnEvent(&refused, nullptr);
    EXPECT_TRUE(Team_Orders(0).empty());
    team->RemoveConstruction(site);

    K2Object* centre = Units_Of(0, west.commandCentre)[0];
    centre->AddRef(0, 0);
    static_cast<Group*>(centre->GetGroupInfo())->RemoveUnit(centre);
    ASSERT_EQ(team->CountAllUnits(west.commandCentre), 0);
    K2Object* builder = New_Unit(CENTRE_BUILDER);
    ASSERT_NE(builder, nullptr);
    const GmEvent monster{22, 0, 1112, 0, 0, 0, 0};
    BuildAI_OnEvent(&monster, nullptr);
    i32 builders = 0;
    for (const Cmd& c : Team_Orders(0)) {
        EXPECT_EQ(c.code, 9000);
        EXPECT_EQ(c.param1, west.commandCentre);
        EXPECT_EQ(Index2Ptr(c.unit), builder);
        ++builders;
    }
    EXPECT_EQ(builders, 1);
}

}  // namespace
