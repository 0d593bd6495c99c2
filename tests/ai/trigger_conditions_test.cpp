// The mission triggers' hooks and their conditions: the event kinds each
// condition listens to, how fire counts limit the runs, and what each
// condition code reads of the battle.
#include "ai/teamai/team_ai.h"
#include "core/shell/game_random.h"
#include "tests/ai/trigger_fixture.h"
#include "units/unit/unit_factory.h"
#include "units/worker/resource_sites.h"

using namespace trigger_test;

namespace {

// Checks trigger conditions from both ends: the hooks that Triggers_Register makes from
// Trigger_Table, and the number a condition code reads from the battle. A hook's kind mask picks
// the events it hears; its condition is then evaluated, and its run function carries out the
// action while fires are left. The first tests go through registration and posted events, while
// the later ones hand a built record straight to Condition, at times with an event. Teams must
// exist before units are placed or resources set, so each test creates them first.
class TriggerConditions : public TriggerWorld {};

TEST_F(TriggerConditions, EachTriggerBecomesAHookOfItsConditionsKinds) {
    Players(2);
    // Many codes share mask 0x1, while the others listen to event kinds of their own. Codes 303
    // and 999 listen to nothing but still get a hook, with mask 0, so hook i goes on belonging to
    // trigger i.
    const struct {
        i32 code;
        u32 mask;
    } cases[] = {{101, 0x1}, {201, 0x1},      {203, 0x1},   {204, 0x1}, {205, 0x1},  {401, 0x1},
                 {501, 0x1}, {601, 0x1},      {701, 0x1},   {801, 0x1}, {301, 0x20}, {302, 0x4},
                 {304, 0x2}, {305, 0x400000}, {901, 0x400}, {303, 0x0}, {999, 0x0}};
    Trigger_Count = 0;
    for (const auto& c : cases) {
        TriggerRecord t = Condition_Of(c.code);
        // The extra high bits would show if a field were copied whole: 0x103 must come out as 3,
        // and the fire count 0x10005 as 5.
        t.comparisonKind = 0x103;  // only the low byte counts
        t.comparisonValue = 7;
        t.fireCount = 0x10005;  // and the low 16 bits
        Trigger_Table[Trigger_Count++] = t;
    }
    ASSERT_EQ(Triggers_Register(), 1);
    for (i32 i = 0; i < Trigger_Count; ++i) {
        SCOPED_TRACE(cases[i].code);
        const auto* hook = static_cast<const GmAI*>(Trigger_Hook_Table[i]);
        // Ends the test on a null hook, as the checks below read through the pointer.
        ASSERT_NE(hook, nullptr);
        EXPECT_EQ(hook->kindMask, cases[i].mask);
        EXPECT_EQ(hook->priority, 255);
        EXPECT_EQ(hook->condition, Trigger_Condition);
        EXPECT_EQ(hook->run, Trigger_Action);
        EXPECT_EQ(hook->period, 0);
        EXPECT_EQ(hook->comparisonKind, 3);
        EXPECT_EQ(hook->comparisonValue, 7);
        EXPECT_EQ(hook->firesLeft, 5);
        // The condition and run functions are the same for all these hooks; the index carried here
        // ties a hook to its own row of Trigger_Table.
        EXPECT_EQ(hook->parameter1, i);
        EXPECT_EQ(hook->parameter2, 0);
    }
}

// A trigger that always holds counts its runs in variable 0.
TEST_F(TriggerConditions, TheFireCountLimitsTheRuns) {
    Players(2);
    // A count of 1 runs once and 0 not at all, while -1 is not used up and runs at each of the
    // three ticks.
    for (const auto& [fires, runs] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{-1, 3}}) {
        SCOPED_TRACE(fires);
        // The manager, the hook table and the variables all outlast a case, so each case starts
        // them afresh. Otherwise the one run of the first case would still stand in variable 0
        // when the second expects 0.
        GmAIManager_Free();
        ASSERT_EQ(GmAIManager_Init(1), 1);
        Triggers_Free();
        Trigger_Variables[0] = 0;
        TriggerRecord t = Action_Of(ACTION_VARIABLE, 0, 0, 1);
        t.fireCount = fires;
        Trigger_Table[0] = t;
        Trigger_Count = 1;
        // Comes after the row and Trigger_Count are set, since hooks are made from what the table
        // holds at this moment.
        Triggers_Register();
        for (i32 k = 0; k < 3; ++k) {
            const GmEvent tick = Tick();
            AI_PostGmEvent(&tick);
            ++GameTick;
        }
        EXPECT_EQ(Trigger_Variables[0], runs);
    }
}

