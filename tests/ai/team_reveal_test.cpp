// Reveal counters: the local team's view of the revealed team is refreshed
// when its counter leaves 0 and when it returns there, never in between, and
// a counter never goes below 0.
#include <gtest/gtest.h>

#include "tests/ai/team_fixture.h"

using namespace team_test;

namespace {

// Counts its refreshes and does nothing else, so a test can read how often the team reached this
// unit.
class Seen : public TeamThing {
  public:
    using TeamThing::TeamThing;
    void RefreshFromTeam() override { ++refreshed; }
    i32 refreshed = 0;
};

class TeamReveal : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Teams({Slot(0, 0, 1, 1), Slot(1, 0, 2), Slot(2, 0, 3)});
    }
    // The array is static and rewritten on every call, so a result holds only until the next call.
    // The team indexes it unchecked.
    static const RevealCount* Vector(i32 team, u8 count) {
        static RevealCount v[MAX_TEAMS];
        for (i32 i = 0; i < MAX_TEAMS; ++i) v[i] = {i, 0};
        v[team].count = count;
        return v;
    }
};

TEST_F(TeamReveal, TheLocalViewFollowsTheFirstAndTheLastRevealer) {
    TeamRecord* revealed = Team_At(1);
    auto* unit = new Seen(1);
    auto* stranger = new Seen(2);
    struct Step {
        const char* what;
        i32 add;  // team to add for, or -1
        i32 removeTeam;
        u8 removeCount;
        u8 localCount;
        i32 refreshed;
    };
    // Each step starts from the state the last one left, and refreshed is a running total, so the
    // order matters. Removing 5 from a count of 1 must stop at 0 and refresh once, from 3 to 4.
    const Step steps[] = {
        {"first revealer", 0, 0, 0, 1, 1},
        {"second revealer", 0, 0, 0, 2, 1},
        {"one leaves", -1, 0, 1, 1, 1},
        {"the last leaves", -1, 0, 1, 0, 2},
        {"revealed again", 0, 0, 0, 1, 3},
        {"removed too often", -1, 0, 5, 0, 4},
        {"already 0", -1, 0, 1, 0, 4},
        {"towards another team", 2, 2, 0, 0, 4},
        {"another team's last leaves", -1, 2, 1, 0, 4},
        {"no team", 9, 0, 0, 0, 4},
        {"below any team", -1, 0, 0, 0, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.add != -1)
            revealed->AddRevealCount(s.add);
        else
            revealed->RemoveRevealCounts(Vector(s.removeTeam, s.removeCount));
        EXPECT_EQ(revealed->revealCounts[0].count, s.localCount);
        EXPECT_EQ(unit->refreshed, s.refreshed);
    }
    // In the table -1 means "remove", so adding for team -1 has to be tried here, outside the
    // loop.
    revealed->AddRevealCount(-1);
    EXPECT_EQ(unit->refreshed, 4);
    EXPECT_EQ(stranger->refreshed, 0);
    for (i32 i = 0; i < MAX_TEAMS; ++i) EXPECT_EQ(revealed->revealCounts[i].team, i);
}

TEST_F(TeamReveal, TheLocalTeamsOwnUnitsAreNotRefreshedWhenItsCounterEmpties) {
    TeamRecord* local = Team_At(0);
    auto* own = new Seen(0);
    local->AddRevealCount(0);
    EXPECT_EQ(own->refreshed, 1);
    // The counter goes from 1 to 0, which refreshed the unit in the test above. Here the total has
    // to stay at 1.
    local->RemoveRevealCounts(Vector(0, 1));
    EXPECT_EQ(local->revealCounts[0].count, 0);
    EXPECT_EQ(own->refreshed, 1);
}

}  // namespace
