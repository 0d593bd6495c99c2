// The planner's hook: its record as registered and saved, which teams plan
// on which event, what a refused production asks for, the garrison table,
// the spare-unit test and the draws of the group-AI callback.
#include "ai/buildai/build_ai_hooks.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/buildai/build_ai.h"
#include "ai/buildai/build_ai_make.h"
#include "ai/gmai/ai_callbacks.h"
#include "core/shell/game_random.h"
#include "tests/ai/container_fixture.h"
#include "tests/ai/gm_ai_fixture.h"
#include "tests/support/fatal_stop.h"

using namespace gm_ai_test;
using namespace team_test;

namespace {

// One call of the planner's make function as the recorder saw it. The two pointers are not kept:
// teamIsContainer holds just whether the container argument was the team itself.
struct HooksMade {
    i32 id;
    i32 teamIndex;
    i32 baseSlot;
    bool teamIsContainer;
};
// Both records are at file scope because the recorders are plain functions that cannot carry a
// test's state. SetUp empties them, and a test that posts several events clears them between cases
// so that each comparison sees one case's calls.
std::vector<i32> Hooks_Planned;
std::vector<HooksMade> Hooks_Made;

// Takes the planner's place in BuildAI_Event_Calls: it notes the team number in call order, plans
// nothing and returns 1.
i32 Hooks_Record_Plan(TeamRecord* team) {
    Hooks_Planned.push_back(team->teamNumber);
    return 1;
}
// Takes the place of BuildAI_Make. It writes the out parameter so that the caller reads a defined
// value, and it gives no order, so the teams stay as the test built them.
i32 Hooks_Record_Make(i32 id, i32 teamIndex, TeamRecord* team, i32 baseSlot,
                      UnitContainer* container, i32* extra) {
    *extra = 0;
    Hooks_Made.push_back({id, teamIndex, baseSlot, container == team});
    return 1;
}

// Teams 0..2 computer players of tribes 0..2, team 3 a human, team 4 the
// neutral team; every team holds a unit but team 1.
class BuildAIHooks : public GmAIEnv {
  protected:
    void SetUp() override {
        GmAIEnv::SetUp();
        Teams({Slot(0, 1), Slot(1, 1), Slot(2, 1), Slot(0, 0)});
        // Team 1 is left out on purpose: it is the computer player without a unit that the tick
        // has to pass over, and tests that need exact unit counts start from it.
        for (i32 i : {0, 2, 3, 4}) Team_At(i)->poolGroup->AddUnit(new Soldier(i, 1001, 0));
        // The flag is set for the human and the neutral team too, so when those are not planned
        // for, the reason is what they are and not a cleared flag.
        for (i32 i = 0; i < 5; ++i) Team_At(i)->plannerEnabled = 1;
        Hooks_Planned.clear();
        Hooks_Made.clear();
        BuildAI_Event_Calls = {Hooks_Record_Plan, Hooks_Record_Make};
        System_Error_Msg_Hook = test_support::Throw_Fatal;
    }
    void TearDown() override {
        // The call table is global and outlives the test, so the real functions go back before the
        // fixture is torn down.
        BuildAI_Event_Calls = {BuildAI_PlanTeam, BuildAI_Make};
        GmAIEnv::TearDown();
    }
    // Calls the callback directly with a null hook, past the manager's lists and due times. Tests
    // of the timing go through AI_PostGmEvent instead.
    static void Post(i32 kind, i32 team, i32 unit = 0, i32 other = 0) {
        const GmEvent e{kind, team, unit, other, 0, 0, 0};
        BuildAI_OnEvent(&e, nullptr);
    }
    // The team's first base, holding a structure of the kind.
    static Base* Base_With(TeamRecord* team, u16 kind) {
        auto* b = new Base(true);
        EXPECT_EQ(team->AddChild(b), 1);
        // AddChild makes the base a child of the team; the slot table and the count are set by
        // hand here. Slot 0 is overwritten, so call this once for each team.
        team->bases[0] = b;
        ++team->baseCount;
        // A Soldier given the structure's kind is enough, since these tests depend on the kind
        // number.
        b->mainGroup->AddUnit(new Soldier(team->teamNumber, kind, 0));
        return b;
    }
};

// Matches by pointer, so a second registration with equal fields is not counted. The kinds come
// out in ascending order, and a hook linked twice in one list would show twice.
std::vector<i32> Hooks_Lists_Of(const GmAI* hook) {
    std::vector<i32> kinds;
    for (i32 k = 0; k < GM_AI_LISTS; ++k)
        for (GmAINode* n = GmAI_Manager->lists[k]; n; n = n->next)
            if (n->hook == hook) kinds.push_back(k);
    return kinds;
}

TEST_F(BuildAIHooks, InitRegistersOneHookOfTheFourKindsEveryCall) {
    ASSERT_EQ(GmAIManager_Init(1), 1);
    GameTick = 90;
    EXPECT_EQ(BuildAI_Init(), 1);
    const GmAI* h = GmAI_Manager->lists[1]->hook;
    EXPECT_EQ(Hooks_Lists_Of(h), (std::vector<i32>{1, 2, 4, 22}));
    // Kind k has bit k - 1: kinds 1, 2, 4 and 22 give 0x1 + 0x2 + 0x8 + 0x200000 = 0x20000B.
    EXPECT_EQ(h->kindMask, 0x20000Bu);
    EXPECT_EQ(h->priority, 255);
    EXPECT_EQ(h->condition, AlwaysTrue);
    EXPECT_EQ(h->run, BuildAI_OnEvent);
    // These ids go into a saved game in place of the function pointers, so a renumbered table
    // would make an existing save name another callback.
    EXPECT_EQ(LookupAIRun(h->run), 12);
    EXPECT_EQ(LookupAITrue(h->condition), 1);
    EXPECT_EQ(h->period, 1);
    // The period counts seconds of 30 ticks: registered at tick 90 with period 1, the hook is
    // first due at 90 + 30 = 120.
    EXPECT_EQ(h->nextDue, 120u) << "a second on from the registration";
    EXPECT_EQ(h->comparisonKind, GM_AI_NONZERO);
    EXPECT_EQ(h->comparisonValue, 1);
    EXPECT_EQ(h->firesLeft, -1);
    EXPECT_EQ(h->enabled, 1);
    EXPECT_EQ(h->parameter1, 0);
    EXPECT_EQ(h->parameter2, 0);

    // A second battle's start registers a second copy of the same record.
    EXPECT_EQ(BuildAI_Init(), 1);
    // The first copy stays at the head of the list and the new one comes after it.
    ASSERT_NE(GmAI_Manager->lists[22]->next, nullptr);
    const GmAI* again = GmAI_Manager->lists[22]->next->hook;
    EXPECT_NE(again, h);
    EXPECT_EQ(again->kindMask, h->kindMask);
    EXPECT_EQ(again->run, h->run);
}

// The manager saves its copy by the callbacks' ids; loaded, the copy in
// each list goes on planning.
TEST_F(BuildAIHooks, TheHookSurvivesASaveAndLoad) {
    ASSERT_EQ(GmAIManager_Init(1), 1);
    GameTick = 100;
    BuildAI_Init();
    const std::string saved = Save_Part(GmAIManager_SL);
    // The manager is emptied and started afresh before the load, so what the lists hold afterwards
    // can come from the saved bytes alone.
    GmAIManager_Free();
    ASSERT_EQ(GmAIManager_Init(1), 1);
    ASSERT_EQ(Load_Part(GmAIManager_SL, saved), 1);
    EXPECT_TRUE(Save_Part(GmAIManager_SL) == saved);
    for (i32 k : {1, 2, 4, 22}) {
        SCOPED_TRACE(k);
        ASSERT_NE(GmAI_Manager->lists[k], nullptr);
        const GmAI& h = *GmAI_Manager->lists[k]->hook;
        EXPECT_EQ(h.kindMask, 0x20000Bu);
        EXPECT_EQ(h.run, BuildAI_OnEvent);
        EXPECT_EQ(h.condition, AlwaysTrue);
        EXPECT_EQ(h.period, 1);
        EXPECT_EQ(h.nextDue, 130u);
        EXPECT_EQ(h.firesLeft, -1);
    }
    const GmEvent tick{GM_EVENT_TICK, 0, 0, 0, 0, 0, 0};
    // The due tick itself counts: registered at 100, the hook fires at exactly 130. Team 1 has no
    // unit, and teams 3 and 4 are no computer players, which leaves 0 and 2.
    GameTick = 130;
    AI_PostGmEvent(&tick);
    EXPECT_EQ(Hooks_Planned, (std::vector<i32>{0, 2}));
    Post(22, 1, 1116, 0);
    ASSERT_EQ(Hooks_Made.size(), 1u);
    EXPECT_EQ(Hooks_Made[0].id, 1550);
}

TEST_F(BuildAIHooks, InitWithoutAManagerIsFatal) {
    EXPECT_EQ(test_support::Fatal_Of([] { BuildAI_Init(); }), 273672);
    // A search from the end limited to position 0 can match at the start alone, so this checks the
    // prefix and leaves the rest of the text free.
    EXPECT_EQ(std::string(SystemErrorText).rfind("BuildAI, ", 0), 0u) << SystemErrorText;
}

// The tick reaches the planner once a second, for computer players with
// their planner on and a unit; a joining unit or a finished research plans
// for its team's computer player whatever its planner flag.
TEST_F(BuildAIHooks, TheTickPlansEnabledTeamsWithUnitsAndOtherKindsTheirTeam) {
    ASSERT_EQ(GmAIManager_Init(1), 1);
    BuildAI_Init();
    Team_At(2)->plannerEnabled = 0;
    const GmEvent tick{GM_EVENT_TICK, 0, 0, 0, 0, 0, 0};
    GameTick = 29;
    AI_PostGmEvent(&tick);
    EXPECT_TRUE(Hooks_Planned.empty()) << "not yet due";
    GameTick = 30;
    AI_PostGmEvent(&tick);
    EXPECT_EQ(Hooks_Planned, std::vector<i32>{0}) << "not the empty 1, the disabled 2, human 3, "
                                                     "neutral 4";
    Hooks_Planned.clear();
    // The hook fired at 30 and is next due at 60, so a tick halfway between must plan nothing.
    GameTick = 45;
    AI_PostGmEvent(&tick);
    EXPECT_TRUE(Hooks_Planned.empty());

    const struct {
        i32 team;
        bool plans;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {9, false}, {-1, false}};
    // Team 1 without units and team 2 with its planner off are planned for here, unlike on the
    // tick. The numbers 9 and -1 name no team and have to be ignored.
    for (i32 kind : {2, 4})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " team " << c.team);
            Hooks_Planned.clear();
            Post(kind, c.team);
            EXPECT_EQ(Hooks_Planned, c.plans ? std::vector<i32>{c.team} : std::vector<i32>{});
        }
}