TEST_F(TriggerConditions, TriggersAreRegisteredOnlyInGamesOnTheMapsSettings) {
    Players(2);
    // Ties trigger registration to AI_Init, which the loop relies on instead of calling
    // Triggers_Register itself.
    Install_Trigger_Hooks();
    Trigger_Table[0] = Action_Of(ACTION_VARIABLE, 0, 0, 1);
    Trigger_Count = 1;
    for (const auto& [subType, registered] : {std::pair{0, false}, std::pair{1, true}}) {
        SCOPED_TRACE(subType);
        Triggers_Free();
        // Triggers_Free has set the count to 0. Without giving it again the second case would have
        // no trigger to register.
        Trigger_Count = 1;
        GetGameInfoManager()->subType = subType;
        AI_Init();
        EXPECT_EQ(Trigger_Hook_Table[0] != nullptr, registered);
    }
}

TEST_F(TriggerConditions, ConditionsReadTheClockVariablesAndRandomDraws) {
    Players(2);
    GameTick = 95;
    // Tick 95 reads as 3, so this condition counts in steps coarser than ticks.
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_CLOCK)), 3);
    Trigger_Variables[3] = -4;
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_VARIABLE, 3)), -4);
    // Numbers 12 and -1 name no variable; they read as 0 and do not stop the game.
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_VARIABLE, 12)), 0);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_VARIABLE, -1)), 0);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_COUNTDOWN)), 0);
    ASSERT_EQ(Countdown_Start(9), 1);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_COUNTDOWN)), 9);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_UNIT_EVENT_23)), 0);
    EXPECT_EQ(Condition(Condition_Of(999)), 0);
    // The game's generator: the same seed gives the same draw.
    Game_Srand(11);
    // The condition's draw is GameRandom() % 6. The seed is set again before the direct call, as
    // the first draw has moved the generator on.
    const i32 first = Condition(Condition_Of(TRIGGER_RANDOM, 6));
    Game_Srand(11);
    EXPECT_EQ(GameRandom() % 6, first);
    // A count of 0 or less gives 0 and must leave the generator alone. A draw made and thrown away
    // here would shift every later random number, and 0 cannot serve as a divisor.
    const u32 state = Game_Rand_State();
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RANDOM, 0)), 0);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RANDOM, -3)), 0);
    EXPECT_EQ(Game_Rand_State(), state) << "no draw without values to draw";
}

