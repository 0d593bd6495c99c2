// The computer players' start when a battle is built: the distant-expansion
// budget drawn from the game's generator for 1 to 4 computer teams, the
// one-on-one flag, the first build orders, the mission triggers and the
// team-AI hook.
#include <algorithm>
#include <iterator>
#include <string>

#include "ai/buildorder/build_order.h"
#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/teamai/ai_values.h"
#include "ai/teamai/team_ai.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_random.h"
#include "tests/ai/team_fixture.h"
#include "tests/core/defs_fixture.h"

namespace team_test {
namespace {

// Kind k is bit k - 1 of the hook's kindMask: bits 1, 5, 14 and 18 make the 0x44022 checked below,
// so the two must change together.
constexpr i32 TEAM_AI_KINDS[] = {2, 6, 15, 19};

// Gives each test a fresh manager, an empty build order library and no hooks. A test registers its
// own teams, then calls AI_Init.
class TeamAIStart : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        GmAI_Manager = new GmAIManager();
        saved = Build_Order_Library;
        Build_Order_Library = {};
        TeamAI_Hooks = {};
        AI_Reset();
    }
    void TearDown() override {
        // Deleting null does nothing, so a test may already have freed the manager, provided it
        // also nulled the pointer.
        delete GmAI_Manager;
        GmAI_Manager = nullptr;
        Build_Order_Library = saved;
        TeamAI_Hooks = {};
        AI_Reset();
        TeamEnv::TearDown();
    }
    // Computers of tribes 0..2 in turn, then the humans.
    static void Computers_And_Humans(i32 computers, i32 humans) {
        for (i32 i = 0; i < computers + humans; ++i) {
            // Four computers get tribes 0, 1, 2, 0. The last argument differs for each slot:
            // computers count from 1, humans from 10 + i.
            const MakeTeamInfo s = i < computers ? Slot(i % 3, 1, i + 1) : Slot(0, 0, 10 + i);
            RegisterTeamSlot(&s);
        }
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
    }
    BuildOrderLibrary saved{};
};

// A seed whose draw after the build orders' (one per computer team) gives
// r mod 10; the draw that follows it in *next.
u32 Seed_For(i32 computers, i32 r, i32* next) {
    // Tries seeds from 1 until one fits. With 2 computers and r = 3, the third draw must end in 3
    // and the fourth goes to *next.
    for (u32 seed = 1;; ++seed) {
        Game_Srand(seed);
        for (i32 i = 0; i < computers; ++i) GameRandom();
        if (GameRandom() % 10 != r) continue;
        *next = GameRandom();
        return seed;
    }
}