// A refused production asks for the centre first, then for the housing the
// refused unit needs, unless a housing is already being built or ordered.
TEST_F(BuildAIHooks, ARefusedProductionAsksForTheCentreOrTheHousing) {
    i32 ordered = 0;
    // Reports a build order for 1524, tribe 1's housing, for any unit of kind 1001. Team 1 has no
    // such unit until the end of the test, and team 0's soldier does not matter because its
    // housing is 1541.
    Team_Hooks.countBuildOrders = [](K2Object* u, i32 id) {
        return u->ID() == 1001 && id == 1524 ? 1 : 0;
    };
    TeamRecord* t0 = Team_At(0);
    TeamRecord* t2 = Team_At(2);
    Base_With(t0, 1555);
    Base_With(t2, 1515);
    auto* site = new Soldier(2, 1507, 0);
    t2->AddConstruction(site);
    const struct {
        const char* name;
        i32 team;
        i32 refused;
        i32 wanted;  // 0: nothing asked
    } cases[] = {
        {"tribe 1 without its centre, whatever was refused", 1, 1112, 1550},
        {"the same for an ordinary unit", 1, 1116, 1550},
        {"tribe 0 with its centre: its housing", 0, 1076, 1541},
        {"a large monster needs the lair", 0, 1112, 1510},
        {"tribe 2's housing under construction", 2, 1001, 0},
        {"tribe 2's lair is not", 2, 1112, 1510},
        {"a human team", 3, 1001, 0},
        {"the neutral team", 4, 1001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hooks_Made.clear();
        // The centre is looked for first: team 1 has none, so 1112 and 1116 both ask for 1550.
        // Team 0 has 1555, so the refused unit decides: 1076 asks for 1541, 1112 for 1510. Team
        // 2's site of kind 1507 holds back the request for 1001 but not the one for 1112, which
        // needs 1510.
        Post(22, c.team, c.refused, 0);
        if (c.wanted == 0) {
            EXPECT_TRUE(Hooks_Made.empty());
            continue;
        }
        ASSERT_EQ(Hooks_Made.size(), 1u);
        EXPECT_EQ(Hooks_Made[0].id, c.wanted);
        EXPECT_EQ(Hooks_Made[0].teamIndex, c.team);
        EXPECT_EQ(Hooks_Made[0].baseSlot, 0);
        EXPECT_TRUE(Hooks_Made[0].teamIsContainer);
        ++ordered;
    }
    // Tribe 1 with its centre and a unit holding a build order for its
    // housing waits for that order.
    Base_With(Team_At(1), 1550);
    Team_At(1)->poolGroup->AddUnit(new Soldier(1, 1001, 0));
    Hooks_Made.clear();
    // Team 1 now has its centre, so the check gets as far as the housing, where the soldier's
    // order for 1524 holds the request back. Without the centre it would ask for 1550 again.
    Post(22, 1, 1116, 0);
    EXPECT_TRUE(Hooks_Made.empty());
    // Five of the eight cases name a wanted structure, so each of those must have got through to
    // its checks.
    EXPECT_EQ(ordered, 5);
    t2->RemoveConstruction(site);
}

TEST_F(BuildAIHooks, GarrisonTableHoldsThreeListsAndNullElsewhere) {
    // Each pair is a unit kind and how many of it the base keeps. The order counts as well, since
    // the first entry that falls short is served first.
    const std::vector<std::vector<std::pair<u32, i16>>> lists = {
        {{1002, 10}, {1051, 10}, {1112, 20}}, {{1024, 10}, {1119, 10}}, {{1076, 10}, {1079, 10}}};
    for (i32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GarrisonList* l = GarrisonTable_Get(i);
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->count, static_cast<i32>(lists[static_cast<size_t>(i)].size()));
        for (i32 k = 0; k < l->count; ++k) {
            EXPECT_EQ(l->entries[k].code,
                      lists[static_cast<size_t>(i)][static_cast<size_t>(k)].first);
            EXPECT_EQ(l->entries[k].value,
                      lists[static_cast<size_t>(i)][static_cast<size_t>(k)].second);
            EXPECT_EQ(l->entries[k].flags, 0u);
        }
    }
    // Indexes outside the table, negative or huge, must give null too, because
    // BuildAI_KeepUpgrades takes a null list as its sign to stop the game.
    for (i32 i : {3, 8, 9, -1, 1 << 30}) EXPECT_EQ(GarrisonTable_Get(i), nullptr) << i;
}

