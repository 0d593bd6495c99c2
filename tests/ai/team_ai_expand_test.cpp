// Expansions of a computer team on the demo battle with real units: which
// resource field it picks, what it pays and when the cost comes back.
#include <array>
#include <cstdlib>

#include "ai/buildai/build_ai.h"
#include "ai/teamai/team_ai_expansion.h"
#include "ai/teamai/team_ai_waves.h"
#include "ai/tribe/team_tribe.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "tests/ai/team_ai_waves_fixture.h"

using namespace waves_test;

namespace {

// Two free fields east of the camps, the first nearer to team 0's base.
constexpr i32 NEAR_FIELD[2] = {1450, 950};
constexpr i32 FAR_FIELD[2] = {1400, 1480};
constexpr i32 BUILDER = 1051;

class Expansions : public WaveBattle {
  protected:
    void SetUp() override {
        WaveBattle::SetUp();
        for (const i32* f : {NEAR_FIELD, FAR_FIELD}) {
            Deposit(f[0], f[1]);
            Deposit(f[0] + 60, f[1] + 40);
        }
    }

  public:
    static void Deposit(i32 x, i32 y) {
        const MapPos at{Pack_XY(x, y), static_cast<i16>(CurrentMap->GetGroundHeight(x, y))};
        ASSERT_NE(Map_CreateUnit(DEMO_KI_SITE, at, Neutral_Index(), 0, 0), nullptr);
    }
    // Where the expansion search sends team 0; (0, 0) when nowhere.
    static std::pair<i32, i32> Site() {
        i16 s[3] = {};
        if (!AI_FindExpansionSite(Team_At(0), s)) return {0, 0};
        return {s[0], s[1]};
    }
    static bool Near(std::pair<i32, i32> site, const i32* field) {
        return std::abs(site.first - field[0]) < 100 && std::abs(site.second - field[1]) < 100;
    }
};

// Who stands near which field, and where team 0 expands.
struct OccupationCase {
    const char* name;
    i32 teamNearTheNearField;  // -1: nobody
    i32 teamNearTheFarField;
    i32 expected;  // 0 none, 1 the near field, 2 the far one
};

const OccupationCase OCCUPATION_CASES[] = {
    {"BothFreeTheNearerWins", -1, -1, 1}, {"TheTeamsOwnUnitsOccupy", 0, -1, 2},
    {"AnEnemysUnitsOccupy", 1, -1, 2},    {"AThirdTeamsUnitsOccupy", 2, -1, 2},
    {"NeutralUnitsDoNot", 3, -1, 1},      {"BothTakenNoSite", 0, 1, 0},
};

class FieldOccupation : public Expansions, public ::testing::WithParamInterface<OccupationCase> {};

TEST_P(FieldOccupation, TheNearestFreeFieldIsChosen) {
    const OccupationCase& c = GetParam();
    // The demo's own fields lie by the camps: always taken.
    // Each unit stands within 500 px of its field's centre and farther from
    // the other field.
    const auto occupy = [](i32 teamIndex, i32 x, i32 y) {
        if (teamIndex < 0) return;
        const i32 index = teamIndex == 3 ? Neutral_Index() : teamIndex;
        ASSERT_NE(Put(Fighter_Of(teamIndex), x, y, index), nullptr);
    };
    occupy(c.teamNearTheNearField, NEAR_FIELD[0], NEAR_FIELD[1] - 330);
    occupy(c.teamNearTheFarField, FAR_FIELD[0] - 50, FAR_FIELD[1] + 40);
    const auto site = Site();
    switch (c.expected) {
        case 0:
            EXPECT_EQ(site, std::make_pair(0, 0));
            break;
        case 1:
            EXPECT_TRUE(Near(site, NEAR_FIELD)) << site.first << "," << site.second;
            break;
        default:
            EXPECT_TRUE(Near(site, FAR_FIELD)) << site.first << "," << site.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldOccupation, ::testing::ValuesIn(OCCUPATION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a one-base computer team expands, with the demo's centre list to
// weigh its shortfall (the list's own, small beside the margin): from its
// third build order as before it, a team short of ki or ore goes to a free
// field, and one whose bases are crowded expands next to them.
struct WantCase {
    const char* name;
    i32 requests;
    i32 bases;
    u8 shortage;
    bool fieldFree;
    u8 want;
};

const WantCase WANT_CASES[] = {
    {"FirstOrdersCrowded", 2, 1, SHORT_BASES_CROWDED, true, BUILD_AI_EXPAND_NEAR},
    {"FirstOrdersShort", 2, 1, SHORT_OF_KI, true, BUILD_AI_EXPAND_FAR},
    {"FirstOrders", 2, 1, 0, true, 0},
    {"TwoBasesShort", 5, 2, SHORT_OF_ORE, true, BUILD_AI_EXPAND_FAR},
    {"ThirdOrderCrowded", 3, 1, SHORT_BASES_CROWDED, true, BUILD_AI_EXPAND_NEAR},
    {"ThirdOrderCrowdedNowhereToGo", 3, 1, SHORT_BASES_CROWDED, false, BUILD_AI_EXPAND_NEAR},
    {"ThirdOrderShortOfKi", 3, 1, SHORT_OF_KI, true, BUILD_AI_EXPAND_FAR},
    {"ThirdOrderShortOfOre", 3, 1, SHORT_OF_ORE, true, BUILD_AI_EXPAND_FAR},
    {"ThirdOrderShortNowhereToGo", 3, 1, SHORT_OF_ORE, false, 0},
    {"ThirdOrderShortAndCrowdedNowhereToGo", 3, 1, SHORT_OF_KI | SHORT_BASES_CROWDED, false,
     BUILD_AI_EXPAND_NEAR},
    {"ThirdOrder", 3, 1, 0, true, 0},
};

class WantExpansion : public Expansions, public ::testing::WithParamInterface<WantCase> {};

TEST_P(WantExpansion, FromTheThirdOrderTheShortageAndCrowdingRulesStillDecide) {
    const WantCase& c = GetParam();
    AI_DistantExpansionBudget = 1;
    // Team 1's units by both fields take them.
    if (!c.fieldFree)
        for (const i32* f : {NEAR_FIELD, FAR_FIELD})
            ASSERT_NE(Put(Fighter_Of(1), f[0], f[1] - 330, 1), nullptr);
    team->buildOrderRequests = c.requests;
    team->baseCount = c.bases;
    team->shortageFlags = c.shortage;
    team->expansionFlags = 0;
    EXPECT_EQ(BuildAI_WantExpansion(team), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, WantExpansion, ::testing::ValuesIn(WANT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The expansion group's cost: taken at the order, held by the group, given
// back by its type-14 record just before the make, or by an early release.
class ExpansionCost : public Expansions {
  protected:
    void SetUp() override {
        Expansions::SetUp();
        building = TeamTribe_BaseType(team->tribe);
        const ObjectDef* d = Find_Definition(building);
        ASSERT_NE(d, nullptr);
        cost[0] = d->GetKiCost();
        cost[1] = d->GetOreCost();
        cost[2] = d->GetFoodCost();
        ASSERT_GT(cost[0] + cost[1] + cost[2], 0);
        builder = Put(BUILDER, 150, 720, 0);
        ASSERT_NE(builder, nullptr);
    }
    void Give(i32 extra) {
        team->SetKi(cost[0] + extra);
        team->SetOre(cost[1] + extra);
        team->SetFood(cost[2] + extra);
    }
    std::array<i32, 3> Purse() const { return {team->GetKi(), team->GetOre(), team->GetFood()}; }
    CmdGroup* The_Group() {
        const std::vector<CmdGroup*> g = Cmd_Groups(team);
        return g.size() == 1 ? g.front() : nullptr;
    }

    i32 building = 0;
    i32 cost[3] = {};
    Unit* builder = nullptr;
};

TEST_F(ExpansionCost, ATeamThatCannotPayOrHasNoBuilderSendsNobody) {
    for (i32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Give(10);
        // Short of one of the three.
        if (i == 0) team->SetKi(cost[0] - 1);
        if (i == 1) team->SetOre(cost[1] - 1);
        if (i == 2) team->SetFood(cost[2] - 1);
        if (cost[i] == 0) continue;
        const auto before = Purse();
        EXPECT_EQ(TeamAI_OrderExpansion(0, 1), 0);
        EXPECT_EQ(Purse(), before);
        EXPECT_TRUE(Cmd_Groups(team).empty());
    }
    Give(10);
    const auto before = Purse();
    // A human team never expands.
    EXPECT_EQ(TeamAI_OrderExpansion(1, 1), 0);
    // Without a builder the group made for it is gone again.
    static_cast<Group*>(builder->GetGroupInfo())->RemoveUnit(builder);
    EXPECT_EQ(TeamAI_OrderExpansion(0, 1), 0);
    EXPECT_EQ(Purse(), before);
    EXPECT_TRUE(Cmd_Groups(team).empty());
}

TEST_F(ExpansionCost, TheGroupHoldsTheCostUntilItsGiveBackRecord) {
    Give(10);
    i16 site[3] = {};
    ASSERT_EQ(AI_FindExpansionSite(team, site), 1);
    ASSERT_EQ(TeamAI_OrderExpansion(0, 1), 1);
    CmdGroup* g = The_Group();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->mode, GROUP_EXPANSION);
    EXPECT_EQ(g->priority, 2);
    EXPECT_EQ(builder->GetGroupInfo(), g);
    EXPECT_EQ(Purse(), (std::array<i32, 3>{10, 10, 10}));
    EXPECT_EQ(g->reserve[0], cost[0]);
    EXPECT_EQ(g->reserve[1], cost[1]);
    EXPECT_EQ(g->reserve[2], cost[2]);
    const CmdRecord want[] = {
        {3, site[0], site[1], 0}, {14, 0, 0, 0}, {9, building, 0, 0}, {10, 0, 0, 0}};
    ASSERT_EQ(g->recordCount, 4);
    for (i32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g->program[i].type, want[i].type);
        EXPECT_EQ(g->program[i].a, want[i].a);
        EXPECT_EQ(g->program[i].b, want[i].b);
    }
    // At the make the team holds the cost again; the planner is asked for
    // the base building.
    static std::array<i32, 3> atMake;
    static TeamRecord* asked;
    asked = team;
    atMake = {-1, -1, -1};
    CmdGroup_Hooks.makeItem = [](i32, i32, TeamRecord*, i32, UnitContainer*, i32* reason,
                                 i32* detail, i32* extra) {
        atMake = {asked->GetKi(), asked->GetOre(), asked->GetFood()};
        *reason = 1;
        *detail = 0;
        *extra = 20;
        return 0;
    };
    g->OnUnitIdle(builder);
    EXPECT_EQ(atMake, (std::array<i32, 3>{cost[0] + 10, cost[1] + 10, cost[2] + 10}));
    EXPECT_EQ(Purse(), atMake);
}

TEST_F(ExpansionCost, AnEarlyReleaseGivesTheCostBack) {
    Give(10);
    ASSERT_EQ(TeamAI_OrderExpansion(0, 1), 1);
    CmdGroup* g = The_Group();
    ASSERT_NE(g, nullptr);
    g->Release();
    EXPECT_TRUE(Cmd_Groups(team).empty());
    EXPECT_EQ(Purse(), (std::array<i32, 3>{cost[0] + 10, cost[1] + 10, cost[2] + 10}));
}

// The expansion is called off when its group loses the builder, but not
// while the group is locked (its unit being replaced by another kind).
TEST_F(ExpansionCost, LosingTheBuilderCallsTheExpansionOffUnlessLocked) {
    Give(10);
    ASSERT_EQ(TeamAI_OrderExpansion(0, 1), 1);
    CmdGroup* g = The_Group();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(builder->GetFlags() & 0x20000, 0);
    const i32 ordered = EXPANSION_ORDERED | EXPANSION_DISTANT;
    team->expansionFlags = ordered;
    g->Lock();
    g->RemoveUnit(builder);
    EXPECT_EQ(team->expansionFlags, ordered);
    g->AddUnit(builder);
    g->Unlock();
    ASSERT_EQ(The_Group(), g);
    g->RemoveUnit(builder);
    EXPECT_EQ(team->expansionFlags, 0);
    EXPECT_TRUE(Cmd_Groups(team).empty());
}

TEST_F(ExpansionCost, ANearExpansionGoesBesideABase) {
    Give(0);
    ASSERT_EQ(TeamAI_OrderExpansion(0, 0), 1);
    CmdGroup* g = The_Group();
    ASSERT_NE(g, nullptr);
    const u32 to = Pack_XY(g->program[0].a, g->program[0].b);
    // Within the centre search's squares around the base centre.
    EXPECT_LE(std::abs(Packed_X(to) - base->centre[0]), 700);
    EXPECT_LE(std::abs(Packed_Y(to) - base->centre[1]), 700);
}

struct FarCase {
    const char* name;
    i32 budget;
    i32 distantTeam;  // the team running a distant expansion, -1 none
    i32 expected;
};

const FarCase FAR_CASES[] = {
    {"NoBudget", 0, -1, 0},
    {"Budget", 1, -1, 1},
    {"AComputerTeamExpandingFar", 2, 0, 0},
    {"AHumanTeamsFlagCountsForNothing", 1, 1, 1},
};

class ExpandFar : public WaveBattle, public ::testing::WithParamInterface<FarCase> {};

TEST_P(ExpandFar, OneDistantExpansionAtATimeWithinTheBudget) {
    const FarCase& c = GetParam();
    AI_DistantExpansionBudget = c.budget;
    if (c.distantTeam >= 0)
        Team_At(c.distantTeam)->expansionFlags = EXPANSION_ORDERED | EXPANSION_DISTANT;
    EXPECT_EQ(TeamAI_MayExpandFar(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandFar, ::testing::ValuesIn(FAR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
