// Alliance flags: setting one with refresh shows the local player what the
// change reveals and ends the game once a team is allied with every team
// still playing; clearing never touches the own flag; the neutral team's
// alliances made with the teams do not end the game.
#include <gtest/gtest.h>

#include "core/shell/game_state.h"
#include "tests/ai/team_fixture.h"

using namespace team_test;

namespace {

class Watcher : public TeamThing {
  public:
    Watcher(i32 team, bool holdsControl = false) : TeamThing(team), holdsControl(holdsControl) {}
    void RefreshFromTeam() override { ++refreshed; }
    i32 TestEffect(i32 m1, i32 m2) override { return holdsControl && (m2 & 0x8000) ? 1 : 0; }
    bool holdsControl;
    i32 refreshed = 0;
};

class TeamAlliance : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        GameLoopState = LOOP_NEW_GAME;
        Teams({Slot(0, 0, 0, 1), Slot(1)});
    }
};

TEST_F(TeamAlliance, TheNeutralTeamsAlliancesDoNotEndTheGame) {
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    EXPECT_EQ(Team_At(0)->IsAllyOf(2), 1);
    EXPECT_EQ(Team_At(2)->IsAllyOf(1), 1);
}

TEST_F(TeamAlliance, RefreshShowsTheLocalTeamAndAllyingWithEveryoneEndsTheGame) {
    TeamRecord* local = Team_At(0);
    TeamRecord* other = Team_At(1);
    auto* mine = new Watcher(1);
    auto* theirs = new Watcher(0);
    auto* controller = new Watcher(0, true);
    other->SetAlly(0, 0);
    EXPECT_EQ(mine->refreshed, 0);
    other->SetAlly(0, 1);
    EXPECT_EQ(mine->refreshed, 1);
    EXPECT_EQ(theirs->refreshed, 0);
    EXPECT_EQ(controller->refreshed, 1);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME) << "team 0 does not ally team 1 yet";
    local->SetAlly(1, 1);
    EXPECT_EQ(mine->refreshed, 1) << "only a change towards the local team refreshes";
    EXPECT_EQ(GameLoopState, LOOP_NO_ENEMY);

    other->ClearAlly(0);
    EXPECT_EQ(other->IsAllyOf(0), 0);
    EXPECT_EQ(mine->refreshed, 2);
    other->ClearAlly(1);
    EXPECT_EQ(other->IsAllyOf(1), 1) << "the own flag stays";
    other->ClearAlly(9);
    other->SetAlly(9, 1);
    EXPECT_EQ(other->IsAllyOf(9), 0);
}

}  // namespace
