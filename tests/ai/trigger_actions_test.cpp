// The mission triggers' actions: which teams or machines each acts for, and
// what it changes; the countdown; the map's own allow and preset lists.
#include <string>
#include <vector>

#include "ai/team/base.h"
#include "core/shell/game_state.h"
#include "tests/ai/trigger_fixture.h"
#include "world/map/msg_table.h"
#include "world/map/team_id_list.h"

using namespace trigger_test;

namespace {

// Runs trigger actions against a small battle and checks what they change, either by handing a
// built action to Act or by firing a row of Trigger_Table. Each test creates its teams first, then
// acts and reads the teams, units, variables or loop state back. Message text travels from the
// hook set in SetUp into this vector, which starts empty for each test. That hook and Team_Id_List
// are global, so TearDown clears them before the base fixture ends. Countdown tests move time with
// Tick_Event, since the value falls as tick events are posted.
std::vector<std::string> g_lines;

class TriggerActions : public TriggerWorld {
  protected:
    void SetUp() override {
        TriggerWorld::SetUp();
        g_lines.clear();
        // emplace_back builds a std::string from the pointer, so a test can compare the text after
        // the action has returned, whatever becomes of the game's buffer.
        Map_Message_Hooks.showMessageText = [](const char* line, i32) {
            g_lines.emplace_back(line);
        };
    }
    void TearDown() override {
        Map_Message_Hooks = {};
        Team_Id_List.FreeAll();
        TriggerWorld::TearDown();
    }
    // Walks every instance slot, because Act hands no created units back to the test. A slot may
    // be null, so that check comes first; team and id are compared once IsUnit holds.
    static i32 Count_Of(i32 team, i32 id) {
        i32 n = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->IsUnit() && InstTbl[i]->GetTeam() == team &&
                InstTbl[i]->ID() == id)
                ++n;
        return n;
    }
    // Counts the hooks in the tick event's list whose run function is Countdown_Tick, to show that
    // starting again leaves one hook and not two.
    static i32 Countdown_Hooks() {
        i32 n = 0;
        for (GmAINode* node = GmAI_Manager->lists[GM_EVENT_TICK]; node; node = node->next)
            n += node->hook->run == Countdown_Tick ? 1 : 0;
        return n;
    }
    // The event is built and posted before GameTick moves on, so the hooks run at the tick the
    // test has set up and not at the next one.
    static void Tick_Event() {
        const GmEvent tick = Tick();
        AI_PostGmEvent(&tick);
        ++GameTick;
    }
};

TEST_F(TriggerActions, VariablesAreAddedToSubtractedOrSet) {
    Players(2);
    // For this action the player field is a variable number. How 0 adds, 1 subtracts and 2 sets:
    // from 2 with value 5 these give 7, -3 and 5. How 7 changes nothing, and number 10 does not
    // touch variable 3.
    const struct {
        i32 player, how, value, result;
    } cases[] = {{3, 1, 5, -3},
                 {3, 0, 5, 7},
                 {3, 2, 5, 5},
                 {3, 7, 5, 2},
                 {10, 1, 5, 2},
                 // A map's values wrap around rather than overflow.
                 {3, 0, INT32_MAX, INT32_MIN + 1},
                 {3, 1, INT32_MIN, INT32_MIN + 2}};
    for (const auto& c : cases) {
        // Every case starts again from 2. The wrapping ones are 2 + INT32_MAX, which is 2^31 + 1,
        // and 2 - INT32_MIN, which is 2^31 + 2; both come round to just above INT32_MIN.
        Trigger_Variables[3] = 2;
        Act(Action_Of(ACTION_VARIABLE, c.player, c.how, c.value));
        EXPECT_EQ(Trigger_Variables[3], c.result) << c.player << " " << c.how;
    }
}

TEST_F(TriggerActions, GiftsGoToEachSelectedTeamInPlay) {
    Players(3);
    // Selector 32 names every team of the list, but a team out of play gets no gift, so team 2
    // stays at 0.
    Team_At(2)->outOfPlay = 1;
    Act(Action_Of(ACTION_GIVE, 32, 2, 100));
    EXPECT_EQ(Team_At(0)->GetFood(), 100);
    EXPECT_EQ(Team_At(1)->GetFood(), 100);
    EXPECT_EQ(Team_At(2)->GetFood(), 0);
    Act(Action_Of(ACTION_GIVE, 1, 0, 30));
    Act(Action_Of(ACTION_GIVE, 1, 1, 20));
    // Kinds are 0 ki, 1 ore and 2 food. Kind 3 is none of them, so its 1000 lands nowhere and the
    // food stays at the 100 of the first gift.
    Act(Action_Of(ACTION_GIVE, 1, 3, 1000));
    EXPECT_EQ(Team_At(1)->GetKi(), 30);
    EXPECT_EQ(Team_At(1)->GetOre(), 20);
    EXPECT_EQ(Team_At(1)->GetFood(), 100);
    Act(Action_Of(ACTION_GIVE, 6, 0, 30));  // no such team: nothing
}