TEST_F(TriggerConditions, UnitCountsByClassAndLocation) {
    Players(3);
    At(outcome_test::FIGHTER, 0, 100, 100);
    At(outcome_test::FIGHTER, 0, 700, 700);
    At(outcome_test::WORKER, 0, 120, 300);
    At(outcome_test::FIGHTER, 1, 800, 800);
    At(outcome_test::FIGHTER, 2, 300, 300);
    At(outcome_test::FIGHTER, 3, 820, 820);  // the neutral team: never walked
    // The structure carries flag 8 as the fighters do, so it counts under class 3 too.
    At(outcome_test::CENTRE, 1, 500, 200);
    // This splits the 5 of the whole list: group 0 keeps 2 from team 0 and 2 from team 1, its
    // fighter and its structure, and group 1 has the 1 fighter of team 2.
    Team_At(2)->mapAllianceGroup = 1;
    // Classes 3 and 4 count by flag, while a definition id counts by exact match. The east holds
    // the fighters at (700, 700) and (800, 800); the neutral one at (820, 820) is left out.
    // Selectors 7 and 20 are in range but find nobody, which gives 0.
    const struct {
        const char* name;
        TriggerRecord t;
        i32 result;
    } cases[] = {
        {"flag 8 of team 0", Condition_Of(TRIGGER_UNIT_COUNT, 0, 3), 2},
        {"flag 4 of team 0", Condition_Of(TRIGGER_UNIT_COUNT, 0, 4), 1},
        {"an id", Condition_Of(TRIGGER_UNIT_COUNT, 0, outcome_test::WORKER), 1},
        {"a structure's id", Condition_Of(TRIGGER_UNIT_COUNT, 1, outcome_test::CENTRE), 1},
        {"every team of the list", Condition_Of(TRIGGER_UNIT_COUNT, 32, 3), 5},
        {"alliance group 0", Condition_Of(TRIGGER_UNIT_COUNT, 16, 3), 4},
        {"alliance group 1", Condition_Of(TRIGGER_UNIT_COUNT, 17, 3), 1},
        {"alliance group 4", Condition_Of(TRIGGER_UNIT_COUNT, 20, 3), 0},
        {"a team that does not exist", Condition_Of(TRIGGER_UNIT_COUNT, 7, 3), 0},
        {"inside the east", Condition_Of(TRIGGER_UNITS_IN_LOCATION, 32, 3, EAST), 2},
        {"an id inside the west",
         Condition_Of(TRIGGER_UNITS_IN_LOCATION, 0, outcome_test::FIGHTER, WEST), 1},
        {"a missing location is the map", Condition_Of(TRIGGER_UNITS_IN_LOCATION, 0, 3, 9), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Condition(c.t), c.result) << c.name;
}

// Only the neutral team's place is left when the game has one team.
TEST_F(TriggerConditions, InAGameOfOneTeamTheTeamListIsEmpty) {
    const MakeTeamInfo only = Slot(0, 0, 1);
    RegisterTeamSlot(&only);
    ASSERT_EQ(CreateTeams(), 1);
    ASSERT_EQ(GetGameInfoManager()->teamCount, 1);
    At(outcome_test::FIGHTER, 0, 100, 100);
    // No neutral slot was registered, so the list drops its last team, here the only one. Selector
    // 32 then counts 0, while selector 0 names the team directly and finds its fighter.
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_UNIT_COUNT, 32, 3)), 0);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_UNIT_COUNT, 0, 3)), 1);
}

TEST_F(TriggerConditions, ResourcesOfTheSelectedTeams) {
    Players(2);
    for (i32 i = 0; i < 3; ++i) {
        // The three resources differ by powers of ten, so a mix-up of kinds shows. Ore over teams
        // 0 and 1 is 10 + 20 = 30; with the neutral team it would be 60.
        Team_At(i)->SetKi(100 * (i + 1));
        Team_At(i)->SetOre(10 * (i + 1));
        Team_At(i)->SetFood(i + 1);
    }
    // Kind in the location field: 0 ki, 1 ore, 2 food; the neutral team
    // (2) is not in the list.
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RESOURCE, 1, 0, 0)), 200);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RESOURCE, 32, 0, 1)), 30);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RESOURCE, 32, 0, 2)), 3);
    // An unknown kind reads as 0, and so does a team that is not in the game.
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RESOURCE, 32, 0, 3)), 0);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RESOURCE, 5, 0, 0)), 0);
}

