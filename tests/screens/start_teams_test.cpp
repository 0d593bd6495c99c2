// The battle's teams from the set-up: the skirmish slots' factions, colours,
// teams and players on the demo definitions, the map's own records under
// MAP SETTING and in a campaign; the skirmish's session switches and speed.
#include "screens/start/start_teams.h"

#include <cstring>

#include "ai/team/team_slots.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_hooks.h"
#include "netgame/setup/net_start.h"
#include "screens/frame/front_frame.h"
#include "screens/rows/player_rows.h"
#include "tests/screens/local_room_fixture.h"

namespace room_test {
namespace {

// Registration appends to the global Team_Slots and Team_Slot_Count, so both are cleared before
// and after a test, and also between two registrations inside one.
class StartTeams : public LocalRoomTest {
  protected:
    void SetUp() override {
        LocalRoomTest::SetUp();
        Clear_Team_Slots();
    }
    void TearDown() override {
        Clear_Team_Slots();
        LocalRoomTest::TearDown();
    }
    static void Clear_Team_Slots() {
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
    }
    // The local player's id is what makes the registered team the local one. With no colour given,
    // registration has to find a free one.
    static void Human(i32 i, i32 colour = SLOT_COLOUR_NONE) {
        Reset_Net_Slot(&Slot(i), SLOT_HUMAN);
        Slot(i).playerId = LOCAL_PLAYER_ID;
        Slot(i).colour = colour;
        Slot(i).faction = FACTION_TECH1;
    }
    static i32 Colour(i32 index) { return static_cast<i32>(Player_Colors[index]); }
    // A team's starting ore is expected to equal the ore cost of one definition per tribe. Tribe
    // 3, the observer's, falls to the same definition as tribe 0.
    static i32 Centre_Ore(i32 tribe) {
        const i32 centre = tribe == 2 ? 1515 : tribe == 1 ? 1550 : 1548;
        return Load_Definition(static_cast<u16>(centre))->GetOreCost();
    }
};

TEST_F(StartTeams, FactionsGiveTribeAndLeader) {
    struct Case {
        i32 faction, tribe, leader;
    };
    // Values that are no known faction, such as 7 and -3, do not fail: they give tribe 1 with
    // leader 0. An observer gets a tribe of its own, 3, with leader 2.
    const Case cases[] = {{FACTION_POWER1, 1, 2},
                          {FACTION_POWER2, 1, 3},
                          {FACTION_TECH1, 0, 0},
                          {FACTION_TECH2, 0, 1},
                          {FACTION_MAGIC1, 2, 4},
                          {FACTION_MAGIC2, 2, 5},
                          {FACTION_OBSERVER, 3, 2},
                          {7, 1, 0},
                          {-3, 1, 0}};
    // Two starts are prepared but one team is expected, since a slot without a player gives none.
    Prepare_Starts({{0}, {0}});
    for (const Case& c : cases) {
        Clear_Team_Slots();
        Slot(0).faction = c.faction;
        ASSERT_EQ(RegisterSkirmishTeam(), 1);
        ASSERT_EQ(Team_Slot_Count, 1) << c.faction;
        const MakeTeamInfo& t = Team_Slots[0];
        // The unary plus hands the check a promoted copy of the field instead of the field itself.
        EXPECT_EQ(+t.tribe, c.tribe) << c.faction;
        EXPECT_EQ(+t.nation, c.leader) << c.faction;
        EXPECT_EQ(+t.ore, Centre_Ore(c.tribe)) << c.faction;
        EXPECT_EQ(+t.food, 700);
        EXPECT_EQ(+t.computer, 0);
        EXPECT_EQ(+t.local, 1);
        EXPECT_EQ(+t.playerId, LOCAL_PLAYER_ID);
    }
}

// Slots 0, 1, 2, 4 and 6 hold players, so five teams come out. The open slot 3 leaves no gap in
// Team_Slots, which is why the index of a team and that of its slot differ from there on.
TEST_F(StartTeams, SlotsBecomeTeamsInSlotOrder) {
    Prepare_Starts({{0}, {0}, {0}, {0}, {0}});
    Human(0, 3);
    Computer(1, 4);
    Slot(1).colour = 3;  // taken by slot 0: the first free
    Slot(1).faction = FACTION_MAGIC1;
    Computer(2, SLOT_TEAM_OBSERVER);
    Slot(2).faction = FACTION_POWER1;
    Reset_Net_Slot(&Slot(3), SLOT_OPEN);
    Computer(4, SLOT_TEAM_UNUSED);  // a map start's -1 is no team
    Slot(4).colour = 0;
    Slot(4).faction = FACTION_TECH2;
    // Group 20 is outside the accepted range and, like the unused value of slot 4, ends as group
    // 0.
    Computer(6, 20);
    Slot(6).faction = FACTION_TECH2;
    ASSERT_EQ(RegisterSkirmishTeam(), 1);
    ASSERT_EQ(Team_Slot_Count, 5);
    struct Want {
        i32 colour, computer, local, tribe, leader, group;
    };
    // Colours go out in slot order. Slot 0 keeps 3; slot 1 wants 3 and gets 0; slot 2 names none
    // and gets 1; slot 4 wants 0, now taken, and gets 2; slot 6 gets 4 because 3 is gone. The
    // observer team overrides the faction of slot 2, giving tribe 3 and leader 2.
    const Want want[] = {{Colour(3), 0, 1, 0, 0, 0},
                         {Colour(0), 1, 0, 2, 4, 4},
                         {Colour(1), 1, 0, 3, 2, SLOT_TEAM_OBSERVER},
                         {Colour(2), 1, 0, 0, 1, 0},
                         {Colour(4), 1, 0, 0, 1, 0}};
    for (i32 k = 0; k < 5; ++k) {
        const MakeTeamInfo& t = Team_Slots[k];
        EXPECT_EQ(+t.colour, want[k].colour) << k;
        EXPECT_EQ(+t.computer, want[k].computer) << k;
        EXPECT_EQ(+t.local, want[k].local) << k;
        EXPECT_EQ(+t.tribe, want[k].tribe) << k;
        EXPECT_EQ(+t.nation, want[k].leader) << k;
        EXPECT_EQ(+t.allianceGroup, want[k].group) << k;
    }

    // Nine players holding the eight colours: the last one is white.
    Clear_Team_Slots();
    // Slot 0 still holds the human from above, so with slots 1 to 8 filled there are nine players.
    // Slot 8 asks for colour 2, which is taken, and none of the eight is left.
    for (i32 i = 1; i < NET_SLOT_COUNT; ++i) Computer(i);
    for (i32 i = 0; i < 8; ++i) Slot(i).colour = i;
    Slot(8).colour = 2;
    ASSERT_EQ(RegisterSkirmishTeam(), 1);
    ASSERT_EQ(Team_Slot_Count, 9);
    EXPECT_EQ(+Team_Slots[8].colour, Colour(8));
}

// The pick is written back into the slot, so the set-up and the registered team agree on the
// faction afterwards.
TEST_F(StartTeams, RandomFactionsArePickedFromTheSidesMaskAndWrittenBack) {
    Prepare_Starts({{0}, {0}, {0}});
    Human(0);
    Slot(0).faction = FACTION_RANDOM;
    Slot(0).sidesMask = SIDE_POWER;
    Computer(1);
    Slot(1).sidesMask = SIDE_MAGIC;
    Computer(2);
    Slot(2).sidesMask = 0;
    Game_Srand(4242);
    // Takes the draws in advance and then seeds again with the same number, so registration must
    // use the same three values. This fixes one draw per random slot, in slot order; an extra draw
    // in between would fail the test.
    const i32 draws[] = {GameRandom(), GameRandom(), GameRandom()};
    Game_Srand(4242);
    ASSERT_EQ(RegisterSkirmishTeam(), 1);
    for (i32 i = 0; i < 3; ++i) {
        EXPECT_EQ(Slot(i).faction, Pick_Allowed_Faction(Slot(i).sidesMask, draws[i])) << i;
        EXPECT_EQ(+Team_Slots[i].tribe, Tribe_For_Faction(Slot(i).faction).tribe) << i;
    }
    // Fixed results beside the computed ones: a mask with one side leaves no choice of tribe, so
    // power gives 1 and magic 2.
    EXPECT_EQ(+Team_Slots[0].tribe, 1);
    EXPECT_EQ(+Team_Slots[1].tribe, 2);
}

// A hero war gives a team the heroes of the sides its computer player may
// take when its faction was a random choice; a human's team, a computer
// player of a chosen faction and a closed slot's place give none (every
// side). The teams are numbered as registered, closed slots skipped.
TEST_F(StartTeams, TheSidesOfAComputerPlayersRandomChoiceAreKeptForItsTeam) {
    Prepare_Starts({{0}, {0}, {0}, {0}, {0}});
    Human(0);
    // The human's choice is random and has a mask too, yet it must not be remembered for its team.
    Slot(0).faction = FACTION_RANDOM;
    Slot(0).sidesMask = SIDE_POWER;
    Computer(1);
    Slot(1).sidesMask = SIDE_MAGIC;
    Computer(3);
    Slot(3).faction = FACTION_TECH1;
    Slot(3).sidesMask = SIDE_POWER;
    Computer(4);
    Slot(4).sidesMask = SIDE_MAGIC | SIDE_TECH;
    ASSERT_EQ(RegisterSkirmishTeam(), 1);
    ASSERT_EQ(Team_Slot_Count, 4);
    // Slot 2 has no player, so teams 0 to 3 come from slots 0, 1, 3 and 4. The fifth value asks
    // for a team that was not registered, which gives 0 just as an index out of range does.
    const i32 want[] = {0, SIDE_MAGIC, 0, SIDE_MAGIC | SIDE_TECH, 0};
    for (i32 t = 0; t < 5; ++t) EXPECT_EQ(Skirmish_Random_Sides(t), want[t]) << t;
    EXPECT_EQ(Skirmish_Random_Sides(-1), 0);
    EXPECT_EQ(Skirmish_Random_Sides(MAX_TEAMS), 0);
    // The next skirmish's registration forgets them.
    Clear_Team_Slots();
    Computer(1);
    Slot(1).faction = FACTION_POWER1;
    ASSERT_EQ(RegisterSkirmishTeam(), 1);
    // Team 1 had the magic side before; its player now has a chosen faction, so the old mask must
    // be gone.
    EXPECT_EQ(Skirmish_Random_Sides(1), 0);
}

TEST_F(StartTeams, MapSettingTakesTheMapsRecordsWithTheSlotsPlayers) {
    // Set-up kinds 2, 1 and 0 give tribes 0, 1 and 2.
    Prepare_Starts({{0, 2}, {1, 1}, {0, 0}});
    ASSERT_EQ(LocalRoom_ChangeGameType(GAMETYPE_MAP_SETTING), 1);
    Slot(1).colour = 2;
    // Colour 2 already belongs to slot 1, so this slot falls back to the first free one: slot 0
    // has taken 0, which leaves 1.
    Slot(2).colour = 2;
    Slot(2).team = SLOT_TEAM_OBSERVER;
    ASSERT_EQ(RegisterSkirmishUserMapSettingTeam(), 1);
    ASSERT_EQ(Team_Slot_Count, 3);
    EXPECT_EQ(+Team_Slots[0].local, 1);
    EXPECT_EQ(+Team_Slots[0].computer, 0);
    EXPECT_EQ(+Team_Slots[0].tribe, 0);
    EXPECT_EQ(+Team_Slots[0].colour, Colour(0));
    EXPECT_EQ(+Team_Slots[1].computer, 1);
    EXPECT_EQ(+Team_Slots[1].local, 0);
    EXPECT_EQ(+Team_Slots[1].tribe, 1);
    EXPECT_EQ(+Team_Slots[1].colour, Colour(2));
    EXPECT_EQ(+Team_Slots[1].ore, Centre_Ore(1));
    // The third record is not a computer's, but the player in its slot is, and the player decides.
    EXPECT_EQ(+Team_Slots[2].computer, 1);
    EXPECT_EQ(+Team_Slots[2].colour, Colour(1));
    // The observer team also wins over the map: kind 0 would have given tribe 2.
    EXPECT_EQ(+Team_Slots[2].tribe, 3);
    EXPECT_EQ(+Team_Slots[2].nation, 2);
    // Under this game type the groups are 0 even for the observer, while a skirmish stores the
    // observer value there.
    for (i32 k = 0; k < 3; ++k) EXPECT_EQ(+Team_Slots[k].allianceGroup, 0) << k;
}

TEST_F(StartTeams, AHumanOnAComputersRecordIsFatal) {
    Prepare_Starts({{0}, {1}});
    // Copies the human onto the slot whose record is marked for a computer, the mismatch that
    // registration must stop at.
    Slot(1) = Slot(0);
    defs_test::Expect_Fatal(
        [] {
            Install_Fatal_Report();
            RegisterSkirmishUserMapSettingTeam();
        },
        7773560, "An AI should cntrl this team, not a human.");
    // With the start section gone, registration stops with a different report. The number and text
    // tell the two cases apart, so the section may be freed only after the first check.
    Free_Start_Section();
    defs_test::Expect_Fatal(
        [] {
            Install_Fatal_Report();
            RegisterSkirmishUserMapSettingTeam();
        },
        7771958, "InitGame");
}

// Records are searched in order: the first is a computer's, the second becomes the local team, and
// the third is neither local nor computer. Colours follow the record's index, as a campaign has no
// slots to choose them.
TEST_F(StartTeams, ACampaignsFirstNonComputerRecordIsLocal) {
    Save_Map(Map_Of({{1}, {0}, {0}}));
    ASSERT_EQ(RegisterSingleGameTeam(), 1);
    ASSERT_EQ(Team_Slot_Count, 3);
    const i32 local[] = {0, 1, 0};
    const i32 computer[] = {1, 0, 0};
    for (i32 k = 0; k < 3; ++k) {
        EXPECT_EQ(+Team_Slots[k].local, local[k]) << k;
        EXPECT_EQ(+Team_Slots[k].computer, computer[k]) << k;
        EXPECT_EQ(+Team_Slots[k].colour, Colour(k)) << k;
        EXPECT_EQ(+Team_Slots[k].food, 700) << k;
    }
    Clear_Team_Slots();
    Free_Start_Section();
    // Without a start section the campaign's registration returns 0 instead of stopping the game,
    // and neither this call nor the next may leave a team behind.
    EXPECT_EQ(RegisterSingleGameTeam(), 0);
    EXPECT_EQ(StartGame_Teams(GAME_NETWORK), 0);
    EXPECT_EQ(Team_Slot_Count, 0);
}

// The hook the game start calls: the game type's registration, the neutral
// team and the teams built, the local player's team the local team.
TEST_F(StartTeams, TheGameStartBuildsTheTeamsOfItsGameType) {
    // The instance table and the scheduler are started before teams are built and ended in reverse
    // order after the last case.
    Start_Inst_Table();
    ASSERT_EQ(Scheduler_Init(256), 1);
    struct Case {
        i32 gameType, subType, teams, local;
    };
    // The team counts include the neutral one. A plain skirmish has two players, so 2 + 1 = 3;
    // subType 1 and the campaign take the map's three records, so 3 + 1 = 4. The campaign's first
    // record is a computer's, which makes team 1 the local one.
    const Case cases[] = {
        {GAME_SKIRMISH, 0, 3, 0}, {GAME_SKIRMISH, 1, 4, 0}, {GAME_CAMPAIGN, 0, 4, 1}};
    for (const Case& c : cases) {
        Prepare_Starts({{0}, {1}, {0}});
        Computer(1, 2);
        GameInfoManager* gim = GetGameInfoManager();
        gim->gameType = c.gameType;
        gim->subType = c.subType;
        if (c.gameType == GAME_CAMPAIGN) Save_Map(Map_Of({{1}, {0}, {0}}));
        ASSERT_EQ(StartGame_Teams(c.gameType), 1);
        ASSERT_EQ(gim->teamCount, c.teams) << c.gameType << c.subType;
        EXPECT_EQ(gim->localTeam, gim->teams[c.local]) << c.gameType << c.subType;
        // The neutral team is built last, so it has the highest index and does not shift the
        // players' teams.
        EXPECT_EQ(gim->FindNeutralTeam(), gim->teams[c.teams - 1]);
        // The built teams are deleted, the manager reset and the slots cleared, so that the next
        // case counts from zero.
        gim->DeleteAll();
        gim->Reset();
        Clear_Team_Slots();
    }
    Scheduler_Shutdown();
    Free_Inst_Table();
}

TEST_F(StartTeams, ASkirmishTakesItsSwitchesAndSpeed) {
    Prepare_Starts({{0}, {0}});
    Settings().gameType = GAMETYPE_HERO_WARS;
    Settings().options[OPTION_SHOW_GAME_CLOCK] = SLOT_READY_CHECKED;
    Settings().gameSpeed = 255;
    Net_Session_Switches = {};
    // Outside a skirmish the call still succeeds but must leave the session switches at zero,
    // although the room's settings are filled in.
    GetGameInfoManager()->gameType = GAME_CAMPAIGN;
    EXPECT_EQ(NetStartGame(nullptr, 0), 1);
    EXPECT_EQ(Net_Session_Switches.gameType, 0);
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    EXPECT_EQ(NetStartGame(nullptr, 0), 1);
    EXPECT_EQ(Net_Session_Switches.gameType, GAMETYPE_HERO_WARS);
    EXPECT_EQ(Net_Session_Switches.gameClock, SLOT_READY_CHECKED);
    // Install_Net_Start changes global hooks, so the present ones are kept here and put back once
    // the checks are done.
    const GameInfoHooks before = Game_Info_Hooks;
    const NetworkHooks network = Network_Hooks;
    const ShellHookFn reset = Shell_Hooks.NetReset;
    Install_Net_Start();
    // The hook answers from the session switches: the checked option gives 1 now, and 0 after the
    // reset has cleared them.
    EXPECT_EQ(Game_Info_Hooks.showGameClock(), 1);
    EXPECT_EQ(BeginNetGame(), 1);
    EXPECT_EQ(Run_Hook(Shell_Hooks.NetReset), 1);  // the next game starts without them
    EXPECT_EQ(Game_Info_Hooks.showGameClock(), 0);
    EXPECT_EQ(Net_Session_Switches.gameType, 0);
    Shell_Hooks.NetReset = reset;
    Game_Info_Hooks = before;
    Network_Hooks = network;

    // With the speed setting at 255 the argument 1 leaves 127 remembered. The call with 0 then
    // gives 255 again, so it goes by the setting and not by the speed remembered last.
    EXPECT_EQ(Start_SetGameSpeed(1), 1);
    EXPECT_EQ(Remembered_Game_Speed, 127);
    EXPECT_EQ(Start_SetGameSpeed(0), 1);
    EXPECT_EQ(Remembered_Game_Speed, 255);
    Net_Session_Switches = {};
}

}  // namespace
}  // namespace room_test
