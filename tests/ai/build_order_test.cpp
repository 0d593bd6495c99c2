// A computer team's build order: what the team asks the AI library (through
// a recording stand-in), what it keeps of the answer, the fatal report of an
// order too long, and the one pending attack wave.
#include "ai/buildorder/build_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/shell/game_random.h"
#include "tests/ai/team_fixture.h"
#include "tests/core/defs_fixture.h"
#include "tests/support/fuzz_seed.h"

using namespace team_test;

namespace {

// Runs RequestBuildOrder on teams of the fixture against a library that can be controlled. SetUp
// points the three library entries at Record_Call, one instance per tribe; each call is logged in
// the global Stand_In and answered from it, and the tests then compare the log with the team's
// fields. Stand_In, the library table and the hooks are shared state, so they are renewed before a
// test and put back after it. The last two tests install the linked library instead, to check real
// orders and saved progress.
struct LibraryCall {
    i32 tribe, orderId, state, random, oneOnOne;
};

// What the stand-in library was asked and what it answers.
struct StandInLibrary {
    std::vector<LibraryCall> calls;
    GmAIBuildOrder answer = {0, nullptr};
    bool answerNull = false;
    // Room for 60 steps, above the 50 a team accepts, so that an order that is too long can be
    // built without overrunning the buffer.
    u8 bytes[60 * BUILD_ORDER_STEP_SIZE] = {};
};
// Global because the library entries are plain function pointers and carry no context of their
// own.
StandInLibrary Stand_In;

// The call does not pass the tribe, so each tribe gets its own instance that logs the number it
// was made with.
template <i32 Tribe>
const GmAIBuildOrder* Record_Call(i32 orderId, i32* state, i32 random, i32 oneOnOne) {
    // Logged before the state is raised by 10, so the record holds what the team passed in, and
    // the raise shows whether the team's own state was written.
    Stand_In.calls.push_back({Tribe, orderId, *state, random, oneOnOne});
    *state += 10;
    return Stand_In.answerNull ? nullptr : &Stand_In.answer;
}

class BuildOrders : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Stand_In = StandInLibrary{};
        Build_Order_Library = {{Record_Call<0>, Record_Call<1>, Record_Call<2>}};
        Build_Order_Hooks = {};
    }
    void TearDown() override {
        Build_Order_Library = BuildOrderLibrary_Linked();
        Build_Order_Hooks = {};
        TeamEnv::TearDown();
    }
    // An answer of n steps, each with its own bytes.
    static void Answer(i32 n) {
        // Code and value both change with the step, so a step that is lost, moved or cut short
        // shows up in a comparison. n may be at most 60.
        for (i32 i = 0; i < n; ++i)
            BuildOrderStep_Write(Stand_In.bytes + i * BUILD_ORDER_STEP_SIZE,
                                 {static_cast<u32>(1000 + i), static_cast<i16>(i + 1), 0x10});
        Stand_In.answer = {n, Stand_In.bytes};
    }
    // A team with an old order of three steps, half worked through.
    static void Old_Order(TeamRecord* t) {
        // Every index and counter is left above zero, so that a reset to 0 can be told from a
        // field nobody touched.
        for (i32 i = 0; i < 3; ++i)
            BuildOrderStep_Write(t->steps[i], {static_cast<u32>(1500 + i), 7, 0});
        t->stepCount = t->stepTotal = 3;
        t->stepIndex = 2;
        t->mfgCount = 5;
        t->mfgIndex = 4;
        t->expansionIndex = 3;
    }
};

