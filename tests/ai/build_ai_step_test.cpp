// What one build-order step hands to the list builder: a single item or a
// parallel block, then the detectors, transports and hero the team needs,
// never more than the builder takes.
#include <gtest/gtest.h>

#include "ai/tribe/team_tribe.h"
#include "core/defs/definitions.h"
#include "tests/ai/build_ai_plan_fixture.h"
#include "tools/formats/def_row_writer.h"

using namespace build_ai_test;

namespace {

// Each test puts a build order on the team with Hold, has Items_At expand the step at an index,
// and compares the items and the count of steps used. Additions follow the order's own items:
// detectors, then transports, then a hero or its research, so a later addition can depend on an
// earlier one. Game time, the team's need flags, its units and their queues steer what is added.
// The later suites call the neighbouring planner functions directly: the wish to expand, the base
// kit of a tribe and the deposits lying inside base areas.
constexpr BuildOrderStep BEGIN = {STEP_BLOCK_BEGIN, 0, 0};
constexpr BuildOrderStep END = {STEP_BLOCK_END, 0, 0};
constexpr u32 DETECTOR = 1123;  // tribe 0's
// After ten game minutes heroes are added.
constexpr u32 HERO_TIME = 601 * 30;

class StepItems : public PlannerEnv {};

// The used count is what moves the planner on, so it includes the markers: BEGIN, two items and
// END make 4. Without an END the count is still 4, though only three steps are left from index 1,
// which puts the next index at 5, past the order's four steps.
TEST_F(StepItems, ABlockConsumesItsBeginItemsAndEnd) {
    struct Case {
        const char* name;
        std::vector<BuildOrderStep> steps;
        i32 index;
        i32 used;
        std::vector<u32> ids;
    };
    const Case cases[] = {
        {"1 A B 2", {BEGIN, Item(1001, 3), Item(1002), END, Item(1003)}, 0, 4, {1001, 1002}},
        {"1 2", {BEGIN, END, Item(1003)}, 0, 2, {}},
        {"single", {Item(1001), Item(1002)}, 1, 1, {1002}},
        {"no end", {Item(1003), BEGIN, Item(1001), Item(1002)}, 1, 4, {1001, 1002}},
        {"past the end", {Item(1001)}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        Hold(c.steps);
        // Starting from -1 shows that a count of 0, as for an index past the end, was really
        // written.
        i32 used = -1;
        const std::vector<BuildOrderStep> items = Items_At(c.index, &used);
        EXPECT_EQ(used, c.used) << c.name;
        EXPECT_EQ(Ids(items), c.ids) << c.name;
    }
    // An item inside a block keeps its own count and flags; the block does not reduce them to a
    // bare code.
    Hold({BEGIN, Item(1001, 3, STEP_FLAG_TOTAL), END});
    i32 used = 0;
    const std::vector<BuildOrderStep> items = Items_At(0, &used);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value, 3);
    EXPECT_EQ(items[0].flags, STEP_FLAG_TOTAL);
}

// Gives n + 2 steps: BEGIN, items with the codes 1001, 1002 and so on, then END. Distinct codes
// keep the items apart.
std::vector<BuildOrderStep> Block(i32 n) {
    std::vector<BuildOrderStep> steps = {BEGIN};
    for (i32 i = 0; i < n; ++i) steps.push_back(Item(1001 + static_cast<u32>(i)));
    steps.push_back(END);
    return steps;
}

// The limit counts items and not steps: 18 items pass although 20 steps are used, and the 19th is
// reported as fatal instead of being dropped.
TEST_F(StepItems, ABlockOf19ItemsIsFatalThoughTheListHolds20) {
    Hold(Block(18));
    i32 used = 0;
    EXPECT_EQ(Items_At(0, &used).size(), 18u);
    EXPECT_EQ(used, 20);
    Hold(Block(19));
    EXPECT_EQ(test_support::Fatal_Of([&] { Items_At(0, &used); }), 7564473);
}

// The item asks for four less those owned and those queued: 4 - 0 = 4, 4 - 2 = 2, and 4 - 3 - 1 =
// 0, where no item is added at all.
TEST_F(StepItems, DetectorsAreMadeUpToFourCountingThoseInProduction) {
    team->needsDetectors = 1;
    Hold({Item(1001)});
    const std::pair<i32, std::vector<BuildOrderStep>> have[] = {
        {0, {Item(1001), Item(DETECTOR, 4)}},
        {2, {Item(1001), Item(DETECTOR, 2)}},
        {3, {Item(1001)}},  // and one in production
    };
    Worker* factory = Unit(1542);
    factory->queuedType = static_cast<i32>(DETECTOR);
    factory->queued = 0;
    // Units are only ever added from row to row, so the rows must stay in ascending order of
    // detectors owned.
    i32 owned = 0;
    for (const auto& [n, want] : have) {
        for (; owned < n; ++owned) Unit(static_cast<u16>(DETECTOR));
        factory->queued = n == 3 ? 1 : 0;
        i32 used = 0;
        const std::vector<BuildOrderStep> items = Items_At(0, &used);
        ASSERT_EQ(items.size(), want.size()) << n;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(items[i].code, want[i].code) << n;
            EXPECT_EQ(items[i].value, want[i].value) << n;
        }
    }
}