TEST_F(TriggerActions, ASingleTeamsReinforcementsComeOnce) {
    Players(3);
    // Fires the table row itself, because the once-only rule is kept there: a single team's
    // reinforcement sets the row's actionCount to 0, so the second Fire adds nothing and team 1
    // has 4 fighters, not 8.
    Trigger_Table[0] = Action_Of(ACTION_REINFORCE, 1, WEST, outcome_test::FIGHTER, EAST, 4);
    Trigger_Count = 1;
    Fire(0);
    Fire(0);
    EXPECT_EQ(Count_Of(1, outcome_test::FIGHTER), 4);
    EXPECT_EQ(Trigger_Table[0].actionCount, 0);
    // Every team of the list: the count per team at every firing.
    Trigger_Table[0] = Action_Of(ACTION_REINFORCE, 32, WEST, outcome_test::FIGHTER, EAST, 2);
    // Two firings of 2 give each team 4. Team 1 still has its 4 from the single-team part and so
    // stands at 8, and actionCount keeps its 2.
    Fire(0);
    Fire(0);
    EXPECT_EQ(Count_Of(0, outcome_test::FIGHTER), 4);
    EXPECT_EQ(Count_Of(1, outcome_test::FIGHTER), 8);
    EXPECT_EQ(Count_Of(2, outcome_test::FIGHTER), 4);
    EXPECT_EQ(Trigger_Table[0].actionCount, 2);
}

TEST_F(TriggerActions, AReinforcementIsAUnitOnly) {
    Players(2);
    EXPECT_EQ(Reinforce(0, outcome_test::CENTRE, 0, 0, 0, 0), 0);
    EXPECT_EQ(Count_Of(0, outcome_test::CENTRE), 0);
    EXPECT_EQ(Reinforce(5, outcome_test::FIGHTER, 0, 0, 0, 0), 0);
    Team_At(1)->outOfPlay = 1;
    // A team out of play is not an error as a missing team is: the call returns 1, but no fighter
    // appears.
    EXPECT_EQ(Reinforce(1, outcome_test::FIGHTER, 0, 0, 0, 0), 1);
    EXPECT_EQ(Count_Of(1, outcome_test::FIGHTER), 0);
}

TEST_F(TriggerActions, TheSelectedPlayerWinsTheOthersLose) {
    Players(3);
    // Puts team 1 in a group of its own, so that selectors 16 and 17, which are alliance groups 0
    // and 1, name different sides.
    Team_At(1)->mapAllianceGroup = 1;
    const struct {
        i32 player, state;
    } cases[] = {{0, LOOP_VICTORY},
                 {2, LOOP_DEFEAT},
                 {32, LOOP_VICTORY},
                 {16, LOOP_VICTORY},
                 {17, LOOP_DEFEAT}};
    for (const auto& c : cases) {
        // The state is set back for every case, or a victory left by the case before would let an
        // action that changes nothing pass.
        GameLoopState = LOOP_NEW_GAME;
        Act(Action_Of(ACTION_VICTORY, c.player));
        // The loop state follows the local team, here team 0: selectors 0, 32 and 16 take it in
        // and give victory, while 2 and 17 leave it out and give defeat.
        EXPECT_EQ(GameLoopState, c.state) << c.player;
    }
}

TEST_F(TriggerActions, LocalActionsActWhereTheirPlayerIsLocal) {
    Players(2);
    // With two players there is no team 4. Selecting it is allowed but reaches nobody, so no line
    // is shown.
    Act(Action_Of(ACTION_MESSAGE, 4, 0, MESSAGE));
    EXPECT_TRUE(g_lines.empty());
    // Selector 32 takes in both players yet adds one line, not two, as the message is shown for
    // the local player alone. The second line comes from selector 0.
    Act(Action_Of(ACTION_MESSAGE, 32, 0, MESSAGE));
    Act(Action_Of(ACTION_MESSAGE, 0, 0, MESSAGE));
    EXPECT_EQ(g_lines, (std::vector<std::string>{"Hold the east", "Hold the east"}));
}

