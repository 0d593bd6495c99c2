// What a team pays with and builds from: its resources checked and spent,
// its structures under construction, its nearest building centre.
#include <gtest/gtest.h>

#include "tests/ai/team_fixture.h"

using namespace team_test;

namespace {

using TeamPurse = TeamEnv;

TEST_F(TeamPurse, SpendingTakesWhatIsThereAndCountsKiAndOre) {
    // HasResources and SpendResources take ki, ore, food in that order, though a slot lists ore
    // first. Holding exactly the amount is enough, and a negative amount passes.
    Teams({Slot(0)});
    TeamRecord* t = Team_At(0);  // ore 300, ki 200, food 700
    EXPECT_EQ(t->HasResources(200, 300, 700), 1);
    EXPECT_EQ(t->HasResources(201, 0, 0), 0);
    EXPECT_EQ(t->HasResources(0, 301, 0), 0);
    EXPECT_EQ(t->HasResources(0, 0, 701), 0);
    EXPECT_EQ(t->HasResources(-1, -1, -1), 1);
    // Spending does not check first: 350 ore against 300 still returns 1 and stops at 0. The
    // statistic counts the ki and ore asked for, 50 + 350 = 400, and leaves the food out.
    EXPECT_EQ(t->SpendResources(50, 350, 1), 1);
    EXPECT_EQ(t->GetKi(), 150);
    EXPECT_EQ(t->GetOre(), 0);
    EXPECT_EQ(t->GetFood(), 699);
    EXPECT_EQ(t->statistics[9], 400);
    EXPECT_EQ(t->SubOre(150), 0);
    EXPECT_EQ(t->SubKi(-10), 160);
}

TEST_F(TeamPurse, TheConstructionListIsNewestFirstAndTakesAStructureOnce) {
    Teams({Slot(0)});
    TeamRecord* t = Team_At(0);
    auto* a = new TeamThing(0);
    auto* b = new TeamThing(0);
    t->AddConstruction(a);
    t->AddConstruction(b);
    ASSERT_EQ(t->constructionCount, 2);
    EXPECT_EQ(t->constructionList->structure, b);
    EXPECT_EQ(t->RemoveConstruction(b), 1);
    EXPECT_EQ(t->constructionList->structure, a);
    // The structure a is still listed after b was removed, so adding it again is fatal instead of
    // giving a second entry.
    defs_test::Expect_Fatal([&] { t->AddConstruction(a); }, 888899);
}

TEST_F(TeamPurse, TheNearestCentreCountsItsReach) {
    Teams({Slot(0), Slot(1)});
    TeamRecord* t = Team_At(0);
    auto* castle = (new TeamThing(0))->At(1515, 500, 0);  // 500 - 350
    auto* temple = (new TeamThing(0))->At(1051, 0, 200);  // 200 - 100
    auto* unfinished = (new TeamThing(0))->At(1550, 10, 0);
    // Being unfinished rules it out, although it stands only 10 away.
    unfinished->built = 0;
    (new TeamThing(0))->At(1003, 1, 1);
    auto* theirs = (new TeamThing(1))->At(1051, 0, 0);
    // The reach is taken off the distance: 200 - 100 = 100 for the temple beats 500 - 350 = 150
    // for the castle.
    EXPECT_EQ(t->FindNearestBuildCenter(Pack_XY(0, 0), 0), temple);
    EXPECT_EQ(t->FindNearestBuildCenter(Pack_XY(500, 0), 0), castle);
    EXPECT_EQ(Team_At(1)->FindNearestBuildCenter(Pack_XY(500, 0), 0), theirs);
    EXPECT_EQ(Team_At(2)->FindNearestBuildCenter(Pack_XY(0, 0), 0), nullptr);
}

}  // namespace