// The order of addition is the first hero, its two researches, the second hero, its two
// researches. Each expectation supplies the thing just asked for, so the next one depends on all
// the steps before it.
TEST_F(StepItems, TheFirstHeroOrHeroResearchTheTeamLacksIsAdded) {
    i32 a = 0;
    i32 b = 0;
    ASSERT_EQ(TeamNation_HeroTypes(team->nation, &a, &b), 1);
    i32 r[4] = {};
    ASSERT_EQ(HeroID_ResearchIds(a, &r[0], &r[1]), 1);
    ASSERT_EQ(HeroID_ResearchIds(b, &r[2], &r[3]), 1);
    Hold({Item(1001)});
    // An addition goes to the back, so with a one-item order the last code is the added one; 0
    // means that nothing was added.
    auto added = [&]() -> u32 {
        i32 used = 0;
        const std::vector<BuildOrderStep> items = Items_At(0, &used);
        return items.size() > 1 ? items.back().code : 0;
    };

    GameTick = 600 * 30;  // ten minutes: not yet
    EXPECT_EQ(added(), 0u);
    GameTick = HERO_TIME;
    EXPECT_EQ(added(), static_cast<u32>(a));
    Unit(static_cast<u16>(a));
    EXPECT_EQ(added(), static_cast<u32>(r[0]));
    team->AddTechCount(r[0], 1);
    EXPECT_EQ(added(), static_cast<u32>(r[1]));
    team->AddTechCount(r[1], 1);
    EXPECT_EQ(added(), static_cast<u32>(b));
    Unit(static_cast<u16>(b));
    EXPECT_EQ(added(), static_cast<u32>(r[2]));

    // Nothing while one of them is on its way.
    team->SetTechState(r[1], 1);
    EXPECT_EQ(added(), 0u);
    // The research state is put back first, so that the hero in production is the only thing that
    // can hold the addition back.
    team->SetTechState(r[1], 0);
    HeroInProduction_Add(team->teamNumber, b);
    EXPECT_EQ(added(), 0u);
    // Without this reset the next expectation of 0 would pass because of the hero still in
    // production, and not because the team lacks nothing.
    HeroInProduction_Reset();

    team->AddTechCount(r[2], 1);
    team->AddTechCount(r[3], 1);
    EXPECT_EQ(added(), 0u);

    Game(GAME_CAMPAIGN, 0);
    // Taking the last research back leaves a gap that would be filled in the earlier game type; in
    // a campaign it stays open.
    team->AddTechCount(r[3], -1);
    EXPECT_EQ(added(), 0u);
}

// The four detectors are a single item with the value 4, so the sums are 18 + 1 = 19, 17 + 1 + 1 =
// 19 and 16 + 1 + 1 = 18. A last code of 0 leaves the final item unchecked.
TEST_F(StepItems, AdditionsStopAt19ItemsAndTheRestWaits) {
    team->needsDetectors = 1;
    GameTick = HERO_TIME;
    i32 hero = 0;
    i32 other = 0;
    TeamNation_HeroTypes(team->nation, &hero, &other);
    struct Case {
        i32 block;
        size_t items;
        u32 last;
    };
    // 18 items and four detectors already fill the builder's 19 places:
    // the hero comes with a later step.
    const Case cases[] = {{18, 19, DETECTOR}, {17, 19, static_cast<u32>(hero)}, {16, 18, 0}};
    for (const Case& c : cases) {
        Hold(Block(c.block));
        i32 used = 0;
        const std::vector<BuildOrderStep> items = Items_At(0, &used);
        EXPECT_EQ(items.size(), c.items) << c.block;
        if (c.last) EXPECT_EQ(items.back().code, c.last) << c.block;
        // Additions do not count as steps used; otherwise the planner would skip steps of the
        // order that it never ran.
        EXPECT_EQ(used, c.block + 2);
    }
}

class Transports : public PlannerEnv {
  protected:
    // The definitions are global and would outlive the test, so they are cleared before the
    // fixture's own teardown.
    void TearDown() override {
        Clear_Definitions();
        PlannerEnv::TearDown();
    }
    // Makes a minimal definition whose flags alone matter here. A failed assertion leaves only
    // this helper, not the test that called it.
    static void Define(i32 id, i32 flags) {
        const DefRow row = Unit_Row(id, "U").i32_at(153, flags);
        ASSERT_EQ(Create_Definition(id, row.str().data(), static_cast<i32>(row.str().size())), 1);
    }
};

