// Who wins once a team is defeated or a mission is won: mutual allies win
// together, a bound team only with the team that binds it, the local
// player's victory waits its delay; and what the machines and the message
// lines see of it in games with and without the network defeat option.
#include "ai/team/team_outcome.h"

#include <cstdio>
#include <tuple>
#include <vector>

#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "tests/ai/team_fixture.h"
#include "tests/support/stand_in_machine.h"

using namespace team_test;

namespace {

// A unit of a team that counts its refreshes.
class Watched : public TeamThing {
  public:
    using TeamThing::TeamThing;
    void RefreshFromTeam() override { ++refreshes; }
    i32 refreshes = 0;
};

using Drop = std::tuple<i32, u32, i32>;  // machine, tick, reason
std::vector<Drop> g_drops;
i32 g_dropAll = 0;
i32 g_option = 0;
std::vector<std::string> g_lines;

class TeamOutcome : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        g_drops.clear();
        g_dropAll = 0;
        g_option = 0;
        g_lines.clear();
        GameLoopState = LOOP_NEW_GAME;
        GameTick = 500;
        Team_Hooks.dropMachine = [](Machine* m, u32 tick, i32 reason) {
            g_drops.emplace_back(m->Number(), tick, reason);
        };
        Team_Hooks.dropAllRemoteMachines = [] { ++g_dropAll; };
        Team_Hooks.networkDefeatOption = [] { return g_option; };
        Team_Hooks.showMessage = [](const char* line) { g_lines.emplace_back(line); };
        Team_Hooks.messageText = [](i32 id) -> const char* {
            switch (id) {
                case 4920:
                    return "lost";
                case 4921:
                    return "left";
                case 4922:
                    return "CPU";
                default:
                    return nullptr;
            }
        };
    }
    void TearDown() override {
        for (StandInMachine* m : machines) delete m;
        machines.clear();
        GameLoopState = LOOP_NEW_GAME;
        TeamEnv::TearDown();
    }
    // Names the teams and gives the human teams other than the local one a
    // remote machine.
    void Name_And_Connect() {
        for (i32 i = 0; i < MAX_TEAMS; ++i) {
            TeamRecord* t = Team_At(i);
            if (!t) continue;
            std::snprintf(t->playerName, sizeof t->playerName, "P%d", i);
            if (t->isComputer || t == Team_Local() || t->tribe == TEAM_KIND_NEUTRAL) continue;
            machines.push_back(new StandInMachine(i, 0));
            t->machine = machines.back();
        }
    }
    static void Mutual(i32 a, i32 b) {
        Team_At(a)->allies[b] = 1;
        Team_At(b)->allies[a] = 1;
    }
    static i32 Tasks() { return MajorScheduler->taskCount; }

    std::vector<StandInMachine*> machines;
};