// The campaign ids fit 301 + 5 * campaign + mission: 301 + 15 + 2 = 318, 301 + 25 + 4 = 330, and
// 301 for 0, 0. Other game types ask for 0 even when the hook reports a campaign.
TEST_F(BuildOrders, TheOrderIdComesFromTheGamePlayedNotTheCaller) {
    Teams({Slot(0, 0), Slot(1, 1)});
    struct Case {
        i32 gameType;
        void (*played)(i32*, i32*);
        i32 orderId;
    };
    const Case cases[] = {
        {GAME_CAMPAIGN, [](i32* c, i32* m) { *c = 3, *m = 2; }, 318},
        {GAME_CAMPAIGN, [](i32* c, i32* m) { *c = 5, *m = 4; }, 330},
        {GAME_CAMPAIGN, nullptr, 301},  // no campaign chosen: 0, 0
        {GAME_SKIRMISH, [](i32* c, i32* m) { *c = 3, *m = 2; }, 0},
        {GAME_NETWORK, nullptr, 0},
    };
    for (const Case& c : cases) {
        Game(c.gameType, 0);
        Build_Order_Hooks.campaignPlayed = c.played;
        // The id passed in must make no difference, not even one that is a valid campaign order.
        for (i32 requested : {0, 318, -4}) {
            Stand_In.calls.clear();
            Team_At(1)->RequestBuildOrder(requested);
            ASSERT_EQ(Stand_In.calls.size(), 1u);
            EXPECT_EQ(Stand_In.calls[0].orderId, c.orderId) << c.gameType << " " << requested;
        }
    }
}

// Both sides must be exactly one: a second computer, a second human or no human at all gives 0.
// The last slot in each row is a computer, and that is the team that asks.
TEST_F(BuildOrders, OneOnOneIsOneComputerAgainstOneHuman) {
    struct Case {
        std::vector<MakeTeamInfo> slots;
        i32 oneOnOne;
    };
    const Case cases[] = {
        {{Slot(0, 0), Slot(1, 1)}, 1},
        {{Slot(0, 0), Slot(1, 1), Slot(2, 1)}, 0},
        {{Slot(0, 0), Slot(0, 0), Slot(1, 1)}, 0},
        {{Slot(1, 1), Slot(2, 1)}, 0},
    };
    for (const Case& c : cases) {
        // Teams are made once per setup, so each row starts over; this also empties the call log,
        // which the count of one relies on.
        TearDown();
        SetUp();
        for (const MakeTeamInfo& s : c.slots) RegisterTeamSlot(&s);
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        TeamRecord* computer = Team_At(static_cast<i32>(c.slots.size()) - 1);
        computer->RequestBuildOrder(0);
        ASSERT_EQ(Stand_In.calls.size(), 1u);
        EXPECT_EQ(Stand_In.calls[0].oneOnOne, c.oneOnOne) << c.slots.size();
    }
}

TEST_F(BuildOrders, EachTribeAsksItsFunctionAndTakesTheStepsWhole) {
    Teams({Slot(0, 1), Slot(1, 1), Slot(2, 1)});
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        SCOPED_TRACE(tribe);
        TeamRecord* t = Team_At(tribe);
        Old_Order(t);
        t->aiLibraryState = 40 + tribe;
        t->buildOrderRequests = 6;
        // Tribe 2 gets an order of 50 steps, the longest accepted; one more is fatal.
        Answer(tribe == 2 ? 50 : 4);
        Stand_In.calls.clear();
        // The first draw shows which number the team should get; seeding again with the same value
        // makes the request draw that very number.
        Game_Srand(77);
        const i32 random = GameRandom();
        Game_Srand(77);

        EXPECT_EQ(t->RequestBuildOrder(0), 1);
        ASSERT_EQ(Stand_In.calls.size(), 1u);
        EXPECT_EQ(Stand_In.calls[0].tribe, tribe);
        EXPECT_EQ(Stand_In.calls[0].state, 40 + tribe);
        EXPECT_EQ(Stand_In.calls[0].random, random);
        // The library's state is the team's, written through.
        EXPECT_EQ(t->aiLibraryState, 50 + tribe);
        EXPECT_EQ(t->stepCount, Stand_In.answer.count);
        EXPECT_EQ(t->stepTotal, Stand_In.answer.count);
        // The steps are taken over byte for byte, which works only while a step in the team is as
        // large as one in the library.
        EXPECT_EQ(std::memcmp(t->steps, Stand_In.bytes, Stand_In.answer.count * TEAM_STEP_SIZE), 0);
        for (i32 v : {t->stepIndex, t->mfgCount, t->mfgIndex, t->expansionIndex}) EXPECT_EQ(v, 0);
        EXPECT_EQ(t->buildOrderRequests, 7);
    }
}

