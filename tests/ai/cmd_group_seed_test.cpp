// The team load fuzz target's seed of a team with command groups in the
// middle of their programs, over the target's own world: team 0 holds the
// units at instances 0 and 6. The seed loads and saves again to its bytes;
// with TORV_FUZZ_SEEDS set it is written to the corpus.
#include <gtest/gtest.h>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/gmai/gm_ai_manager.h"
#include "tests/ai/gm_ai_fixture.h"
#include "tests/support/fuzz_seed.h"

using namespace gm_ai_test;
using namespace team_test;

namespace {

using CmdGroupSeed = GmAIEnv;

SLPartFn Team_And_Hooks(TeamRecord** team) {
    static TeamRecord** at;
    at = team;
    return [](SaveLoadManager* s) { return (*at)->DoSL(s) && GmAIManager_SL(s) ? 1 : 0; };
}

TEST_F(CmdGroupSeed, ATeamWithGroupsMidProgramLoadsAndSavesTheSame) {
    Teams({Slot(0, 1), Slot(1, 1)});
    ASSERT_EQ(GmAIManager_Init(1), 1);
    const i32 teams[] = {0, 1, 2, 2, 2, 1, 0, 2};
    std::vector<TeamThing*> world;
    for (i32 k = 0; k < 8; ++k) world.push_back((new TeamThing(teams[k]))->At(1001, 64 * k, 32));
    TeamRecord* t = Team_At(0);
    auto* b = new Base(true);
    ASSERT_EQ(t->AddChild(b), 1);
    t->bases[2] = b;
    ++t->baseCount;
    const i32 slot = CmdGroup_FindFreeWaitSlot();
    CmdGroup* meeting = b->NewCmdGroup();
    meeting->AddUnit(world[0]);
    const CmdRecord wave[] = {{13, 700, 700, 0}, {15, 0, 0, 0}, {12, 900, 900, 0}, {14, 0, 0, 0}};
    ASSERT_EQ(meeting->AddCommand(wave, 4), 1);
    meeting->SetWaitSlot(slot);
    meeting->current = 1;
    meeting->hold = 1;
    meeting->arrivalCounted = 1;
    meeting->waitUntil = 160;
    meeting->reserve[0] = 40;
    meeting->reserve[2] = 5;
    ++CmdGroup_WaitArrivals[slot];
    CmdGroup* making = b->NewCmdGroup();
    making->AddUnit(world[6]);
    const CmdRecord make[] = {{3, 100, 100, 0}, {15, 0, 0, 0}, {9, 1501, 0, 0}, {18, 1002, 0, 0}};
    ASSERT_EQ(making->AddCommand(make, 4), 1);
    making->SetWaitSlot(slot);
    making->current = 0;
    making->regroupDeadline = 400;
    making->lockCount = 1;
    GameTick = 100;

    const std::string seed = Save_Part(Team_And_Hooks(&t));
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("team_sl", "command_group", seed));

    for (TeamThing* u : world) u->SetGroupInfo(nullptr);
    GmAIManager_Free();
    ASSERT_EQ(GmAIManager_Init(1), 1);
    TeamRecord* loaded = TeamRecord::Team_Default();
    ASSERT_EQ(Load_Part(Team_And_Hooks(&loaded), seed), 1);
    EXPECT_EQ(CmdGroup_WaitMembers[slot], 2);
    EXPECT_EQ(CmdGroup_WaitArrivals[slot], 1);
    EXPECT_TRUE(Save_Part(Team_And_Hooks(&loaded)) == seed);
    delete loaded;
}

}  // namespace