TEST_F(TeamOutcome, TheLastTeamsStandingWinWithTheirMutualAllies) {
    struct Case {
        const char* name;
        void (*alliances)();
        std::vector<i32> defeated;  // in order
        std::vector<i32> won;       // teams 0..2
    };
    const Case cases[] = {
        {"two enemies left: nobody has won", [] {}, {1}, {0, 0, 0}},
        {"one left", [] {}, {1, 2}, {1, 0, 0}},
        {"mutual allies win together", [] { Mutual(0, 2); }, {1}, {1, 0, 1}},
        {"a one-sided alliance wins nothing", [] { Team_At(0)->allies[2] = 1; }, {1}, {0, 0, 0}},
        {"the winners' defeated ally stays lost", [] { Mutual(0, 1); }, {1, 2}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Teams({Slot(0, 0, 0, 1), Slot(1, 1), Slot(2, 1)});
        c.alliances();
        for (i32 t : c.defeated) Team_At(t)->SetDefeated(90, 0);
        for (i32 t = 0; t < 3; ++t) EXPECT_EQ(Team_At(t)->won, c.won[t]) << t;
        // The neutral team never wins.
        EXPECT_EQ(Team_At(3)->won, 0);
        // Only the local player's victory is scheduled.
        EXPECT_EQ(Tasks(), c.won[0]);
        EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
        TearDown();
        SetUp();
    }
}

TEST_F(TeamOutcome, ABoundTeamWinsOnlyWithTheTeamThatBindsIt) {
    // Team 1, the local one, is bound into team 0's alliance.
    Teams({Slot(0, 1), Slot(1, 0, 0, 1), Slot(2, 1)});
    Mutual(0, 1);
    Team_At(0)->boundAllies[1] = 1;
    Team_At(2)->SetDefeated(30, 0);
    EXPECT_EQ(Team_At(0)->won, 1);
    EXPECT_EQ(Team_At(1)->won, 1);
    // Marked with team 0, the local team's victory waits its delay.
    ASSERT_EQ(Tasks(), 1);
    EXPECT_EQ(MajorScheduler->head->due, GameTick + 30);
}

TEST_F(TeamOutcome, ABoundTeamAlliedWithEveryoneDoesNotWinByItself) {
    // Team 0 is bound into team 1's alliance and allied with team 2 too;
    // teams 1 and 2 are enemies.
    Teams({Slot(0, 0, 0, 1), Slot(1), Slot(2)});
    Mutual(0, 1);
    Mutual(0, 2);
    Team_At(1)->boundAllies[0] = 1;
    Teams_DecideWinners(90);
    for (i32 t = 0; t < 3; ++t) EXPECT_EQ(Team_At(t)->won, 0) << t;
    EXPECT_EQ(Tasks(), 0);
}

TEST_F(TeamOutcome, ADefeatedTeamLetsTheTeamsItBoundGo) {
    Teams({Slot(0, 1), Slot(1, 1), Slot(2, 0, 0, 1)});
    Mutual(0, 1);
    Team_At(0)->boundAllies[1] = 1;
    Team_At(0)->SetDefeated(90, 0);
    EXPECT_EQ(Team_At(0)->boundAllies[1], 0);
    EXPECT_EQ(Team_At(0)->IsAllyOf(1), 0);
    EXPECT_EQ(Team_At(1)->IsAllyOf(0), 0);
    EXPECT_EQ(Team_At(1)->won, 0);
}

TEST_F(TeamOutcome, WithoutTheDefeatOptionRemoteMachinesLeaveByTheirReason) {
    Game(GAME_NETWORK, 0);
    Teams({Slot(0, 0, 0, 1), Slot(1), Slot(2), Slot(0, 1)});
    Name_And_Connect();
    // A remote human falls: its machine leaves as defeated, at the next tick.
    Team_At(1)->SetDefeated(90, 0);
    EXPECT_EQ(g_drops, (std::vector<Drop>{{1, 501, 2}}));
    EXPECT_TRUE(g_lines.empty());
    // The computer falls: a notice, shown once.
    g_drops.clear();
    Team_At(3)->SetDefeated(90, 0);
    Team_At(3)->SetDefeated(90, 0);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"[CPU 3]: lost"}));
    // The last remote human falls: the local player has won; team 1 left
    // the play earlier and its machine goes silently.
    Team_At(1)->outOfPlay = 1;
    Team_At(2)->SetDefeated(90, 0);
    EXPECT_EQ(Team_At(0)->won, 1);
    EXPECT_EQ(g_drops, (std::vector<Drop>{{2, 501, 2}, {1, 501, 3}}));
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    EXPECT_EQ(g_dropAll, 0);
}

TEST_F(TeamOutcome, ARemoteWinnersMachineLeavesAsTheGameIsDecided) {
    Game(GAME_NETWORK, 0);
    Teams({Slot(0, 0, 0, 1), Slot(1), Slot(2, 1)});
    Name_And_Connect();
    Mutual(1, 2);
    // The local player falls: defeat at once, every remote machine leaves.
    Team_At(0)->SetDefeated(90, 0);
    EXPECT_EQ(GameLoopState, LOOP_DEFEAT);
    EXPECT_EQ(g_dropAll, 1);
    EXPECT_EQ(Team_At(1)->won, 1);
    EXPECT_EQ(Team_At(2)->won, 1);
    EXPECT_EQ(g_drops, (std::vector<Drop>{{1, 501, 4}}));
    EXPECT_EQ(Tasks(), 0);
}

TEST_F(TeamOutcome, WithTheDefeatOptionTheFallenLeaveThePlay) {
    Game(GAME_NETWORK, 0);
    g_option = 1;
    Teams({Slot(0, 0, 0, 1), Slot(1), Slot(2)});
    Name_And_Connect();
    TeamRecord* one = Team_At(1);
    one->SetDefeated(90, 0);
    EXPECT_EQ(one->outOfPlay, 1);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"[P1] lost", "[P1] left"}));
    // Two teams still play: nobody leaves yet.
    EXPECT_TRUE(g_drops.empty());
    // Once out of play, a team's later defeats change nothing.
    g_lines.clear();
    one->SetDefeated(90, 0);
    EXPECT_TRUE(g_lines.empty());
    // Silently: no line; the game is decided and the fallen machines leave.
    Team_At(2)->SetDefeated(90, 1);
    EXPECT_TRUE(g_lines.empty());
    EXPECT_EQ(Team_At(0)->won, 1);
    EXPECT_EQ(g_drops, (std::vector<Drop>{{2, 501, 2}, {1, 501, 3}, {2, 501, 3}}));
    EXPECT_EQ(Tasks(), 1);
}