// Units besides the gatherers: more than 35 are spare.
TEST_F(BuildAIHooks, SpareUnitsAreMoreThan35BesidesTheGatherers) {
    TeamRecord* t = Team_At(1);
    GmAI hook = Hook(1u << 1, 1);
    const GmEvent e = Event(2, 1);
    const struct {
        i32 others;
        i32 gatherers;
        i32 spare;
    } cases[] = {{0, 40, 0}, {35, 0, 0}, {36, 0, 1}, {35, 12, 0}, {36, 12, 1}};
    // The limit is strict and gatherers are left out: 35 others with 12 gatherers make 47 units
    // but none spare, while 36 others are enough with no gatherer at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.others << " others, " << c.gatherers << " gatherers");
        Base* b = new Base(true);
        ASSERT_EQ(t->AddChild(b), 1);
        for (i32 i = 0; i < c.others; ++i) b->mainGroup->AddUnit(new Soldier(1, 1024, 0));
        for (i32 i = 0; i < c.gatherers; ++i) b->mainGroup->AddUnit(new Soldier(1, 1080, 0));
        EXPECT_EQ(BuildAI_HasSpareUnits(&e, &hook), c.spare);
        // Each case must leave team 1 empty, or its units would add to the next count. The head is
        // read afresh every time round because the removal unlinks it, and the reference taken
        // first keeps the unit alive until the delete.
        while (b->mainGroup->count > 0) {
            K2Object* u = b->mainGroup->firstNode->unit;
            u->AddRef(0, 0);
            b->mainGroup->RemoveUnit(u);
            delete u;
        }
        ASSERT_EQ(t->RemoveChild(b), 1);
        delete b;
    }
    hook.parameter1 = 9;
    EXPECT_EQ(BuildAI_HasSpareUnits(&e, &hook), 0) << "no team";
}