// A map may give every team and every deposit as much as a 32-bit value
// holds: the sums stop at its top instead of overflowing.
TEST_F(TriggerConditions, SumsPastTheTopOfA32BitValueStopThere) {
    constexpr i32 KI_SITE = 1556;
    // One such amount fits, but two make 4000000000 against a top of 2147483647. A single team
    // must still read exactly 2000000000 while the sums stop.
    constexpr i32 PLENTY = 2000000000;
    Define(KI_SITE, Kind_Row(KI_SITE, 100));
    Players(2);
    for (i32 i = 0; i < 2; ++i) Team_At(i)->SetKi(PLENTY);
    const UnitClassMaker plain = Unit_Class_Makers[CLASS_KI_ORE];
    // Makes real KiOre sites for this test, so that the amount set on them is there to be summed.
    // The maker table is global and the old entry is put back at the end; the checks between are
    // EXPECT and not ASSERT, so a failed one does not skip that.
    Unit_Class_Makers[CLASS_KI_ORE] = {[](u16 id) -> Unit* { return new KiOre(id); },
                                       []() -> Unit* { return new KiOre(); }};
    // Team 2 is the neutral one. Its deposits count for TRIGGER_KI_LEFT although the team list
    // leaves that team out.
    for (i32 k = 0; k < 2; ++k) At(KI_SITE, 2, 100 + 200 * k, 500)->SetKiOreAmount(PLENTY);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RESOURCE, 32, 0, 0)), INT32_MAX);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_RESOURCE, 1, 0, 0)), PLENTY);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_KI_LEFT)), INT32_MAX);
    Unit_Class_Makers[CLASS_KI_ORE] = plain;
}

TEST_F(TriggerConditions, AUnitEventPassesForItsTeamClassAndPlace) {
    Players(3);
    Unit* fighter = At(outcome_test::FIGHTER, 1, 700, 700);
    // The event names the unit by its instance index and leaves the later fields 0, so class and
    // place must come from the fighter itself. The unit therefore still has to be in its slot when
    // the condition is read.
    const GmEvent destroyed{GM_EVENT_DESTROYED, 1, fighter->InstanceIndex(), 0, 0, 0, 0};
    const struct {
        const char* name;
        TriggerRecord t;
        i32 result;
    } cases[] = {
        {"its team in the east", Condition_Of(TRIGGER_UNIT_DESTROYED, 1, 3, EAST), 1},
        {"another team", Condition_Of(TRIGGER_UNIT_DESTROYED, 0, 3, EAST), 0},
        {"every team", Condition_Of(TRIGGER_UNIT_DESTROYED, 32, 3, EAST), 1},
        {"outside the west", Condition_Of(TRIGGER_UNIT_DESTROYED, 1, 3, WEST), 0},
        {"another class", Condition_Of(TRIGGER_UNIT_DESTROYED, 1, 2, EAST), 0},
        {"its id", Condition_Of(TRIGGER_UNIT_DESTROYED, 1, outcome_test::FIGHTER, EAST), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Condition(c.t, destroyed), c.result) << c.name;
    // A location with equal corners is the whole map.
    Location_Table[2] = {5, "point", 10, 10, 10, 10};
    Location_Count = 3;
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_UNIT_DESTROYED, 1, 3, 5), destroyed), 1);
}

TEST_F(TriggerConditions, AFirstSightCountsOutsideNetworkGamesOnly) {
    Players(2);
    // This event brings the place itself: (650, 650) lies in the east and not in the west, and no
    // unit is needed.
    const GmEvent seen{11, 0, 0, 0, 650, 650, 0};
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_FIRST_SIGHT, 0, 0, EAST), seen), 1);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_FIRST_SIGHT, 1, 0, EAST), seen), 0);
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_FIRST_SIGHT, 0, 0, WEST), seen), 0);
    // The same record and event gave 1 above, so the 0 comes from the game type alone.
    GetGameInfoManager()->gameType = GAME_NETWORK;
    EXPECT_EQ(Condition(Condition_Of(TRIGGER_FIRST_SIGHT, 0, 0, EAST), seen), 0);
}

TEST_F(TriggerConditions, ASelectorTheBattleCannotActOnIsFatal) {
    Players(2);
    // 8 is the first value past the single teams, 21 the first past the alliance groups, and -1
    // lies below them all. Each death happens in a child process, so the loop can go on.
    for (i32 p : {8, 21, -1})
        EXPECT_DEATH(Condition(Condition_Of(TRIGGER_UNIT_COUNT, p, 3)), "161162") << p;
}

}  // namespace