TEST_F(TeamOutcome, WithTheDefeatOptionTheLocalPlayersEndFollowsItsAllies) {
    struct Case {
        const char* name;
        i32 localTribe;
        bool allyWins;
        i32 state;
    };
    const Case cases[] = {{"lost alone", 0, false, LOOP_DEFEAT},
                          {"an ally has won", 1, true, LOOP_VICTORY},
                          {"an observer's end", TEAM_KIND_NEUTRAL, false, LOOP_OBSERVER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game(GAME_NETWORK, 0);
        g_option = 1;
        Teams({Slot(c.localTribe, 0, 0, 1), Slot(1), Slot(2)});
        Name_And_Connect();
        if (c.allyWins) Mutual(0, 1);
        Team_At(0)->SetDefeated(90, 0);
        // Still playing: team 1 and team 2 are enemies.
        EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
        Team_At(2)->SetDefeated(90, 0);
        EXPECT_EQ(GameLoopState, c.state);
        EXPECT_EQ(g_dropAll, 1);
        TearDown();
        SetUp();
    }
}

TEST_F(TeamOutcome, ALocalObserverSeesTheEndOnceNobodyPlays) {
    Teams({Slot(0, 1), Slot(1, 1), Slot(TEAM_KIND_NEUTRAL, 0, 0, 1)});
    Team_At(2)->outOfPlay = 1;
    Team_At(0)->SetDefeated(90, 0);
    // Team 1 has won: nobody is left playing.
    EXPECT_EQ(GameLoopState, LOOP_OBSERVER);
    EXPECT_EQ(g_dropAll, 1);
}

TEST_F(TeamOutcome, AMissionWonOverTheNetworkEndsTheGameForEveryone) {
    Game(GAME_NETWORK, 0);
    Teams({Slot(0, 0, 0, 1), Slot(1), Slot(2)});
    Name_And_Connect();
    // Another player's victory is every other player's defeat.
    Team_NetMissionVictory(90, 2);
    EXPECT_EQ(Team_At(2)->won, 1);
    EXPECT_EQ(Team_At(0)->finished, 1);
    EXPECT_EQ(GameLoopState, LOOP_DEFEAT);
    EXPECT_EQ(g_drops, (std::vector<Drop>{{2, 501, 4}}));
    EXPECT_EQ(g_dropAll, 1);
    EXPECT_EQ(Tasks(), 0);
    // The local player's own victory waits its delay.
    GameLoopState = LOOP_NEW_GAME;
    Team_NetMissionVictory(45, 0);
    EXPECT_EQ(Team_At(0)->won, 1);
    EXPECT_EQ(g_dropAll, 2);
    ASSERT_EQ(Tasks(), 1);
    EXPECT_EQ(MajorScheduler->head->due, GameTick + 45);
    // An index that names no team changes nothing.
    Team_NetMissionVictory(90, 7);
    Team_NetMissionVictory(90, -1);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    EXPECT_EQ(Tasks(), 1);
}

TEST_F(TeamOutcome, TheLocalTeamLeavingThePlayRefreshesTheHumanTeamsUnits) {
    Teams({Slot(0, 0, 0, 1), Slot(1), Slot(2, 1)});
    Name_And_Connect();
    auto* own = new Watched(0);
    auto* human = new Watched(1);
    auto* computer = new Watched(2);
    Team_AnnounceOutOfPlay(1, 1);
    EXPECT_EQ(human->refreshes, 0);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"[P1] left"}));
    Team_AnnounceOutOfPlay(0, 0);
    EXPECT_EQ(own->refreshes, 1);
    EXPECT_EQ(human->refreshes, 1);
    EXPECT_EQ(computer->refreshes, 0);
    EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(TeamOutcome, TeamsStillPlayAreThoseNeitherFinishedNorWon) {
    Teams({Slot(0, 0, 0, 1), Slot(1, 1)});
    EXPECT_EQ(Teams_AnyStillPlaying(), 1);
    Team_At(0)->won = 1;
    EXPECT_EQ(Teams_AnyStillPlaying(), 1);
    Team_At(1)->finished = 1;
    // The neutral team never plays.
    EXPECT_EQ(Teams_AnyStillPlaying(), 0);
}

}  // namespace