// The four draws are made in every case, so that every machine's generator
// stays in step whatever the team holds.
TEST_F(BuildAIHooks, RegisterGroupAIsDrawsFourNumbers) {
    const GmEvent e = Event(1);
    Base_With(Team_At(0), 1555);
    for (i32 i = 0; i < 5; ++i) Team_At(0)->poolGroup->AddUnit(new Soldier(0, 1112, 0));
    const struct {
        const char* name;
        i32 team;
        i32 slot;
    } cases[] = {{"a base with a full pool", 0, 0},
                 {"an empty slot", 0, 5},
                 {"a slot outside the table", 0, 8},
                 {"no team", 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (u32 seed : {1u, 77u, 123456u}) {
            Game_Srand(seed);
            for (i32 i = 0; i < 4; ++i) GameRandom();
            // The generator's state after four plain draws is the yardstick. From the same seed
            // the callback must end in the same state, so an early return that skips a draw, or a
            // fifth draw, shows up even though the drawn values are not looked at.
            const u32 after = Game_Rand_State();
            Game_Srand(seed);
            GmAI hook = Hook(1u, c.team);
            hook.parameter2 = c.slot;
            BuildAI_RegisterGroupAIs(&e, &hook);
            EXPECT_EQ(Game_Rand_State(), after);
        }
    }
}

}  // namespace