TEST_F(Transports, UnitsThatCannotCrossBringTwoTransportsOnce) {
    constexpr u32 TRANSPORT = 1110;  // tribe 0's
    team->needsTransports = 1;
    Define(1001, 0);
    Define(1002, 0x08);
    Define(1003, 0x20);
    Define(static_cast<i32>(DETECTOR), 0x10);
    // Collects the value of each transport item, so {2} means one item asking for two, and an
    // empty list means no such item.
    auto added = [&](const std::vector<BuildOrderStep>& steps) {
        Hold(steps);
        i32 used = 0;
        std::vector<u32> out;
        for (const BuildOrderStep& s : Items_At(0, &used))
            if (s.code == TRANSPORT) out.push_back(static_cast<u32>(s.value));
        return out;
    };
    EXPECT_EQ(added({Item(1001)}), std::vector<u32>{});
    // One item of two serves the whole block, however many of its units need carrying.
    EXPECT_EQ(added({BEGIN, Item(1001), Item(1002), Item(1003), END}), std::vector<u32>{2});
    // A detector the planner added counts too.
    team->needsDetectors = 1;
    // The same order brought no transport above, so it is the added detector, defined with 0x10,
    // that calls for them. Detectors must therefore be added before transports are weighed.
    EXPECT_EQ(added({Item(1001)}), std::vector<u32>{2});
    team->needsDetectors = 0;

    // Transports owned and queued are both taken off the two: 2 - 1 = 1, then 2 - 1 - 1 = 0 and no
    // item.
    Unit(static_cast<u16>(TRANSPORT));
    EXPECT_EQ(added({Item(1002)}), std::vector<u32>{1});
    Worker* dock = Unit(1542);
    dock->queuedType = static_cast<i32>(TRANSPORT);
    dock->queued = 1;
    EXPECT_EQ(added({Item(1002)}), std::vector<u32>{});

    // Steps of no kind are not looked up; a kind without a definition is.
    EXPECT_EQ(added({{STEP_LAST_RESERVED, 0, 0}}), std::vector<u32>{});
    Hold({Item(1099)});
    i32 used = 0;
    EXPECT_EQ(test_support::Fatal_Of([&] { Items_At(0, &used); }), 645242);
}

class Expansion : public PlannerEnv {};