struct BudgetRow {
    i32 computers;
    i32 budget[10];  // by r; -1: 1 + the next draw mod (computers - 2)
};
// With three computers a -1 comes to 1 whatever the draw, as next mod 1 is 0; with four it is 1 or
// 2.
const BudgetRow BUDGETS[] = {
    {1, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
    {2, {0, 0, 2, 2, 1, 1, 1, 1, 1, 1}},
    {3, {0, 0, 3, -1, -1, -1, -1, -1, -1, -1}},
    {4, {0, 0, 4, -1, -1, -1, -1, -1, -1, -1}},
};

class TeamAIBudget : public TeamAIStart, public ::testing::WithParamInterface<BudgetRow> {};

TEST_P(TeamAIBudget, TheBudgetFollowsTheDrawAfterTheBuildOrders) {
    const BudgetRow& row = GetParam();
    Computers_And_Humans(row.computers, 1);
    for (i32 r = 0; r < 10; ++r) {
        i32 next = 0;
        // The search has used up draws of its own, so the generator is seeded again with the seed
        // it found before AI_Init draws.
        Game_Srand(Seed_For(row.computers, r, &next));
        AI_Init();
        // Only rows of three or more computers may hold -1: with two the divisor would be 0.
        const i32 want = row.budget[r] >= 0 ? row.budget[r] : 1 + next % (row.computers - 2);
        EXPECT_EQ(AI_DistantExpansionBudget, want) << "r " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Computers, TeamAIBudget, ::testing::ValuesIn(BUDGETS),
                         [](const auto& info) {
                             return "Computers" + std::to_string(info.param.computers);
                         });

// Nothing is drawn either: a battle of humans keeps its generator's course.
TEST_F(TeamAIStart, NoComputerTeamLeavesTheBudgetAtZeroAndDrawsNothing) {
    Computers_And_Humans(0, 2);
    // A leftover value, so that the 0 below must have been written by AI_Init.
    AI_DistantExpansionBudget = 5;
    Game_Srand(11);
    AI_Init();
    EXPECT_EQ(AI_DistantExpansionBudget, 0);
    // If AI_Init drew nothing, this is still the first draw of seed 11, the same as after seeding
    // afresh.
    const i32 after = GameRandom();
    Game_Srand(11);
    EXPECT_EQ(after, GameRandom());
}

TEST_F(TeamAIStart, TwoComputerTeamsSpreadTheBudgetOneInFiveOneInFiveThreeInFive) {
    Computers_And_Humans(2, 0);
    i32 seen[3] = {};
    for (u32 seed = 1; seed <= 1000; ++seed) {
        Game_Srand(seed);
        AI_Init();
        // These bounds stop the test before a stray budget could index outside seen.
        ASSERT_GE(AI_DistantExpansionBudget, 0);
        ASSERT_LE(AI_DistantExpansionBudget, 2);
        ++seen[AI_DistantExpansionBudget];
    }
    // By the table's row for two computers, r of 0 or 1 gives 0, 2 or 3 gives 2, and the other six
    // give 1: of 1000 seeds about 200, 200 and 600.
    EXPECT_NEAR(seen[0], 200, 50);
    EXPECT_NEAR(seen[1], 600, 60);
    EXPECT_NEAR(seen[2], 200, 50);
}

struct OneOnOneRow {
    i32 computers, humans, flag;
};

TEST_F(TeamAIStart, OneOnOneOnlyForOneComputerAgainstOneHuman) {
    // The last two rows show that neither a lone computer nor two players without a computer is
    // enough.
    const OneOnOneRow rows[] = {{1, 1, 1}, {1, 2, 0}, {2, 1, 0}, {1, 0, 0}, {0, 2, 0}};
    for (const OneOnOneRow& row : rows) {
        // The framework has already run SetUp and will run TearDown at the end, so each row tears
        // down first to keep the calls paired.
        TearDown();
        SetUp();
        Computers_And_Humans(row.computers, row.humans);
        AI_Init();
        EXPECT_EQ(AI_IsOneOnOne(), row.flag) << row.computers << " against " << row.humans;
    }
}

TEST_F(TeamAIStart, EachComputerTeamAsksForItsFirstBuildOrderOnce) {
    Computers_And_Humans(2, 1);
    AI_Init();
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (!t) continue;
        EXPECT_EQ(t->buildOrderRequests, TeamAI_IsComputerTeam(t) ? 1 : 0) << "team " << i;
    }
}

TEST_F(TeamAIStart, TriggersAreRegisteredOnlyOnTheMapsOwnSettings) {
    // Static, so that the lambda can count in it without a capture.
    static i32 asked = 0;
    TeamAI_Hooks.triggersRegister = [] { return ++asked; };
    Computers_And_Humans(1, 1);
    for (i32 sub : {0, 1, 2}) {
        asked = 0;
        Game(GAME_SKIRMISH, sub);
        AI_Init();
        EXPECT_EQ(asked, sub == 1 ? 1 : 0) << "sub type " << sub;
    }
}

TEST_F(TeamAIStart, TheHookListensToItsFourKindsEveryFiveSeconds) {
    Computers_And_Humans(1, 1);
    AI_Init();
    for (i32 kind = 1; kind < GM_AI_LISTS; ++kind) {
        i32 mine = 0;
        for (GmAINode* n = GmAI_Manager->lists[kind]; n; n = n->next) {
            // Other hooks may share the list; only the team AI's own are counted, and a second one
            // of the same kind would fail the test.
            if (n->hook->run != TeamAI_OnEvent) continue;
            ++mine;
            EXPECT_EQ(n->hook->kindMask, 0x44022u);
            EXPECT_EQ(n->hook->period, 5);
            EXPECT_EQ(n->hook->firesLeft, -1);
            EXPECT_EQ(n->hook->condition, AlwaysTrue);
        }
        const bool listens = std::find(std::begin(TEAM_AI_KINDS), std::end(TEAM_AI_KINDS), kind) !=
                             std::end(TEAM_AI_KINDS);
        EXPECT_EQ(mine, listens ? 1 : 0) << "kind " << kind;
    }
}

TEST_F(TeamAIStart, WithoutAManagerTheHookIsRefusedFatally) {
    delete GmAI_Manager;
    GmAI_Manager = nullptr;
    defs_test::Expect_Fatal([] { TeamAI_Init(); }, 27363432, "Error at TeamAI");
}

struct SavedValues {
    i32 budget, flag, loads;
};

// A budget below 0 or a flag other than 0 and 1 fails the load and leaves
// the values as they were.
TEST_F(TeamAIStart, ALoadOfValuesNoBattleReachesFails) {
    const SavedValues rows[] = {{0, 0, 1}, {3, 1, 1}, {-1, 0, 0}, {1, 2, 0}, {1, -1, 0}};
    for (const SavedValues& row : rows) {
        // Two 32-bit values, lowest byte first: the budget in bytes 0 to 3, the flag in 4 to 7. A
        // budget of 3 is stored as 3, 0, 0, 0, and -1 as four bytes of 0xFF.
        std::string bytes(8, '\0');
        for (i32 k = 0; k < 4; ++k) {
            bytes[k] = static_cast<char>(row.budget >> (8 * k));
            bytes[4 + k] = static_cast<char>(row.flag >> (8 * k));
        }
        ASSERT_TRUE(SavWriter().block(TEAM_BLOCK, bytes).save(dir.file("AI.SAV")));
        // No row has a budget of 7, and the refused flags 2 and -1 differ from 0, so a refused
        // value that was stored anyway would show.
        AI_DistantExpansionBudget = 7;
        AI_OneOnOne = 0;
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load(dir.file("AI").c_str()), 1);
        ASSERT_EQ(s.GotoBlock(TEAM_BLOCK), 1);
        EXPECT_EQ(AI_SaveLoad(&s), row.loads) << row.budget << " " << row.flag;
        EXPECT_EQ(AI_DistantExpansionBudget, row.loads ? row.budget : 7);
        EXPECT_EQ(AI_OneOnOne, row.loads ? row.flag : 0);
    }
}

}  // namespace
}  // namespace team_test
