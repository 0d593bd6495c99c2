// The planner on the demo battle's computer team and its real units: the
// longest work of a real production queue holds a wave back, and, with the
// list builder, blocks are consumed whole and the new list's needs noted.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/mfg_list.h"
#include "ai/tribe/team_tribe.h"
#include "control/tech/tech_tree.h"
#include "core/defs/definitions.h"
#include "tests/ai/cmd_group_fixture.h"
#include "units/build/producer.h"

using namespace cmd_group_test;

namespace {

class PlannerDemo : public CmdGroupBattle {
  protected:
    void SetUp() override {
        CmdGroupBattle::SetUp();
        ASSERT_EQ(Install_Production(), 1);
    }
    void Hold(const std::vector<BuildOrderStep>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) BuildOrderStep_Write(team->steps[i], steps[i]);
        team->stepCount = team->stepTotal = static_cast<i32>(steps.size());
        team->stepIndex = 0;
        team->mfgCount = team->mfgIndex = 0;
    }
    // The demo tribe of the team: its groups are numbered apart from the
    // team's tribe, so the centre tells them apart.
    const DemoTribe& Tribe() const {
        for (const DemoTribe& t : Demo_Tribes())
            if (t.commandCentre == TeamTribe_BaseType(team->tribe)) return t;
        ADD_FAILURE() << "no demo tribe for tribe " << team->tribe;
        return Demo_Tribes().front();
    }
    // The tribe's producer, placed for team 0 in its base.
    K2Object* Producer_Unit() {
        const i16 x = base->centre[0];
        const i16 y = static_cast<i16>(base->centre[1] + 200);
        Unit* u = CreateUnitAt(Tribe().producer, Pack_Point(x, y), Map_GroundHeight(x, y), 0, 1, 0);
        if (u && !u->GetGroupInfo()) base->mainGroup->AddUnit(u);
        return u && u->GetProducer() ? u : nullptr;
    }
};

TEST_F(PlannerDemo, AWaveWaitsForTheRealQueueToEmpty) {
    K2Object* producer = Producer_Unit();
    ASSERT_NE(producer, nullptr);
    team->AddKi(100000);
    team->AddOre(100000);
    team->AddFood(100000);
    ASSERT_EQ(producer->ProducerMake(Tribe().fighter), 1);
    const i32 left = producer->ProducerRemainingTime();
    ASSERT_GT(left, 0);
    EXPECT_EQ(BuildAI_BusyTime(team, 1), left);

    Hold({{STEP_ATTACK_WAVE, 0, 0x4}});
    EXPECT_EQ(BuildAI_PlanTeam(team), 1);
    EXPECT_EQ(team->pendingWaveTick, static_cast<i32>(GameTick) + left);
    EXPECT_EQ(team->stepIndex, 1);
}

TEST_F(PlannerDemo, ABlockIsConsumedWholeAndItsNeedsNoted) {
    const u32 fighter = static_cast<u32>(Tribe().fighter);
    const u32 worker = static_cast<u32>(Tribe().worker);
    struct Case {
        std::vector<BuildOrderStep> steps;
        i32 stepIndex;
    };
    const Case cases[] = {
        {{{1, 0, 0}, {fighter, 2, 0}, {worker, 1, 0}, {2, 0, 0}, {4, 5, 0}}, 4},
        {{{1, 0, 0}, {2, 0, 0}, {4, 5, 0}}, 2},
        {{{fighter, 1, 0}, {4, 5, 0}}, 1},
        // Left open at the order's end: the index stops there.
        {{{1, 0, 0}, {fighter, 1, 0}}, 2},
    };
    for (const Case& c : cases) {
        Hold(c.steps);
        team->SetKi(0);
        team->SetOre(0);
        EXPECT_EQ(BuildAI_PlanTeam(team), 1);
        EXPECT_EQ(team->stepIndex, c.stepIndex);
        i64 ki = 0;
        i64 ore = 0;
        for (i32 i = 0; i < team->mfgCount; ++i) {
            ki += Load_Definition(static_cast<u16>(team->mfgList[i].id))->GetKiCost();
            ore += Load_Definition(static_cast<u16>(team->mfgList[i].id))->GetOreCost();
        }
        EXPECT_EQ(team->kiShortfall, ki);
        EXPECT_EQ(team->oreShortfall, ore);
    }
}

}  // namespace

namespace {

TEST_F(PlannerDemo, SpareGoesToAnIdleProducersUnitWhenItFits) {
    constexpr i32 PLENTY = 1000000;
    // The command centre's queue is never the one spent on.
    EXPECT_EQ(BuildAI_SpendSpare(team, PLENTY, PLENTY), 0);

    K2Object* producer = Producer_Unit();
    ASSERT_NE(producer, nullptr);
    i32 products[10] = {};
    i32 count = 0;
    ASSERT_EQ(ListProductsOf(producer->ID(), 2, products, 10, &count), 1);
    // A product the installation does not define is never spent on.
    i32 cheapest = PLENTY;
    bool allDefined = true;
    for (i32 i = 0; i < count; ++i) {
        const ObjectDef* def = Find_Definition(products[i]);
        allDefined = allDefined && def;
        if (def) cheapest = std::min(cheapest, def->GetKiCost());
    }
    ASSERT_GT(cheapest, 0);
    for (i32 k = 0; k < 5; ++k) EXPECT_EQ(BuildAI_SpendSpare(team, cheapest - 1, PLENTY), 0);
    if (allDefined) EXPECT_EQ(BuildAI_SpendSpare(team, PLENTY, PLENTY), 1);

    // A busy queue is not idle.
    team->AddKi(PLENTY);
    team->AddOre(PLENTY);
    team->AddFood(PLENTY);
    ASSERT_EQ(producer->ProducerMake(Tribe().fighter), 1);
    EXPECT_EQ(BuildAI_SpendSpare(team, PLENTY, PLENTY), 0);

    GetGameInfoManager()->gameType = GAME_CAMPAIGN;
    EXPECT_EQ(BuildAI_SpendSpare(team, PLENTY, PLENTY), 0);
}

}  // namespace