// The far expansion is weighed only from the third order on and with a single base. With two
// orders or two bases a crowded team gets 4 at once, while an expansion already ordered or a
// campaign gives 0.
TEST_F(Expansion, FarOnlyAfterTwoOrdersWithOneBaseElseNearWhenCrowded) {
    struct Case {
        const char* name;
        i32 gameType;
        i32 requests;
        i32 bases;
        u8 shortage;
        u8 flags;
        u8 want;
        bool listBuilt;  // the centre's list was made to weigh the shortfall
    };
    const Case cases[] = {
        {"first orders, crowded", GAME_SKIRMISH, 2, 1, SHORT_BASES_CROWDED, 0, 4, false},
        {"two bases, crowded", GAME_SKIRMISH, 5, 2, SHORT_BASES_CROWDED, 0, 4, false},
        {"first orders", GAME_SKIRMISH, 1, 1, 0, 0, 0, false},
        {"expanding", GAME_SKIRMISH, 1, 1, SHORT_BASES_CROWDED, EXPANSION_ORDERED_BIT, 0, false},
        {"campaign", GAME_CAMPAIGN, 1, 1, SHORT_BASES_CROWDED, 0, 0, false},
        {"third order", GAME_SKIRMISH, 3, 1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        Game(c.gameType, 0);
        team->buildOrderRequests = c.requests;
        team->baseCount = c.bases;
        team->shortageFlags = c.shortage;
        team->expansionFlags = c.flags;
        team->kiShortfall = 1000000;
        team->oreShortfall = 1000000;
        // 77 is a marker: it survives unless the centre's list is made, which overwrites the
        // count. It is set anew for each row because a row may change it.
        team->expansionCount = 77;
        const u8 f = BuildAI_WantExpansion(team);
        if (c.listBuilt) {
            EXPECT_NE(team->expansionCount, 77) << c.name;
        } else {
            EXPECT_EQ(f, c.want) << c.name;
            EXPECT_EQ(team->expansionCount, 77) << c.name;
        }
    }
    EXPECT_EQ(BuildAI_PlanExpansion(nullptr, team->expansionList, &team->expansionCount), 0);
}

// The centre must come first in a kit and the workers last, as the checks on both ends rely on it;
// tribe 0 has one more structure between them.
TEST(BaseKit, EachTribeKeepsItsCentreAndSixWorkers) {
    const std::vector<std::vector<std::pair<u32, i16>>> kits = {
        {{1555, 1}, {1548, 1}, {1124, 6}}, {{1550, 1}, {1026, 6}}, {{1515, 1}, {1080, 6}}};
    for (i32 tribe = 0; tribe < 3; ++tribe) {
        const BuildOrderStep* kit = nullptr;
        i32 count = 0;
        ASSERT_EQ(BuildAI_BaseKit(tribe, &kit, &count), 1);
        std::vector<std::pair<u32, i16>> got;
        for (i32 i = 0; i < count; ++i) got.emplace_back(kit[i].code, kit[i].value);
        EXPECT_EQ(got, kits[static_cast<size_t>(tribe)]) << tribe;
        // The kit's centre is the tribe's, its workers the tribe's workers.
        EXPECT_EQ(static_cast<i32>(kit[0].code), TeamTribe_BaseType(tribe));
        EXPECT_EQ(static_cast<i32>(kit[count - 1].code), TeamTribe_Table1(tribe));
    }
    const BuildOrderStep* kit = nullptr;
    i32 count = 0;
    // Tribes run from 0 to 2; the numbers on either side of that range are refused with 0.
    EXPECT_EQ(BuildAI_BaseKit(3, &kit, &count), 0);
    EXPECT_EQ(BuildAI_BaseKit(-1, &kit, &count), 0);
}

class Deposits : public PlannerEnv {
  protected:
    // Places a deposit as a unit of the neutral team; only the kind tells whether its ki and ore
    // count.
    Worker* Deposit(u16 kind, i16 x, i16 y, i32 ki, i32 ore) {
        auto* d = new Worker(neutral->teamNumber, kind, 0, x, y);
        d->ki = ki;
        d->ore = ore;
        neutral->AddUnitToNearestBase(d);
        return d;
    }
    // The fixture must come first, as it makes the teams and the base. The two area points are
    // opposite corners, (0, 0) and (1000, 1000).
    void SetUp() override {
        PlannerEnv::SetUp();
        neutral = Team_At(1);
        ASSERT_NE(neutral, nullptr);
        base->area[0] = Pack_Point(0, 0);
        base->area[1] = Pack_Point(1000, 1000);
    }
    TeamRecord* neutral = nullptr;
};

// A deposit counts if it is neutral, of a deposit kind and within the area, edges included: x =
// 1000 is in, x = 1001 is out. That leaves 300 ki and 700 ore.
TEST_F(Deposits, TheDepositsInsideTheBasesAreSummedAndCapped) {
    Deposit(1556, 500, 500, 300, 0);
    Deposit(1559, 1000, 1000, 0, 700);  // on the edge: inside
    Deposit(1559, 1001, 5, 0, 5000);    // outside
    Deposit(1560, 10, 10, 9000, 9000);  // no deposit
    Unit(1557)->ki = 4000;              // the team's own
    i32 ki = -1;
    i32 ore = -1;
    EXPECT_EQ(BuildAI_DepositsInBase(base, &ki, &ore), 1);
    EXPECT_EQ(ki, 300);
    EXPECT_EQ(ore, 700);

    auto* second = new Base(true);
    ASSERT_EQ(team->AddChild(second), 1);
    team->bases[5] = second;
    // This area starts at x = 1001 and so takes in the deposit left out before: 700 + 5000 = 5700
    // ore.
    second->area[0] = Pack_Point(1001, 0);
    second->area[1] = Pack_Point(2000, 100);
    EXPECT_EQ(BuildAI_DepositsNearBases(team, &ki, &ore), 1);
    EXPECT_EQ(ki, 300);
    EXPECT_EQ(ore, 5700);

    // Totals past 0x3FFFFFFF, or overflowing, stay there.
    Deposit(1557, 20, 20, 0x3FFFFFF0, 0x7FFFFFF0);
    EXPECT_EQ(BuildAI_DepositsNearBases(team, &ki, &ore), 1);
    EXPECT_EQ(ki, 0x3FFFFFFF);
    EXPECT_EQ(ore, 0x3FFFFFFF);

    // Ki still held the capped total, so reading 0 shows that the outputs are cleared even when
    // the call is refused.
    EXPECT_EQ(BuildAI_DepositsInBase(nullptr, &ki, &ore), 0);
    EXPECT_EQ(ki, 0);
    EXPECT_EQ(BuildAI_DepositsNearBases(nullptr, &ki, &ore), 0);
    EXPECT_EQ(ore, 0);
}

}  // namespace