TEST_F(TriggerActions, WakingRousesTheSelectedTeamsSleepersInTheLocation) {
    Players(2);  // three teams with the neutral one
    Unit* east0 = CreateUnitAt(outcome_test::FIGHTER, Pack_XY(700, 700), 0, 0, 0, 1);
    Unit* west0 = CreateUnitAt(outcome_test::FIGHTER, Pack_XY(100, 100), 0, 0, 0, 1);
    Unit* east1 = CreateUnitAt(outcome_test::FIGHTER, Pack_XY(800, 800), 0, 1, 0, 1);
    Unit* worker = CreateUnitAt(outcome_test::WORKER, Pack_XY(750, 750), 0, 1, 0, 1);
    Unit* neutral = CreateUnitAt(outcome_test::FIGHTER, Pack_XY(720, 720), 0, 2, 0, 1);
    // Unless east0 began asleep, the check that it woke would pass without the action doing
    // anything.
    ASSERT_TRUE(east0->IsDormant() && west0->IsDormant() && neutral->IsDormant());
    // Class 3 filters by flag 8. Each unit left asleep fails one test: west0 its place, the worker
    // its flag, the neutral fighter its team.
    Act(Action_Of(ACTION_WAKE, 32, EAST, 3));
    EXPECT_FALSE(east0->IsDormant());
    EXPECT_FALSE(east1->IsDormant());
    EXPECT_TRUE(west0->IsDormant());
    EXPECT_TRUE(worker->IsDormant()) << "flag 4, not 8";
    EXPECT_TRUE(neutral->IsDormant()) << "the last team is not in the list";
}

// The computer teams in play ask for their build order and plan.
TEST_F(TriggerActions, CampaignOrdersStartTheComputerTeamsPlanners) {
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    for (const MakeTeamInfo& s : {Slot(0, 0, 1), Slot(0, 1, 0), Slot(0, 1, 0)})
        RegisterTeamSlot(&s);
    // The neutral slot goes in last because the team list leaves out the last team. Without it
    // team 2 would be dropped for that reason and not for being out of play.
    RegisterNeutralTeamSlot();
    ASSERT_EQ(CreateTeams(), 1);
    GetGameInfoManager()->subType = MAP_SETTINGS;
    Team_At(2)->outOfPlay = 1;
    Act(Action_Of(ACTION_CAMPAIGN_ORDERS, 16));  // teams 0..2 of group 0
    EXPECT_EQ(Team_At(0)->plannerEnabled, 0) << "a human team";
    EXPECT_EQ(Team_At(1)->plannerEnabled, 1);
    EXPECT_EQ(Team_At(2)->plannerEnabled, 0) << "out of play";
}

TEST_F(TriggerActions, ActionsWithABadSelectorAreFatal) {
    Players(2);
    for (i32 code : {ACTION_VICTORY, ACTION_ATTACK_WAVE, ACTION_MARK, ACTION_UNMARK,
                     ACTION_CENTRE_VIEW, ACTION_MESSAGE, ACTION_WAKE, ACTION_CAMPAIGN_ORDERS,
                     ACTION_REINFORCE, ACTION_GIVE, ACTION_LANDING})
        EXPECT_TRUE(Trigger_ActionReadsPlayer(code)) << code;
    // Selector 9 lies between the single teams, which end at 7, and the alliance groups, which
    // begin at 16. EXPECT_DEATH runs the action in a child process and matches its error output,
    // so this process goes on to the lines below.
    for (i32 code : {ACTION_VICTORY, ACTION_MARK, ACTION_REINFORCE})
        EXPECT_DEATH(Act(Action_Of(code, 9)), "161162") << code;
    // No selector here: a variable number, a countdown value.
    Act(Action_Of(ACTION_VARIABLE, 9, 0, 1));
    Act(Action_Of(ACTION_START_COUNTDOWN, 99));
    EXPECT_EQ(Countdown_Get(), 99);
}

