// The manufacturing list a computer team builds from a build-order step, on
// the demo installation's definitions and tech tree with real units: what
// is listed and in which order, how units are timed over producers, where
// workers and housing go, what is fatal, and the lists' and producers'
// bounds.
#include <string>
#include <utility>
#include <vector>

#include "ai/buildai/build_ai.h"
#include "ai/buildorder/build_order.h"
#include "ai/team/group.h"
#include "tests/ai/mfg_list_fixture.h"
#include "tools/demo/demo_defs.h"

namespace {

using namespace mfg_list_test;

struct BuildCase {
    const char* what;
    i32 team;
    std::vector<std::pair<i32, i32>> give;  // kind, count
    std::vector<BuildOrderStep> items;
    i32 researchCount;  // of HERO_RESEARCH
    i32 researchRunning;
    i32 requests;
    i32 result;
    std::vector<i32> ids;
    std::vector<u8> states;  // when given, the entries' states
};

constexpr i32 HERO_RESEARCH = 20045;

TEST_F(MfgListBattle, BuildListsWhatTheItemsNeedInOrder) {
    const BuildCase cases[] = {
        {"a unit whose producer is missing: its prerequisites deepest first (1512, needed "
         "by the unit and deeper by 1502, once and before 1502), then the units",
         0,
         {},
         {{1108, 2, 0}},
         0,
         0,
         0,
         1,
         {1516, 1501, 1512, 1502, 1108, 1108},
         {}},
        {"a total of 5 when the team has 5: nothing",
         0,
         {{1001, 1}},
         {{1001, 5, STEP_FLAG_TOTAL}},
         0,
         0,
         0,
         1,
         {},
         {}},
        {"a total of 6 when the team has 5: one more, after its producer",
         0,
         {{1001, 1}},
         {{1001, 6, STEP_FLAG_TOTAL}},
         0,
         0,
         0,
         1,
         {1516, 1001},
         {}},
        {"research wanted 3 times, done once and running: stays",
         0,
         {},
         {{HERO_RESEARCH, 3, 0}},
         1,
         1,
         0,
         1,
         {1516, 1501, 1509, HERO_RESEARCH, HERO_RESEARCH, HERO_RESEARCH},
         {}},
        {"research wanted 12 times, done 10 times: nothing, 10 being the most wanted",
         0,
         {},
         {{HERO_RESEARCH, 12, 0}},
         10,
         0,
         0,
         1,
         {},
         {}},
        {"research wanted 3 times, done 3 times: nothing",
         0,
         {},
         {{HERO_RESEARCH, 3, 0}},
         3,
         0,
         0,
         1,
         {},
         {}},
        {"no centre: the centre and, for tribe 0, its gate first",
         2,
         {{1127, 1}},
         {{1076, 1, 0}},
         0,
         0,
         0,
         1,
         {1555, 1548, 1542, 1076},
         {}},
        {"no centre and no M.C.C.: the M.C.C.'s own producer needs the centre, a cycle",
         2,
         {},
         {{1076, 1, 0}},
         0,
         0,
         0,
         0,
         {},
         {}},
        {"ten units: a second producer, units where producers are free, the rest at the "
         "end, housing two entries before the unit that overflows",
         0,
         {},
         {{1001, 10, 0}},
         0,
         0,
         0,
         1,
         {1516, 1001, 1001, 1516, 1001, 1001, 1001, 1001, 1507, 1001, 1001, 1001, 1001},
         {}},
        {"the first build order: the first producer before the first housing",
         0,
         {},
         {{1516, 1, 0}, {1507, 1, 0}},
         0,
         0,
         1,
         1,
         {1516, 1507},
         {}},
        {"a later build order keeps them as the tree lists them",
         0,
         {},
         {{1516, 1, 0}, {1507, 1, 0}},
         0,
         0,
         2,
         1,
         {1507, 1516},
         {}},
        {"changes of kind: the source units, each change after them",
         1,
         {},
         {{1117, 2, 0}},
         0,
         0,
         0,
         1,
         {1518, 1116, 1116, 1117, 1117},
         {MFG_PLANNED, MFG_PLANNED, MFG_MATCHED, MFG_PLANNED, MFG_CHANGE_OF_KIND}},
        {"a producer converted from another structure: its chain, and one more source",
         1,
         {},
         {{1101, 2, 0}},
         0,
         0,
         0,
         1,
         {1518, 1527, 1524, 1534, 1535, 1101, 1101, 1518},
         {}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        TeamRecord* team = Team_At(c.team);
        for (const auto& [kind, n] : c.give) Give(c.team, kind, n);
        team->AddTechCount(HERO_RESEARCH, c.researchCount);
        team->SetTechState(HERO_RESEARCH, c.researchRunning);
        team->buildOrderRequests = c.requests;
        i32 n = -1;
        EXPECT_EQ(MfgList_Build(team, c.items.data(), static_cast<i32>(c.items.size()),
                                team->mfgList, &n),
                  c.result);
        EXPECT_EQ(Ids(team->mfgList, n), c.ids);
        for (size_t i = 0; i < c.states.size() && i < static_cast<size_t>(n); ++i)
            EXPECT_EQ(team->mfgList[i].state, c.states[i]) << i;
    }
}

TEST_F(MfgListBattle, BuildTimesTheListFromNow) {
    TeamRecord* team = Team_At(0);
    const BuildOrderStep item{1108, 1, 0};
    i32 n = 0;
    ASSERT_EQ(MfgList_Build(team, &item, 1, team->mfgList, &n), 1);
    i32 due = static_cast<i32>(NOW);
    for (i32 i = 0; i < n; ++i) {
        EXPECT_EQ(team->mfgList[i].dueTick, due) << i;
        due += BuildTime(team->mfgList[i].id);
    }
    // A rebuilt list starts clean: nothing of a longer one stays behind it.
    const BuildOrderStep none{1001, 5, STEP_FLAG_TOTAL};
    Give(0, 1001, 1);
    ASSERT_EQ(MfgList_Build(team, &none, 1, team->mfgList, &n), 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(team->mfgList[0].id, 0);
}

TEST_F(MfgListBattle, UnitsAlternateOverTheProducersByTheirFreeTimes) {
    // Two producers free now and one planned at +5; a structure due at +50
    // after them. Units of 20 ticks go where a producer is free before the
    // entry they are placed ahead of; what does not fit before +50 goes to
    // the end.
    TeamRecord* team = Team_At(0);
    Give(0, 1516, 2);
    ASSERT_EQ(BuildTime(1001), 20);
    const i32 t = static_cast<i32>(NOW);
    MfgEntry* list = team->mfgList;
    i32 n = 3;
    list[0] = {1501, t, MFG_PLANNED};
    list[1] = {1516, t + 5, MFG_PLANNED};
    list[2] = {1502, t + 50, MFG_PLANNED};
    const i32 producers[] = {1516};
    const i32 units[] = {1001};
    const i32 counts[] = {10};
    MfgList_ScheduleUnits(team, list, &n, producers, units, counts, 1);
    const std::vector<std::pair<i32, i32>> want = {
        {1501, 0},  {1001, 0},  {1001, 0},  {1516, 5},  {1001, 5},  {1001, 20}, {1001, 20},
        {1001, 25}, {1001, 40}, {1001, 40}, {1001, 45}, {1502, 50}, {1001, 70}};
    std::vector<std::pair<i32, i32>> got;
    for (i32 i = 0; i < n; ++i) got.emplace_back(list[i].id, list[i].dueTick - t);
    EXPECT_EQ(got, want);
}

TEST_F(MfgListBattle, ProductsOfOneProducerShareItsFreeTimes) {
    // Two products from the one producer: the second continues where the
    // first left the producer's free time.
    TeamRecord* team = Team_At(0);
    Give(0, 1516, 1);
    const i32 t = static_cast<i32>(NOW);
    MfgEntry* list = team->mfgList;
    i32 n = 1;
    list[0] = {1501, t + 100, MFG_PLANNED};
    const i32 producers[] = {1516, 1516};
    const i32 units[] = {1001, 1001};
    const i32 counts[] = {2, 1};
    MfgList_ScheduleUnits(team, list, &n, producers, units, counts, 2);
    std::vector<std::pair<i32, i32>> got;
    for (i32 i = 0; i < n; ++i) got.emplace_back(list[i].id, list[i].dueTick - t);
    const std::vector<std::pair<i32, i32>> want = {{1001, 0}, {1001, 20}, {1001, 40}, {1501, 100}};
    EXPECT_EQ(got, want);
}

struct HousingCase {
    const char* what;
    i32 used, capacity, bigUsed, bigCapacity;
    std::vector<i32> list;
    std::vector<i32> want;
};

TEST_F(MfgListBattle, HousingGoesBeforeTheOverflowOrAfterRoom) {
    const HousingCase cases[] = {
        {"two entries before the unit that overflows",
         18,
         20,
         0,
         0,
         {1501, 1502, 1516, 1001, 1001, 1001},
         {1501, 1502, 1516, 1507, 1001, 1001, 1001}},
        {"never before the list's start", 20, 20, 0, 0, {1501, 1001}, {1507, 1501, 1001}},
        {"right after a housing that is not enough, and after a housing just before",
         55,
         20,
         0,
         0,
         {1501, 1507, 1502, 1516},
         {1507, 1501, 1507, 1507, 1507, 1502, 1516}},
        {"right after a centre, and after the housing that follows it",
         75,
         20,
         0,
         0,
         {1501, 1550, 1502},
         {1507, 1501, 1550, 1507, 1507, 1502}},
        {"a large monster over the lairs' room gets a lair",
         0,
         20,
         12,
         12,
         {1501, 1502, 1516, 1108},
         {1501, 1510, 1502, 1516, 1108}},
        {"room enough: nothing", 0, 20, 0, 12, {1501, 1001, 1108}, {1501, 1001, 1108}},
    };
    TeamRecord* team = Team_At(0);
    for (const HousingCase& c : cases) {
        SCOPED_TRACE(c.what);
        team->SetLimit(LIMIT_POPULATION_USED, static_cast<u16>(c.used));
        team->SetLimit(LIMIT_POPULATION_CAPACITY, static_cast<u16>(c.capacity));
        team->SetLimit(LIMIT_LARGE_USED, static_cast<u16>(c.bigUsed));
        team->SetLimit(LIMIT_LARGE_CAPACITY, static_cast<u16>(c.bigCapacity));
        i32 n = 0;
        for (i32 id : c.list) team->mfgList[n++] = {id, 7, MFG_PLANNED};
        MfgList_AddHousing(team, team->mfgList, &n);
        EXPECT_EQ(Ids(team->mfgList, n), c.want);
        for (i32 i = 0; i < n; ++i) EXPECT_EQ(team->mfgList[i].dueTick, 7) << i;
    }
}

TEST_F(MfgListBattle, WorkersPayForTheListUpToTheDepositsNearTheBases) {
    TeamRecord* team = Team_At(0);
    const Base* base = team->bases[0];
    ASSERT_NE(base, nullptr);
    auto sites = [&](i32 n) {
        for (i32 k = 0; k < n; ++k) {
            const i32 x = base->centre[0] - 200 + 40 * k;
            const i32 y = base->centre[1] + 120;
            Unit* u = CreateUnitAt(DEMO_KI_SITE, Pack_Point(x, y), Map_GroundHeight(x, y), 3, 1, 0);
            ASSERT_NE(u, nullptr);
            if (!u->GetGroupInfo()) Team_At(3)->AddUnitToNearestBase(u);
            u->SetKiOreAmount(500);
        }
    };
    auto listOf = [&](i32 structures) {
        i32 n = 0;
        for (i32 k = 0; k < structures; ++k) team->mfgList[n++] = {1501, 0, MFG_PLANNED};
        return n;
    };
    team->SetKi(0);
    // One ki deposit near the base (the map's): one worker for it.
    ASSERT_EQ(team->CountKiSitesNearBases(1), 1);
    i32 n = listOf(2);
    MfgList_AddWorkers(team, team->mfgList, &n);
    EXPECT_EQ(team->kiShortfall, 240);
    EXPECT_EQ(team->oreShortfall, 0);
    EXPECT_EQ(Ids(team->mfgList, n), std::vector<i32>({1080, 1501, 1501}));

    sites(2);
    ASSERT_EQ(team->CountKiSitesNearBases(1), 3);
    // 960 ki want nine workers; three deposits take three.
    n = listOf(8);
    MfgList_AddWorkers(team, team->mfgList, &n);
    EXPECT_EQ(team->kiShortfall, 960);
    EXPECT_EQ(Ids(team->mfgList, n),
              std::vector<i32>({1080, 1080, 1080, 1501, 1501, 1501, 1501, 1501, 1501, 1501, 1501}));

    sites(7);
    // With room for all nine: seven, one entry, then the other two.
    n = listOf(8);
    MfgList_AddWorkers(team, team->mfgList, &n);
    std::vector<i32> want(7, 1080);
    want.push_back(1501);
    want.insert(want.end(), {1080, 1080});
    want.insert(want.end(), 7, 1501);
    EXPECT_EQ(Ids(team->mfgList, n), want);

    // Paid for already: nothing, and no shortfall.
    team->SetKi(RICH);
    n = listOf(8);
    MfgList_AddWorkers(team, team->mfgList, &n);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(team->kiShortfall, 0);
}

TEST_F(MfgListBattle, WorkersOfATeamWithoutItsCentreComeAfterTheCentre) {
    // Team 0 has lost its temple but keeps its base and the ki deposit
    // near it.
    TeamRecord* team = Team_At(0);
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->GetTeam() == 0 && o->ID() == 1515)
            ASSERT_EQ(static_cast<Group*>(o->GetGroupInfo())->RemoveUnit(o), 1);
    }
    ASSERT_EQ(team->CountAllUnits(1515), 0);
    team->SetKi(0);
    i32 n = 0;
    for (i32 id : {1501, 1515, 1502}) team->mfgList[n++] = {id, 0, MFG_PLANNED};
    MfgList_AddWorkers(team, team->mfgList, &n);
    EXPECT_EQ(Ids(team->mfgList, n), std::vector<i32>({1501, 1515, 1080, 1502}));
    // A list that does not hold the centre takes them first.
    n = 0;
    for (i32 id : {1501, 1502}) team->mfgList[n++] = {id, 0, MFG_PLANNED};
    MfgList_AddWorkers(team, team->mfgList, &n);
    EXPECT_EQ(Ids(team->mfgList, n), std::vector<i32>({1080, 1501, 1502}));
}

TEST_F(MfgListBattle, ListsStopAtTheirLastEntry) {
    // The entries' count follows the list in the team record: a full list
    // never writes into it.
    TeamRecord* team = Team_At(0);
    team->mfgIndex = 77;
    i32 n = 0;
    MfgList_Append(team->mfgList, &n, 1001, 500);
    EXPECT_EQ(n, MFG_LIST_MAX);
    EXPECT_EQ(team->mfgIndex, 77);
    EXPECT_EQ(team->mfgList[1].dueTick - team->mfgList[0].dueTick, BuildTime(1001));
    MfgList_InsertAt(team->mfgList, &n, 0, 1516, 0);
    EXPECT_EQ(n, MFG_LIST_MAX);
    EXPECT_EQ(team->mfgList[0].id, 1001);
    EXPECT_EQ(team->mfgIndex, 77);

    // A step asking for hundreds fills the list and no more.
    const BuildOrderStep many{1001, 300, 0};
    team->SetKi(0);
    ASSERT_EQ(MfgList_Build(team, &many, 1, team->mfgList, &n), 1);
    EXPECT_EQ(n, MFG_LIST_MAX);
    EXPECT_EQ(team->mfgIndex, 77);
    const BuildOrderStep expansion{1108, 250, 0};
    ASSERT_EQ(MfgList_Build(team, &expansion, 1, team->expansionList, &team->expansionCount), 1);
    EXPECT_EQ(team->expansionCount, MFG_LIST_MAX);
    EXPECT_EQ(team->expansionIndex, 0);
}

TEST_F(MfgListBattle, FiftyWorkersAreScheduledOverFortyNineProducerTimes) {
    // Workers build structures: a team of fifty-odd workers asking for
    // housing gets its list.
    TeamRecord* team = Team_At(0);
    Give(0, 1080, 50);
    ASSERT_GE(team->CountAllUnits(1080), 50);
    team->SetLimit(LIMIT_POPULATION_CAPACITY, 500);
    const BuildOrderStep housing{1507, 4, 0};
    i32 n = 0;
    ASSERT_EQ(MfgList_Build(team, &housing, 1, team->mfgList, &n), 1);
    EXPECT_EQ(Ids(team->mfgList, n), std::vector<i32>(4, 1507));
    // The workers it counts are free now: housings go ahead of an entry due
    // later.
    const i32 t = static_cast<i32>(NOW);
    n = 1;
    team->mfgList[0] = {1501, t + 100, MFG_PLANNED};
    const i32 producers[] = {1080};
    const i32 units[] = {1507};
    const i32 counts[] = {3};
    MfgList_ScheduleUnits(team, team->mfgList, &n, producers, units, counts, 1);
    // Two workers' times come before the first one is free again.
    std::vector<std::pair<i32, i32>> got;
    for (i32 i = 0; i < n; ++i) got.emplace_back(team->mfgList[i].id, team->mfgList[i].dueTick - t);
    const std::vector<std::pair<i32, i32>> want = {{1507, 0}, {1507, 0}, {1507, 20}, {1501, 100}};
    EXPECT_EQ(got, want);
}

TEST_F(MfgListBattle, AKindWithoutDefinitionIsFatalWhenCosted) {
    constexpr i32 UNDEFINED = 1528;
    ASSERT_EQ(Find_Definition(UNDEFINED), nullptr);
    const MfgEntry list[] = {{1501, 0, MFG_PLANNED}, {UNDEFINED, 0, MFG_PLANNED}};
    i32 ki = 0, ore = 0;
    EXPECT_EQ(test_support::Fatal_Of([&] { MfgList_SumCosts(list, 2, &ki, &ore); }), 3827262);
    EXPECT_EQ(std::string(SystemErrorText).rfind("Load Definition( 1528 ) Error, in BuildAI, ", 0),
              0u)
        << SystemErrorText;
    MfgList_SumCosts(list, 1, &ki, &ore);
    EXPECT_EQ(ki, 120);
    EXPECT_EQ(ore, 60);
}

TEST_F(MfgListBattle, TwentyProductsAreFatal) {
    std::vector<BuildOrderStep> items(MAX_CON_PRODUCE, BuildOrderStep{1001, 1, 0});
    TeamRecord* team = Team_At(0);
    i32 n = 0;
    EXPECT_EQ(test_support::Fatal_Of(
                  [&] { MfgList_Build(team, items.data(), MAX_CON_PRODUCE, team->mfgList, &n); }),
              467235);
    EXPECT_STREQ(SystemErrorText, "Incerease MAX_CON_PRODUCE(20) to (20)\n");
    items.pop_back();
    EXPECT_EQ(MfgList_Build(team, items.data(), MAX_CON_PRODUCE - 1, team->mfgList, &n), 1);
}

// Tribe 0 without its centre and its M.C.C. asks for a 1076: the M.C.C.'s
// own producer needs the centre, so the step's list has a cycle. The
// planner keeps the step and tries it again at its next call.
TEST_F(MfgListBattle, AStepWhoseListHasACycleStaysForTheNextCall) {
    TeamRecord* team = Team_At(2);
    BuildOrderStep_Write(team->steps[0], {1076, 1, 0});
    team->stepCount = team->stepTotal = 1;
    team->stepIndex = 0;
    for (i32 call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(BuildAI_PlanTeam(team), 0);
        EXPECT_EQ(team->stepIndex, 0);
        EXPECT_EQ(team->mfgCount, 0);
    }
}

// A chain of slots, each the prerequisite of the one before it.
std::vector<MfgSlot> Chain(i32 n) {
    std::vector<MfgSlot> slots(MFG_SLOT_MAX);
    for (i32 i = 0; i < n; ++i) slots[static_cast<size_t>(i)] = {2000 + i, i, i - 1};
    return slots;
}

TEST(MfgSlots, ReparentingMovesTheWholeBranchAndFindsCycles) {
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    // Slot 5, a product of its own, needs what slot 1 stands for: the branch
    // from 1 down moves under it, one level deeper each.
    std::vector<MfgSlot> slots = Chain(5);
    slots[5] = {3000, 0, -1};
    slots[6] = {3001, 1, 5};
    slots[7] = {3002, 2, 6};
    EXPECT_EQ(MfgSlot_Reparent(slots.data(), 8, 1, 7, 2), 1);
    EXPECT_EQ(slots[1].parent, 7);
    for (i32 i = 1; i < 5; ++i) EXPECT_EQ(slots[static_cast<size_t>(i)].depth, 2 + i) << i;
    EXPECT_EQ(slots[0].depth, 0);
    // A slot made the prerequisite of its own prerequisite: a cycle.
    slots = Chain(5);
    EXPECT_EQ(MfgSlot_Reparent(slots.data(), 5, 1, 4, 4), 0);
    slots = Chain(5);
    EXPECT_EQ(MfgSlot_Reparent(slots.data(), 5, 2, 2, 4), 0);
    // A branch of 99 slots moves; of 100 it is fatal.
    slots = Chain(101);
    EXPECT_EQ(MfgSlot_Reparent(slots.data(), 100, 1, 0, 99), 1);
    slots = Chain(101);
    EXPECT_EQ(test_support::Fatal_Of([&] { MfgSlot_Reparent(slots.data(), 101, 1, 0, 100); }),
              4873462);
    EXPECT_STREQ(SystemErrorText, "Increase TEMP_MFG_LIST_SIZE\n");
    System_Error_Msg_Hook = nullptr;
}

TEST(MfgSlots, TheTablesLastSlotIsFatal) {
    System_Error_Msg_Hook = test_support::Throw_Fatal;
    std::vector<MfgSlot> slots(MFG_SLOT_MAX);
    i32 n = 0;
    MfgSlot_Append(slots.data(), &n, 1001, 0, -1);
    while (n < MFG_SLOT_MAX - 1) MfgSlot_Append(slots.data(), &n, 1500 + n, 1, 0);
    EXPECT_EQ(slots[198].id, 1698);
    EXPECT_EQ(test_support::Fatal_Of([&] { MfgSlot_Append(slots.data(), &n, 1516, 2, 198); }),
              3234325);
    EXPECT_STREQ(SystemErrorText, "Error, mfgSlot[j].id 1698, dep( 1516)\n");
    EXPECT_EQ(n, MFG_SLOT_MAX - 1);
    System_Error_Msg_Hook = nullptr;
}

}  // namespace
