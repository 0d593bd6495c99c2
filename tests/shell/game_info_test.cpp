// The game information manager: registration and its limits, the lookups,
// the saved form and the checks a loaded one must pass, the ladder rating,
// the cheater vote, the status lines and the clock text.
#include "core/shell/game_info.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/shell/shell_support.h"
#include "tests/shell/standin_players.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/sav_writer.h"

using standin::TestMachine;
using standin::TestTeam;

namespace {

class GameInfo : public ::testing::Test {
  protected:
    void SetUp() override {
        shelltest::Start_Heap();
        Game_Info_Hooks = {};
        standin::Fill_Player_Hooks();
        standin::drawn.clear();
        CreateGameInfoManager();
        gim = GetGameInfoManager();
    }
    void TearDown() override {
        DeleteGameInfoManager();
        Game_Info_Hooks = {};
    }
    // Points at the global manager, which TearDown deletes. ClearGameInfoManager and
    // ResetGameInfoManager empty the same object instead of replacing it, so the tests go on using
    // this pointer after calling them.
    GameInfoManager* gim = nullptr;
};

TEST_F(GameInfo, RegistrationFillsSlotsInOrderAndCountsRemoteMachines) {
    auto* a = new TestTeam(0);
    auto* b = new TestTeam(1, 1, TEAM_KIND_NEUTRAL);
    auto* c = new TestTeam(2, 1, TEAM_KIND_NEUTRAL);
    gim->AddTeam(a);
    gim->AddTeam(b);
    gim->AddTeam(c);
    gim->AddMachine(new TestMachine(0, 1));
    gim->AddMachine(new TestMachine(1, 0));
    EXPECT_EQ(gim->teamCount, 3);
    EXPECT_EQ(gim->machineCount, 2);
    EXPECT_EQ(gim->remoteMachineCount, 1);
    EXPECT_EQ(gim->FindNeutralTeam(), c);  // the last one of kind 3
    EXPECT_EQ(gim->CountHumanTeams(), 1);
    // The remote machine stands for a neutral team: no opponent machine.
    gim->localMachine = gim->machines[0];
    EXPECT_EQ(gim->FindRemoteMachine(), nullptr);
    // Only the kind changes, so the lookup must read it at the time of the call and not remember
    // what it was at registration.
    b->kind = 1;
    EXPECT_EQ(gim->FindRemoteMachine(), gim->machines[1]);

    // Clearing empties the counts and slots, and the reset is what is checked to bring the game
    // type back to GAME_NONE. Tests that reuse the manager call both, in this order.
    EXPECT_EQ(ClearGameInfoManager(), 1);
    EXPECT_EQ(gim->teamCount, 0);
    EXPECT_EQ(gim->machineCount, 0);
    EXPECT_EQ(gim->teams[0], nullptr);
    EXPECT_EQ(ResetGameInfoManager(), 1);
    EXPECT_EQ(gim->gameType, GAME_NONE);
}

TEST(GameInfoFatal, NullEntriesAndATenthOneEndTheGame) {
    struct Case {
        const char* name;
        void (*body)();
        const char* text;
    } cases[] = {
        {"null team", [] { GetGameInfoManager()->AddTeam(nullptr); },
         "FATAL 10000: newTeam == NULL!!!"},
        {"tenth team",
         [] {
             // There are nine slots: teams 0 to 8 fit, and the pass with i = 9 raises the error.
             for (int i = 0; i < 10; ++i) GetGameInfoManager()->AddTeam(new TestTeam(i));
         },
         "FATAL 10001: Too Many Team!!!"},
        {"null machine", [] { GetGameInfoManager()->AddMachine(nullptr); },
         "FATAL 12000: newMachine == NULL!!!"},
        {"tenth machine",
         [] {
             for (int i = 0; i < 10; ++i) GetGameInfoManager()->AddMachine(new TestMachine(i));
         },
         "FATAL 12001: TOO MANY MACHINES!!!"},
        {"reset before creation", [] { DeleteGameInfoManager(), ResetGameInfoManager(); },
         "FATAL 113232: ResetGameInfoManager ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal error ends the process, so each case gets a child of its own, which sets up the
        // heap, the error hook and the manager for itself.
        ChildResult r = Run_In_Child([&] {
            shelltest::Start_Heap();
            System_Error_Msg_Hook = shelltest::Print_Fatal;
            CreateGameInfoManager();
            c.body();
            std::printf("survived\n");
        });
        // rfind with position 0 tests for a prefix, so the fatal text must be the first thing
        // printed. A body that returned quietly would leave "survived" there and fail.
        EXPECT_EQ(r.out.rfind(c.text, 0), 0u) << r.out;
    }
}

TEST(GameInfoClock, ThirtyTicksASecond) {
    // The values sit on both sides of each carry: 1799 ticks are 59 whole seconds with 29 ticks
    // dropped, and 1800 make the minute. An hour is 30 * 3600 = 108000 ticks.
    const struct {
        u32 tick;
        const char* text;
    } cases[] = {{0, "00:00:00"},      {29, "00:00:00"},
                 {30, "00:00:01"},     {1799, "00:00:59"},
                 {1800, "00:01:00"},   {107999, "00:59:59"},
                 {108000, "01:00:00"}, {108000 * 12 + 1800 * 34 + 30 * 56, "12:34:56"}};
    for (const auto& c : cases) {
        char text[16];
        Format_Game_Clock(text, sizeof text, c.tick);
        EXPECT_STREQ(text, c.text) << c.tick;
    }
}

// Status lines: the local team first, then all other non-neutral teams when
// the switch is on, else in a team game the mutual allies only.
TEST_F(GameInfo, StatusLinesOfAlliesOrOfAllTeams) {
    auto* me = new TestTeam(0);
    auto* ally = new TestTeam(1);
    auto* oneSided = new TestTeam(2);
    auto* neutral = new TestTeam(3, 1, TEAM_KIND_NEUTRAL);
    // Bit n stands for team n. Teams 0 and 1 name each other, so they are mutual allies. Team 0
    // names team 2, but 0b0100 does not name team 0 back; the neutral team 3 names team 0, which
    // has no bit 3 set.
    me->allies = 0b0111;
    ally->allies = 0b0011;
    oneSided->allies = 0b0100;  // allied with itself, not with me
    neutral->allies = 0b1001;
    for (Team* t : {(Team*)me, (Team*)ally, (Team*)oneSided, (Team*)neutral}) gim->AddTeam(t);
    gim->localTeam = me;

    // The sub type is not yet that of a team game, so even the mutual ally is left out.
    DrawTeamStatusAndClock(10, 20);
    EXPECT_EQ(standin::drawn, (std::vector<std::string>{"0@0"}));

    standin::drawn.clear();
    gim->subType = 2;
    DrawTeamStatusAndClock(10, 20);
    EXPECT_EQ(standin::drawn, (std::vector<std::string>{"0@0", "1@80"}));

    standin::drawn.clear();
    // With the switch on, team 2 appears although its alliance is one-sided. Team 3 still stays
    // out, because neutral teams are skipped here too. Each further line is drawn 80 on from the
    // one before.
    Game_Info_Hooks.showAllTeams = [] { return 1; };
    DrawTeamStatusAndClock(10, 20);
    EXPECT_EQ(standin::drawn, (std::vector<std::string>{"0@0", "1@80", "2@160"}));
}

// Machine k of the vote: mask and display-restored count.
struct Voter {
    u8 mask;
    i32 restores;
    i32 inactive;
};

TEST_F(GameInfo, SuspectVoteMostVotesThenFewerRestoresThenFirst) {
    // Machines with equal masks form a group, and the result has a bit for each voting machine
    // outside the winning group. In "majority", machines 0 and 1 share mask 0 and win 2 to 1, so
    // machine 2 gives 1 << 2 = 4. In the second row both groups have two votes; machines 2 and 3
    // win on fewer restores, which leaves bits 0 and 1, or 3. Machine 8 has no bit of its own in a
    // u8, hence 255.
    const struct {
        const char* name;
        std::vector<Voter> voters;
        i32 local;
        u8 result;
    } cases[] = {
        {"majority", {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 0, 4},
        {"equal votes, fewer restores win", {{0, 3, 0}, {0, 3, 0}, {4, 1, 0}, {4, 1, 0}}, 0, 3},
        {"equal votes and restores: first group", {{1, 2, 0}, {2, 2, 0}}, 0, 2},
        {"inactive machines do not vote", {{0, 0, 0}, {5, 0, 1}, {5, 0, 1}}, 0, 0},
        {"the local machine votes even when inactive", {{0, 0, 0}, {0, 0, 0}, {5, 0, 1}}, 2, 4},
        {"machine 8 has all bits",
         {{0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {1, 0, 0}},
         0,
         255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each row must empty the manager itself. Otherwise
        // the machines of earlier rows would vote as well and soon fill the nine slots.
        ClearGameInfoManager();
        ResetGameInfoManager();
        for (std::size_t i = 0; i < c.voters.size(); ++i) {
            auto* m = new TestMachine(static_cast<i32>(i), i == 0);
            m->mask = c.voters[i].mask;
            m->restores = c.voters[i].restores;
            m->inactive = c.voters[i].inactive;
            gim->AddMachine(m);
        }
        // Set after registration, when the slot is filled. The vote goes by this pointer and not
        // by the flag given to the machine: in the row with local 2, machine 0 carries the flag,
        // yet the inactive machine 2 votes.
        gim->localMachine = gim->machines[c.local];
        EXPECT_EQ(gim->TallySuspectVotes(), c.result);
    }
}

// Ladder: my team 0 (allied with itself), an ally 1, opponents 2 and 3;
// ratings by player id.
class Ladder : public GameInfo {
  protected:
    void SetUp() override {
        GameInfo::SetUp();
        // The ratings are static because the hooks below capture nothing and can reach only static
        // data. They therefore outlast a test and are emptied here; localRating is not, so each
        // test sets it before its first Run.
        ratings = {};
        // Returns 0 for an unknown id and leaves *r untouched. The tests make a player unrated by
        // leaving the id out of the map.
        Game_Info_Hooks.getPlayerRating = [](const char* id, i32* r) -> i32 {
            auto it = ratings.find(id);
            if (it == ratings.end()) return 0;
            *r = it->second;
            return 1;
        };
        Game_Info_Hooks.getLocalPlayerRating = [] { return localRating; };
        Game_Info_Hooks.lobbySessionValue = [] { return 77; };
        const char* ids[] = {"me", "ally", "opp1", "opp2"};
        for (i32 i = 0; i < 4; ++i) {
            auto* t = new TestTeam(i);
            t->allies = i < 2 ? 0b0011 : 0b1100;
            gim->AddTeam(t);
            gim->AddMachine(new TestMachine(i, i == 0, ids[i]));
        }
    }
    // Result 1 is a win and 2 a loss. The new rating is set to -1 first, so that a value left over
    // from an earlier run cannot satisfy a check.
    i32 Run(i32 result, LadderDetails* d = nullptr) {
        LadderDetails local{};
        newRating = -1;
        return Calc_Ladder_Rating(0, result, &newRating, d ? d : &local);
    }
    static inline std::map<std::string, i32> ratings;
    static inline i32 localRating = 0;
    i32 newRating = -1;
};

TEST_F(Ladder, KFactorByOwnRatingAgainstEqualAverages) {
    // With equal averages the expected score is 0.5. A win then brings 16, 12 or 8 points, and a
    // loss costs half as much. The rows sit on both sides of the steps at 2100 and 2400.
    const struct {
        i32 rating;
        i32 win;
        i32 loss;
    } cases[] = {{2099, 2099 + 16, 2099 - 8},
                 {2100, 2100 + 12, 2100 - 6},
                 {2399, 2399 + 12, 2399 - 6},
                 {2400, 2400 + 8, 2400 - 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        localRating = c.rating;
        // The entry for "me" differs from localRating on purpose: the own average is (1500 + 1700)
        // / 2 = 1600 from this map, whereas the size of the step follows localRating. Using 2099
        // in the average would give 1899.
        ratings = {{"me", 1500}, {"ally", 1700}, {"opp1", 1000}, {"opp2", 2200}};
        LadderDetails d{};
        ASSERT_EQ(Run(1, &d), 1);
        EXPECT_EQ(newRating, c.win);
        EXPECT_EQ(d.ownAverage, 1600);
        EXPECT_EQ(d.opponentAverage, 1600);
        EXPECT_EQ(d.rating, c.rating);
        EXPECT_EQ(d.sessionValue, 77);
        EXPECT_FLOAT_EQ(d.expected, 0.5f);
        ASSERT_EQ(Run(2), 1);
        EXPECT_EQ(newRating, c.loss);
    }
}

TEST_F(Ladder, SmallStepsStillMoveAndRatingsStayNonNegative) {
    // Far stronger side: a win's delta truncates to 0 and still counts 1.
    ratings = {{"me", 3000}, {"ally", 3000}, {"opp1", 100}, {"opp2", 100}};
    localRating = 1000;
    ASSERT_EQ(Run(1), 1);
    EXPECT_EQ(newRating, 1001);
    // Far weaker side losing: delta truncates to 0, minus 1.
    ratings = {{"me", 100}, {"ally", 100}, {"opp1", 3000}, {"opp2", 3000}};
    ASSERT_EQ(Run(2), 1);
    EXPECT_EQ(newRating, 999);
    // A loss takes at least 1 point, which would make this -1; the result is held at 0.
    localRating = 0;
    ASSERT_EQ(Run(2), 1);
    EXPECT_EQ(newRating, 0);
}

TEST_F(Ladder, UnusableResultsAndOpponentsWithoutRatings) {
    localRating = 1500;
    ratings = {{"me", 1500}, {"opp1", 1500}};
    // opp1 is rated and present here, so these zeros come from the result codes alone.
    EXPECT_EQ(Run(0), 0);
    EXPECT_EQ(Run(3), 0);
    // opp1 left in the first three minutes: it does not count; opp2 is unknown.
    static_cast<TestMachine*>(gim->machines[2])->lastFrame = 5399;
    EXPECT_EQ(Run(1), 0);
    // At 30 ticks a second, three minutes are 5400 ticks, and leaving exactly then already counts.
    // A last frame of 0, which a new TestMachine has, does not mean an early departure: the
    // opponents in the tests above count with it. The ally has no rating here, and that does not
    // stop the calculation.
    static_cast<TestMachine*>(gim->machines[2])->lastFrame = 5400;
    EXPECT_EQ(Run(1), 1);
    // Computer and neutral opponents never count.
    static_cast<TestTeam*>(gim->teams[2])->computer = 1;
    EXPECT_EQ(Run(1), 0);
}

// The saved form, loaded back into a fresh manager.
class GameInfoSave : public GameInfo {
  protected:
    void Fill() {
        gim->gameType = GAME_NETWORK;
        gim->subType = 2;
        auto* t0 = new TestTeam(0);
        auto* t1 = new TestTeam(1, 1, TEAM_KIND_NEUTRAL);
        t0->allies = 5;
        gim->AddTeam(t0);
        gim->AddTeam(t1);
        gim->AddMachine(new TestMachine(0, 1));
        gim->AddMachine(new TestMachine(1, 0));
        static_cast<TestMachine*>(gim->machines[1])->lastFrame = 1234;
        gim->localTeam = t1;
        gim->localMachine = gim->machines[0];
    }
    // Returns -1 if the file or block cannot be opened, so that such a failure is not mistaken for
    // the loader's own 0 on rejected data.
    i32 Load(const std::string& bytes) {
        dir.write("GIM.SAV", SavWriter().block(4000, bytes).str());
        SaveLoadManager s;
        if (s.Open4Load("GIM") != 1 || s.GotoBlock(4000) != 1) return -1;
        return SLGameInfoManager(&s);
    }
    TempDir dir{true};
};

// The saved layout of Fill (): the fields, the machine and team slots, the locals.
ByteWriter Filled_Layout(i32 teamCount = 2, i32 localTeamFlag = 1, i32 localTeam = 1) {
    // The parameters let a test damage one field and keep the rest well formed. Each of the nine
    // machine slots and nine team slots starts with a flag, and an empty slot is that flag alone.
    // The last fields are a flag and slot number for the local team, then the same for the local
    // machine.
    ByteWriter w;
    w.i32(2).i32(2).i32(teamCount).i32(2).u8(0).i32(1);
    w.i32(1).i32(0).i32(1).u32(0).u8(0);
    w.i32(1).i32(1).i32(0).u32(1234).u8(0);
    for (int i = 2; i < 9; ++i) w.i32(0);
    w.i32(1).i32(0).i32(1).i32(0).u32(5);
    w.i32(1).i32(1).i32(3).i32(1).u32(0);
    for (int i = 2; i < 9; ++i) w.i32(0);
    w.i32(localTeamFlag);
    // A flag of 7 still gets its slot number, so the bytes after it stay in place and only the
    // flag itself is wrong.
    if (localTeamFlag) w.i32(localTeam);
    w.i32(1).i32(0);
    return w;
}

TEST_F(GameInfoSave, RoundTripByteForByte) {
    Fill();
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("GIM"), 1);
        ASSERT_EQ(s.BeginBlock(4000), 1);
        ASSERT_EQ(SLGameInfoManager(&s), 1);
        ASSERT_EQ(s.EndBlock(), 1);
    }
    // Compares with bytes built independently of the manager's own save code, so a mistake made
    // alike in saving and loading would still show. The inner scope has ended the save manager
    // before the file is read.
    EXPECT_EQ(dir.read("GIM.SAV"), SavWriter().block(4000, Filled_Layout().str()).str());

    ClearGameInfoManager();
    ResetGameInfoManager();
    ASSERT_EQ(Load(Filled_Layout().str()), 1);
    EXPECT_EQ(gim->gameType, GAME_NETWORK);
    EXPECT_EQ(gim->subType, 2);
    EXPECT_EQ(gim->teamCount, 2);
    EXPECT_EQ(gim->remoteMachineCount, 1);
    ASSERT_NE(gim->localTeam, nullptr);
    // Compares pointers: the loaded local team must be the very object in slot 1, not a second
    // team with the same values.
    EXPECT_EQ(gim->localTeam, gim->teams[1]);
    EXPECT_EQ(gim->localTeam->Kind(), TEAM_KIND_NEUTRAL);
    EXPECT_EQ(gim->localMachine, gim->machines[0]);
    EXPECT_EQ(gim->machines[1]->LastFrame(), 1234u);
    // Fill gave team 0 the mask 5, which is bits 0 and 2, so the alliance with team 2 must survive
    // loading.
    EXPECT_EQ(gim->teams[0]->IsAllied(2), 1);
}

TEST_F(GameInfoSave, DamagedFilesFailAndKeepNothing) {
    ByteWriter tooMany;
    tooMany.i32(2).i32(0).i32(10).i32(0).u8(0).i32(0);
    // Filled_Layout(3) claims three teams where two flags are set. Slot 5 lies within 0..8 but
    // holds no team. The cut at 60 bytes falls in the flag of machine slot 3, after both machines
    // have been stored in full, so a loader that keeps partial work would leave a machine count
    // behind.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ten teams", tooMany.str()},
        {"count disagrees with the flags", Filled_Layout(3).str()},
        {"local team outside 0..8", Filled_Layout(2, 1, 9).str()},
        {"local team names an empty slot", Filled_Layout(2, 1, 5).str()},
        {"local flag neither 0 nor 1", Filled_Layout(2, 7).str()},
        {"cut short", Filled_Layout().str().substr(0, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), 0);
        // The manager is not reset between the cases, so each failed load must itself leave it
        // empty.
        EXPECT_EQ(gim->teamCount, 0);
        EXPECT_EQ(gim->machineCount, 0);
        EXPECT_EQ(gim->localTeam, nullptr);
        for (Team* t : gim->teams) EXPECT_EQ(t, nullptr);
    }
    // Without the team code nothing can be created: a save with teams fails.
    Game_Info_Hooks.createTeamForLoad = nullptr;
    // These are the same bytes that load in the round-trip test, so only the absent hook can make
    // them fail.
    EXPECT_EQ(Load(Filled_Layout().str()), 0);
}

}  // namespace