// Tribe 3 has no entry in the library, so nothing is asked and the old steps stay. The request is
// still counted and the position in the order goes back to 0.
TEST_F(BuildOrders, TheNeutralTeamOnlyCountsButDrawsItsRandom) {
    Teams({Slot(0, 1)});
    TeamRecord* neutral = Team_At(1);
    ASSERT_EQ(neutral->tribe, 3);
    Old_Order(neutral);
    u8 before[TEAM_STEPS][TEAM_STEP_SIZE];
    std::memcpy(before, neutral->steps, sizeof before);
    // Finds the generator's state after exactly one draw, then rewinds, so that the request can be
    // held to that same single draw.
    Game_Srand(5);
    GameRandom();
    const u32 afterOneDraw = Game_Rand_State();
    Game_Srand(5);

    neutral->RequestBuildOrder(0);
    EXPECT_TRUE(Stand_In.calls.empty());
    EXPECT_EQ(neutral->buildOrderRequests, 1);
    EXPECT_EQ(std::memcmp(before, neutral->steps, sizeof before), 0);
    EXPECT_EQ(neutral->stepCount, 3);
    EXPECT_EQ(neutral->stepIndex, 0);
    // Every machine draws alike whatever the team's tribe.
    EXPECT_EQ(Game_Rand_State(), afterOneDraw);
}

// stepCount and the steps keep the old order, while stepTotal, the number to work through, drops
// to 0. The two are equal after an accepted answer and differ only here.
TEST_F(BuildOrders, AMissingOrNegativeAnswerKeepsTheStepsAndCounts) {
    Teams({Slot(2, 1)});
    TeamRecord* t = Team_At(0);
    struct Case {
        const char* name;
        bool null;
        GmAIBuildOrder answer;
    };
    // The null row still carries a count of 3, which must have no effect as the answer itself is
    // missing. In the last row the answer exists but its two steps do not.
    const Case cases[] = {{"null", true, {3, nullptr}},
                          {"negative", false, {-1, Stand_In.bytes}},
                          {"most negative", false, {-2147483647 - 1, Stand_In.bytes}},
                          {"no steps", false, {2, nullptr}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Old_Order(t);
        const i32 requests = t->buildOrderRequests;
        Stand_In.answerNull = c.null;
        Stand_In.answer = c.answer;
        EXPECT_EQ(t->RequestBuildOrder(0), 1);
        EXPECT_EQ(t->stepCount, 3);
        // The third old step, 1500 + 2, is still in place.
        EXPECT_EQ(BuildOrderStep_Read(t->steps[2]).code, 1502u);
        // Nothing to work: the planner asks again at its next call.
        EXPECT_EQ(t->stepTotal, 0);
        EXPECT_EQ(t->stepIndex, 0);
        EXPECT_EQ(t->buildOrderRequests, requests + 1);
    }
    // An empty order empties the team's.
    Stand_In.answerNull = false;
    // No steps with a count of 0 is a valid order, unlike the count of 2 without steps above, so
    // here the old count is replaced.
    Stand_In.answer = {0, nullptr};
    t->RequestBuildOrder(0);
    EXPECT_EQ(t->stepCount, 0);
}

// One step over the limit of 50; each tribe reports its own code, so the code alone tells whose
// order was too long.
TEST_F(BuildOrders, AnOrderOfMoreThanFiftyStepsIsFatalWithTheTribesCode) {
    const i32 codes[3] = {12963923, 8963923, 8963123};
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        defs_test::Expect_Fatal(
            [tribe] {
                Teams({Slot(tribe, 1)});
                Answer(51);
                Team_At(0)->RequestBuildOrder(0);
            },
            codes[tribe]);
    }
}