TEST_F(TriggerActions, TheCountdownCountsDownOncePerTickEventToZero) {
    Players(2);
    Act(Action_Of(ACTION_START_COUNTDOWN, 30));
    std::vector<i32> seen;
    // The value is read before each tick, so seen[k] is the countdown after k ticks: 30 at k = 0,
    // 1 at k = 29 and 0 at k = 30.
    for (i32 k = 0; k < 31; ++k) {
        seen.push_back(Countdown_Get());
        Tick_Event();
    }
    EXPECT_EQ(seen.front(), 30);
    EXPECT_EQ(seen[29], 1);
    EXPECT_EQ(seen[30], 0);
    // The count of 30 has already had 31 ticks; one more must leave it at 0 and not carry it
    // below.
    Tick_Event();
    EXPECT_EQ(Countdown_Get(), 0);
    Act(Action_Of(ACTION_STOP_COUNTDOWN));
    EXPECT_EQ(Countdown_Get(), 0);
    // Starting after a stop shows the new value again. A second hook would take off two for each
    // tick, hence the count of hooks.
    ASSERT_EQ(Countdown_Start(5), 1);
    EXPECT_EQ(Countdown_Get(), 5);
    EXPECT_EQ(Countdown_Hooks(), 1);
}

TEST_F(TriggerActions, AStoppedCountdownKeepsCountingUnseen) {
    Players(2);
    EXPECT_EQ(Countdown_Stop(), 0) << "no hook yet";
    ASSERT_EQ(Countdown_Start(10), 1);
    EXPECT_EQ(Countdown_Stop(), 1);
    Tick_Event();
    Tick_Event();
    // Stopping hides the value but leaves the hook: Countdown_Get gives 0 while Countdown_Value
    // goes from 10 to 8 over the two ticks. A 0 from Countdown_Get therefore does not prove that
    // the count has run out.
    EXPECT_EQ(Countdown_Get(), 0);
    EXPECT_EQ(Countdown_Value, 8);
}

TEST_F(TriggerActions, ALandingWithoutArmedUnitsLeavesNoGroup) {
    Players(2);
    At(outcome_test::WORKER, 0, 100, 100);  // not armed
    TeamRecord* team = Team_At(0);
    auto children = [](const UnitContainer* c) {
        i32 n = 0;
        for (const UnitContainer* k = c->firstChild; k; k = k->nextSibling) ++n;
        return n;
    };
    // Taken before the landing, since the default base may already have children; an equal count
    // afterwards means no group was left behind.
    const i32 before = children(team->defaultBase);
    u32 w1 = 0, w2 = 0, e1 = 0, e2 = 0;
    Trigger_LocationRect(WEST, &w1, &w2);
    Trigger_LocationRect(EAST, &e1, &e2);
    // The worker stands in the west, the first rectangle, but is unarmed. Having nobody to send is
    // no failure and returns 1; with subType 0 the same call returns 0.
    EXPECT_EQ(LandingAttack(0, 0, w1, w2, e1, e2), 1);
    EXPECT_EQ(children(team->defaultBase), before);
    GetGameInfoManager()->subType = 0;
    EXPECT_EQ(LandingAttack(0, 0, w1, w2, e1, e2), 0);
}

TEST_F(TriggerActions, TheMapsListsAllowAndPresetInItsOwnGamesOnly) {
    Players(2);
    // Team -1 is the entry for all teams. For ids such as 20050 kind 2 locks, 1 allows, and 3
    // allows and presets. For ids such as 1010 kind 1 locks instead, and kind 3 allows without a
    // preset, so a kind means nothing without its id range.
    Team_Id_List.SetKind(-1, 20050, 2);
    Team_Id_List.SetKind(-1, 20051, 2);
    Team_Id_List.SetKind(0, 20051, 1);
    Team_Id_List.SetKind(-1, 20052, 3);
    Team_Id_List.SetKind(1, 1010, 1);
    Team_Id_List.SetKind(-1, 1011, 3);
    const struct {
        i32 team, id, allowed, preset;
    } cases[] = {
        {0, 20050, 0, 0},                    // the all-teams entry locks it
        {0, 20051, 1, 0},                    // the team's own entry wins
        {1, 20051, 0, 0}, {0, 20052, 1, 1},  // done from the start
        {1, 1010, 0, 0},  {0, 1010, 1, 0},  {0, 1011, 1, 0}, {0, 20099, 1, 0},  // no entry
        {0, 5, 1, 0},  // outside both ranges
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAllowedByMapSettings(c.team, c.id), c.allowed) << c.team << " " << c.id;
        EXPECT_EQ(IsPresetByMapSettings(c.team, c.id), c.preset) << c.team << " " << c.id;
    }
    // With subType 0 the entries are still in the list but have no effect: even the locked 20050
    // is allowed, and 20052 is no longer preset.
    GetGameInfoManager()->subType = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(IsAllowedByMapSettings(c.team, c.id), 1);
        EXPECT_EQ(IsPresetByMapSettings(c.team, c.id), 0);
    }
}

}  // namespace
