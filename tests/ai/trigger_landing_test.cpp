// The scripted landing on the demo's real units: a team that has no base of
// its own lands from its default base, which its units without a base join.
#include "ai/trigger/mission_script.h"
#include "tests/ai/cmd_group_fixture.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/unit_factory.h"

using namespace cmd_group_test;

namespace {

using TriggerLanding = CmdGroupBattle;

TEST_F(TriggerLanding, ATeamWithoutBasesLandsFromItsDefaultBase) {
    GetGameInfoManager()->subType = 1;  // the map's own settings
    // The neutral team holds no base; an armed flyer of flag 8 joins it in
    // the open.
    const i32 neutral = GetGameInfoManager()->FindNeutralTeam()->Number();
    TeamRecord* team = Team_At(neutral);
    team->outOfPlay = 0;
    K2Object* flyer = CreateUnitAt(DEMO_CIRCLER, Pack_XY(480, 200), 0, neutral, 0, 0);
    ASSERT_NE(flyer, nullptr);
    ASSERT_EQ(team->FindNearestBase(Pack_XY(480, 200)), nullptr);
    EXPECT_EQ(LandingAttack(neutral, 0, Pack_XY(400, 120), Pack_XY(560, 280), Pack_XY(800, 560),
                            Pack_XY(1000, 720)),
              1);
    auto* group = static_cast<Group*>(flyer->GetGroupInfo());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->IsCmdGroup(), 1);
    EXPECT_EQ(group->priority, 2);
    EXPECT_EQ(group->parent, team->defaultBase);
}

}  // namespace