// Setting a wave returns 1 if it was taken and 0 if an earlier one stays. A refused wave changes
// neither tick nor flags: after 600 is refused, 500 and 0x20 are still there.
TEST_F(BuildOrders, TheEarliestPendingWaveWins) {
    Teams({Slot(0, 1)});
    TeamRecord* t = Team_At(0);
    i32 tick = 0, flags = 0;
    EXPECT_EQ(t->GetPendingWaitData(&tick, &flags), 0);

    EXPECT_EQ(t->SetPendingWaitData(500, 0x20), 1);
    EXPECT_EQ(t->SetPendingWaitData(600, 0), 0);
    ASSERT_EQ(t->GetPendingWaitData(&tick, &flags), 1);
    EXPECT_EQ(tick, 500);
    EXPECT_EQ(flags, 0x20);
    // Ticks compare unsigned: a negative one is the latest of all.
    EXPECT_EQ(t->SetPendingWaitData(-5, 0), 0);
    // An equal tick is taken too, so of two waves for the same tick the later call decides the
    // flags.
    EXPECT_EQ(t->SetPendingWaitData(500, 1), 1);
    EXPECT_EQ(t->SetPendingWaitData(400, 2), 1);
    ASSERT_EQ(t->GetPendingWaitData(&tick, &flags), 1);
    EXPECT_EQ(tick, 400);
    EXPECT_EQ(flags, 2);

    EXPECT_EQ(t->ClearPendingWaitData(), 1);
    EXPECT_EQ(t->GetPendingWaitData(&tick, &flags), 0);
    // 900 would have lost to the 400 set before; it is taken because clearing leaves nothing to
    // compare with.
    EXPECT_EQ(t->SetPendingWaitData(900, 3), 1);
    ASSERT_EQ(t->GetPendingWaitData(&tick, &flags), 1);
    EXPECT_EQ(tick, 900);
}

// The linked library, asked the way a team asks it.
TEST_F(BuildOrders, TheLinkedLibraryOpensWithTheTribesWorkerAndFirstProducer) {
    Build_Order_Library = BuildOrderLibrary_Linked();
    // The human takes the first slot, so the computer team of each tribe stands at tribe + 1.
    Teams({Slot(0, 0), Slot(0, 1), Slot(1, 1), Slot(2, 1)});
    const i32 kinds[3][2] = {{1124, 1542}, {1026, 1518}, {1080, 1516}};
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        TeamRecord* t = Team_At(tribe + 1);
        t->RequestBuildOrder(0);
        ASSERT_GT(t->stepCount, 0);
        std::vector<u32> codes;
        for (i32 i = 0; i < t->stepCount; ++i)
            codes.push_back(BuildOrderStep_Read(t->steps[i]).code);
        // The two kinds need only occur somewhere in the order; their position is not checked.
        for (i32 kind : kinds[tribe]) {
            EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<u32>(kind)), codes.end())
                << tribe << " " << kind;
        }
        // The linked library raises the state by one per order, and the state is how it knows
        // which order comes next.
        EXPECT_EQ(t->aiLibraryState, 1);
        t->RequestBuildOrder(0);
        EXPECT_EQ(t->aiLibraryState, 2);
        EXPECT_EQ(t->stepTotal, t->stepCount);
    }
}

// Everything the library knows of a team is in the team's saved state: a
// loaded team goes on with the order the saved one would have had.
TEST_F(BuildOrders, TheLibrarysProgressTravelsWithTheSavedTeam) {
    Build_Order_Library = BuildOrderLibrary_Linked();
    Teams({Slot(0, 0), Slot(2, 1)});
    TeamRecord* t = Team_At(1);
    Game_Srand(9);
    t->RequestBuildOrder(0);
    t->RequestBuildOrder(0);
    const std::string block = Save_Team(t);
    ASSERT_TRUE(test_support::Keep_Fuzz_Seed("teamsave", "build_order", block));
    TeamRecord* loaded = TeamRecord::Team_Default();
    ASSERT_EQ(Load_Team(loaded, block), 1);
    // Saving the loaded team gives the same bytes, so nothing that is saved gets lost or changed
    // on loading.
    EXPECT_EQ(Save_Team(loaded), block);

    // Taken before the saved team asks again and restored for the loaded one, so both draw the
    // same number and a difference can only come from the team's state.
    const u32 random = Game_Rand_State();
    t->RequestBuildOrder(0);
    Game_Srand(random);
    loaded->RequestBuildOrder(0);
    // Two orders before saving and one after loading: the count went on from 2 and did not start
    // again.
    EXPECT_EQ(loaded->aiLibraryState, 3);
    EXPECT_EQ(Save_Team(loaded), Save_Team(t));
    delete loaded;
}

}  // namespace
