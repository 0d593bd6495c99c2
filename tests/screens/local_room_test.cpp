// The skirmish room's rules on writer-built maps: preparing the block, the
// start rule, unique colours, the game type change with MAP SETTING, placing
// the local player and handing the set-up to the game.
#include <functional>

#include "core/shell/fatal_error.h"
#include "tests/screens/local_room_fixture.h"

namespace room_test {
namespace {

using mapfile::MapFile;

// Checks the room's rules without its screen, calling the LocalRoom functions on maps saved for
// each test. Preparing comes first: it reads the map's size and starts into the settings, resets
// the slots and places the local player in slot 0. Tests then edit slots directly, ask for a
// colour, a game type or an enable mask, and read the shared block again. Record_Display collects
// which rows the rules asked to redraw, so where it is called decides which redraws are counted.
// Handing over starts the session through a network hook that some tests replace.
TEST_F(LocalRoomTest, PreparingReadsTheMapAndPlacesTheLocalPlayer) {
    Record_Display();
    // Set to 1 so that the 0 expected below proves that preparing clears it.
    GetGameInfoManager()->subType = 1;
    Prepare_Starts({{0, 2, 0}, {1, 1, 0}, {0, 0, 0}});
    EXPECT_STREQ(Settings().mapPath, "MAP/TEST.MAP");
    EXPECT_STREQ(Settings().mapName, "TEST");
    // The width is twice the column count of the map, while the height is the plain row count.
    EXPECT_EQ(Settings().width, DEMO_MAP_COLUMNS * 2);
    EXPECT_EQ(Settings().height, DEMO_MAP_ROWS);
    EXPECT_EQ(Settings().players, 3);
    EXPECT_EQ(Settings().gameSpeed, 127);
    EXPECT_EQ(Settings().JoinStatus, 1);
    EXPECT_EQ(Settings().gameType, GAMETYPE_NORMAL);
    EXPECT_EQ(GetGameInfoManager()->subType, 0);
    EXPECT_EQ(Get_Local_Map_Starts()->count, 3);
    // A start here is written as kind, nation and team, so {1, 1, 0} is a computer's start of
    // nation 1 without a team.
    EXPECT_EQ(Get_Local_Map_Starts()->entries[1].kind, MAP_START_COMPUTER);

    EXPECT_EQ(Slot(0).state, SLOT_HUMAN);
    EXPECT_EQ(Slot(0).playerId, LOCAL_PLAYER_ID);
    EXPECT_STREQ(Slot(0).name, "Player1");
    EXPECT_EQ(Slot(0).colour, SLOT_COLOUR_NONE);
    EXPECT_EQ(Slot(0).faction, FACTION_RANDOM);
    EXPECT_EQ(Slot(0).sidesMask, SIDES_ALL);
    EXPECT_EQ(Slot(0).version, NETSLOT_VERSION);
    for (i32 i = 1; i < NET_SLOT_COUNT; ++i) {
        EXPECT_EQ(Slot(i).state, SLOT_CLOSED) << i;
        EXPECT_EQ(Slot(i).sidesMask, 0) << i;
        // Closed slots carry the version word too, although their sides mask is 0.
        EXPECT_EQ(Slot(i).version, NETSLOT_VERSION) << i;
    }
    // The display was recorded from before the preparing, and row 0 is the sole row redrawn.
    EXPECT_EQ(Shown, (std::vector<i32>{0}));
    EXPECT_EQ(Enabled, (std::vector<std::pair<i32, i32>>{{0, 0}}));

    LocalRoom_Leave();
    EXPECT_EQ(Settings().players, 0);
    EXPECT_EQ(Settings().mapPath[0], '\0');
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) EXPECT_EQ(Slot(i).state, SLOT_CLOSED) << i;
}

// The rules on maps built for each case: what the case does to the
// prepared block, and what it must give.
TEST_F(LocalRoomTest, EdgeCasesOfTheRules) {
    // The map is altered before it is saved, act runs on the prepared block, and check runs last.
    struct Case {
        const char* what;
        std::function<void(MapFile&)> map;
        std::function<void()> act;
        std::function<void()> check;
    };
    // The case lambdas hold these lists by reference, so they must stay alive until the loop has
    // ended. Fields left out of a start are zero: a player's start, nation 0, no team.
    const std::vector<Start> three = {{0}, {0}, {0}};
    const std::vector<Start> four = {{0}, {0}, {0}, {0}};
    const Case cases[] = {
        {"one player start: players 1, every start refused", [](MapFile& m) { m = Map_Of({{0}}); },
         [] { Computer(1); },
         [] {
             // The computer sits in slot 1, past the single start, and so gives the local player
             // no opponent.
             EXPECT_EQ(Settings().players, 1);
             EXPECT_EQ(LocalRoom_CanStart(), 0);
         }},
        {"local player and two computers all on TA: refused",
         [&](MapFile& m) { m = Map_Of(three); },
         [] {
             // Slots 0, 1 and 2 all carry team 1, which leaves nobody to play against.
             Slot(0).team = 1;
             Computer(1, 1);
             Computer(2, 1);
         },
         [] { EXPECT_EQ(LocalRoom_CanStart(), 0); }},
        {"one of the computers on TB: allowed", [&](MapFile& m) { m = Map_Of(three); },
         [] {
             // Teams 1, 1 and 2: a single slot on another team is enough.
             Slot(0).team = 1;
             Computer(1, 1);
             Computer(2, 2);
         },
         [] { EXPECT_EQ(LocalRoom_CanStart(), 1); }},
        {"one of the computers on no team: allowed", [&](MapFile& m) { m = Map_Of(three); },
         [] {
             // Team 0 means no team and allies with nobody, so slot 1 counts as an opponent of the
             // two on team 1.
             Slot(0).team = 1;
             Computer(1, 0);
             Computer(2, 1);
         },
         [] { EXPECT_EQ(LocalRoom_CanStart(), 1); }},
        {"local player and a computer both on no team: allowed",
         [&](MapFile& m) { m = Map_Of(three); }, [] { Computer(2, 0); },
         [] { EXPECT_EQ(LocalRoom_CanStart(), 1); }},
        {"the local player alone: refused", [&](MapFile& m) { m = Map_Of(three); }, [] {},
         [] { EXPECT_EQ(LocalRoom_CanStart(), 0); }},
        {"a computer beyond the map's players does not count",
         [](MapFile& m) {
             // Two starts cover slots 0 and 1; the computer in slot 2 lies beyond them.
             m = Map_Of({{0}, {0}});
         },
         [] { Computer(2, 0); }, [] { EXPECT_EQ(LocalRoom_CanStart(), 0); }},
        {"room status 0: refused", [&](MapFile& m) { m = Map_Of(three); },
         [] {
             // Slots 0 and 1 alone would satisfy the rule, so the refusal comes from the room
             // status.
             Computer(1, 0);
             Settings().JoinStatus = 0;
         },
         [] { EXPECT_EQ(LocalRoom_CanStart(), 0); }},
        {"row 3 picks row 5's colour: the lowest colour no other row has",
         [&](MapFile& m) { m = Map_Of(four); },
         [] {
             // Rows 5 and 6 lie past the four starts of the map, yet their colours count as taken.
             Slot(0).colour = 0;
             Slot(1).colour = 1;
             Slot(5).colour = 4;
             Slot(6).colour = 2;
         },
         [] {
             // Colour 4 belongs to row 5; 0, 1 and 2 are taken as well, which makes 3 the lowest
             // free one. Colour 5 is free and is given as asked, and choosing no colour is not
             // checked against other rows.
             EXPECT_EQ(LocalRoom_PickColour(3, 4), 3);
             EXPECT_EQ(Slot(3).colour, 3);
             EXPECT_EQ(LocalRoom_PickColour(3, 5), 5);
             EXPECT_EQ(LocalRoom_PickColour(3, SLOT_COLOUR_NONE), SLOT_COLOUR_NONE);
         }},
        {"all eight colours held by other rows: 8", [&](MapFile& m) { m = Map_Of(four); },
         [] {
             // Rows 0 to 7 now hold 0, 1, 2, 8, 4, 5, 6 and 7, so 3 is found in slot 8 alone.
             for (i32 i = 0; i < 8; ++i) Slot(i).colour = i == 3 ? 8 : i;
             Slot(8).colour = 3;
         },
         [] {
             // Row 8 is never shown: its colour does not count.
             EXPECT_EQ(LocalRoom_FreeColor(9, 3), 3);
             // Rows 1 and 3 both hold 1 now. Row 2 asks for 1 and gets 2, its own colour, because
             // a row does not block itself.
             Slot(3).colour = 1;
             EXPECT_EQ(LocalRoom_PickColour(2, 1), 2);
             // Row 3 holds 2 and row 2 holds 3, so for row 4 the colours 0 to 3 are taken and its
             // own 4 is the lowest left.
             Slot(2).colour = 3;
             Slot(3).colour = 2;
             EXPECT_EQ(LocalRoom_PickColour(4, 2), 4);
             // Each shown row holds the colour of its own index. An outside row finds nothing free
             // and gets the shared colour 8; row 3 asks for 5, which is taken, and keeps 3.
             for (i32 i = 0; i < 8; ++i) Slot(i).colour = i;
             EXPECT_EQ(LocalRoom_FreeColor(8, 8), 8);
             EXPECT_EQ(LocalRoom_PickColour(3, 5), 3);
         }},
        {"picking SHARE gives NORMAL", [&](MapFile& m) { m = Map_Of(three); },
         [] { Settings().gameType = GAMETYPE_HERO_WARS; },
         [] {
             // The choice is accepted with 1 even though NORMAL is stored in its place.
             EXPECT_EQ(LocalRoom_ChangeGameType(GAMETYPE_SHARE), 1);
             EXPECT_EQ(Settings().gameType, GAMETYPE_NORMAL);
             EXPECT_EQ(LocalRoom_ChangeGameType(GAMETYPE_HERO_WARS), 1);
             EXPECT_EQ(Settings().gameType, GAMETYPE_HERO_WARS);
             // A value outside the game types ends as NORMAL in the same way and also reports 1.
             EXPECT_EQ(LocalRoom_ChangeGameType(-4), 1);
             EXPECT_EQ(Settings().gameType, GAMETYPE_NORMAL);
         }},
        {"starting with players 4 and rows 2 and 3 closed: computers on team 9",
         [&](MapFile& m) { m = Map_Of(four); }, [] { Computer(1, 1); },
         [] {
             LocalRoom_HandOver();
             const i32 states[] = {SLOT_HUMAN, SLOT_COMPUTER, SLOT_COMPUTER, SLOT_COMPUTER,
                                   SLOT_CLOSED};
             // The four starts cover slots 0 to 3. Slots 2 and 3 were closed and become observers,
             // while slot 4 lies past the starts and stays closed.
             const i32 teams[] = {0, 1, SLOT_TEAM_OBSERVER, SLOT_TEAM_OBSERVER, 0};
             for (i32 i = 0; i < 5; ++i) {
                 EXPECT_EQ(Slot(i).state, states[i]) << i;
                 EXPECT_EQ(Slot(i).team, teams[i]) << i;
             }
         }},
        {"a map without the leading magic: the first two values are columns and rows",
         [](MapFile& m) {
             m.magic = false;
             m.version = 0;
             m.columns = 6;
             m.rows = 9;
             m.cells.clear();
             m.objects = {{2, 0, 0, 0}};
         },
         [] {},
         [] {
             // Six columns give a width of 12, and nine rows give a height of 9.
             EXPECT_EQ(Settings().width, 12);
             EXPECT_EQ(Settings().height, 9);
         }},
        {"a map that does not open: no size, no players, every start refused",
         [](MapFile& m) { m.rawTerrain = ""; }, [] {},
         [] {
             EXPECT_EQ(Settings().players, 0);
             EXPECT_EQ(LocalRoom_CanStart(), 0);
             EXPECT_EQ(LocalRoom_RowEnableMask(0, GAMETYPE_NORMAL), 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins with a fresh demo map, so the edits of one case do not reach the next.
        MapFile m = Demo_Map_File();
        c.map(m);
        std::string path = Save_Map(m);
        // The label of the case selects the path that does not exist. The words "does not open"
        // must stay in that label, or the case would run on the saved file.
        if (std::string(c.what).find("does not open") != std::string::npos)
            path = "Map/MISSING.MAP";
        // Preparing resets the slots and settings, so it has to come before act.
        Prepare(path);
        c.act();
        c.check();
    }
}

// The map list checks every map; the starts are the chosen map's all the
// same, and a map that fails its check has none.
TEST_F(LocalRoomTest, TheStartsAreTheChosenMapsWhateverWasCheckedLast) {
    const std::string four = Save_Map(Map_Of({{0}, {0}, {0}, {0}}), "FOUR.MAP");
    Save_Map(Map_Of({{0}, {1}}), "TWO.MAP");
    Prepare(four);
    EXPECT_EQ(Settings().players, 4);
    // TWO.MAP, saved after FOUR.MAP, has a computer's start. A count of 0 shows that the starts
    // came from the chosen map.
    EXPECT_EQ(Get_Local_Map_Starts()->CountByKind(MAP_START_COMPUTER), 0);

    MapFile broken = Map_Of({{0}, {0}, {0}});
    // Extra bytes at the end make the map fail its check. Its size is still read, but it gets no
    // players and every row is shut.
    broken.tail = "xyz";
    Prepare(Save_Map(broken, "BROKEN.MAP"));
    EXPECT_EQ(Settings().players, 0);
    EXPECT_EQ(Settings().width, DEMO_MAP_COLUMNS * 2);
    EXPECT_EQ(LocalRoom_RowEnableMask(0, GAMETYPE_NORMAL), 0u);
}

// Without a loaded header the list checks the map file first; a map that
// fails its check leaves the list as it was.
TEST_F(LocalRoomTest, TheStartListChecksAMapWhenNoHeaderIsLoaded) {
    const std::string path = Save_Map(Map_Of({{1, 5, 7}, {0, 3, 0}}));
    // Drops the header that is loaded, so the calls below have to check the file themselves.
    Free_Start_Section();
    MapPlayerStarts list{};
    // A marker value: it must survive the failed load and be replaced, not added to, by the good
    // one.
    list.count = 4;
    EXPECT_EQ(Load_Map_Player_Starts("Map/NONE.MAP", &list), 0);
    EXPECT_EQ(list.count, 4);
    ASSERT_EQ(Load_Map_Player_Starts(path.c_str(), &list), 1);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.entries[0].kind, MAP_START_COMPUTER);
    // The first start was {1, 5, 7}: a computer's, nation 5, which gives TECH2, and team 7.
    EXPECT_EQ(list.entries[0].team, 7);
    EXPECT_EQ(Faction_For_Start(list, 0), FACTION_TECH2);
    EXPECT_EQ(list.entries[1].kind, MAP_START_PLAYER);
    EXPECT_EQ(Faction_For_Start(list, 1), FACTION_MAGIC2);
    // A null list is refused even for a map that passes its check.
    EXPECT_EQ(Load_Map_Player_Starts(path.c_str(), nullptr), 0);
}

TEST_F(LocalRoomTest, HandingOverMakesUnusedStartsObserversAndBeginsTheSession) {
    // Static so that the hook can count without capturing anything. It is set to 0 separately
    // because a static keeps its value if the test runs again in the same process.
    static i32 starts = 0;
    starts = 0;
    Network_Hooks.netStartGame = [](const NetSession*, i32) {
        ++starts;
        return 1;
    };
    Prepare_Starts({{0}, {0}, {0}, {0}});
    Computer(1, 2);
    // Slot 2 is closed and slot 3 open; both count as unused and both become observers.
    Reset_Net_Slot(&Slot(3), SLOT_OPEN);
    GetGameInfoManager()->subType = 2;
    LocalRoom_HandOver();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(GetGameInfoManager()->gameType, GAME_SKIRMISH);
    EXPECT_EQ(GetGameInfoManager()->subType, 0);
    EXPECT_EQ(Slot(0).state, SLOT_HUMAN);
    EXPECT_EQ(Slot(1).team, 2);
    for (i32 i : {2, 3}) {
        EXPECT_EQ(Slot(i).state, SLOT_COMPUTER) << i;
        EXPECT_EQ(Slot(i).team, SLOT_TEAM_OBSERVER) << i;
    }
    EXPECT_EQ(Slot(4).state, SLOT_CLOSED);

    // A sub-type of 1, the one MAP SETTING sets, survives the hand-over, while the 2 from before
    // was turned into 0.
    GetGameInfoManager()->subType = 1;
    LocalRoom_HandOver();
    EXPECT_EQ(GetGameInfoManager()->subType, 1);
}

TEST_F(LocalRoomTest, ASessionThatCannotStartIsFatal) {
    Prepare_Starts({{0}, {0}});
    defs_test::Expect_Fatal(
        [] {
            Install_Fatal_Report();
            // A hook result of 0 means that the session did not start; the test above returns 1 to
            // let the hand-over finish.
            Network_Hooks.netStartGame = [](const NetSession*, i32) { return 0; };
            LocalRoom_HandOver();
        },
        3600, "Can't start Net game");
}

TEST_F(LocalRoomTest, PlacingAPlayerTakesAnOpenSlotOrRefuses) {
    Prepare_Starts({{0}, {0}, {0}});
    // Recording starts after the preparing, so the redraw of row 0 is not in the list.
    Record_Display();
    NetSlot record = Slot(0);
    record.playerId = 7;
    // Fills the whole name and leaves no terminator. The stored copy must be cut to 20 characters
    // with a zero after them.
    std::memset(record.name, 'x', sizeof record.name);
    // The state in the record is not taken over: the slot ends as human although the record says
    // closed.
    record.state = SLOT_CLOSED;
    EXPECT_EQ(LocalRoom_PlacePlayer(nullptr, 0), -1);
    EXPECT_EQ(LocalRoom_PlacePlayer(&record, -1), -1);  // no open slot
    EXPECT_EQ(LocalRoom_PlacePlayer(&record, 9), -1);
    Reset_Net_Slot(&Slot(4), SLOT_OPEN);
    Reset_Net_Slot(&Slot(6), SLOT_OPEN);
    // With -1 the lowest open slot is used, here 4 before 6.
    EXPECT_EQ(LocalRoom_PlacePlayer(&record, -1), 4);
    EXPECT_EQ(Slot(4).state, SLOT_HUMAN);
    EXPECT_EQ(Slot(4).playerId, 7);
    EXPECT_EQ(Slot(4).name[20], '\0');
    EXPECT_EQ(std::strlen(Slot(4).name), 20u);
    EXPECT_EQ(Shown, (std::vector<i32>{4}));
    // Player id 0 is refused even for an open slot, and slot 6 must stay the same byte for byte.
    record.playerId = 0;
    const NetSlot before = Slot(6);
    EXPECT_EQ(LocalRoom_PlacePlayer(&record, 6), -1);
    EXPECT_EQ(std::memcmp(&before, &Slot(6), sizeof before), 0);
}

TEST_F(LocalRoomTest, AWrongVersionWordIsFatal) {
    Prepare_Starts({{0}, {0}});
    defs_test::Expect_Fatal(
        [] {
            Install_Fatal_Report();
            // A copy of the valid local player's record that differs in its version word alone, so
            // nothing else can account for the fatal error.
            NetSlot record = Slot(0);
            record.version = NETSLOT_VERSION + 1;
            LocalRoom_PlacePlayer(&record, 1);
        },
        323302, "Version mismatch! Please use same version of torv.exe");
}

TEST_F(LocalRoomTest, MapSettingIsRefusedWithoutSupportOrAPlayersFirstStart) {
    struct Case {
        const char* what;
        std::vector<Start> starts;
        bool support;
    };
    const Case cases[] = {{"no map-settings support", {{0}, {1}}, false},
                          {"the first start a computer's", {{1}, {0}}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapFile m = Map_Of(c.starts);
        // Clearing the settings field of the starts is what makes a map without support.
        if (!c.support)
            for (auto& s : m.starts) s.settings = 0;
        Prepare(Save_Map(m));
        // Another type is chosen first, so that a refusal can be seen to keep it and not to fall
        // back to NORMAL.
        ASSERT_EQ(LocalRoom_ChangeGameType(GAMETYPE_HERO_WARS), 1);
        EXPECT_EQ(LocalRoom_ChangeGameType(GAMETYPE_MAP_SETTING), 0);
        EXPECT_EQ(Settings().gameType, GAMETYPE_HERO_WARS);
        EXPECT_EQ(GetGameInfoManager()->subType, 0);
        EXPECT_EQ(Slot(1).state, SLOT_CLOSED);
    }
}

TEST_F(LocalRoomTest, MapSettingOnStartsOfKindsZeroOneZero) {
    // Set-up kinds 2 and 4 give TECH1 and POWER2 sides.
    Prepare_Starts({{0, 2, 3}, {1, 4, 5}, {0, 2, 0}});
    Record_Display();
    ASSERT_EQ(LocalRoom_ChangeGameType(GAMETYPE_MAP_SETTING), 1);
    EXPECT_EQ(Settings().gameType, GAMETYPE_MAP_SETTING);
    EXPECT_EQ(GetGameInfoManager()->subType, 1);

    EXPECT_EQ(Slot(0).state, SLOT_HUMAN);
    EXPECT_EQ(Slot(0).faction, FACTION_TECH1);
    EXPECT_EQ(Slot(0).team, 3);
    EXPECT_EQ(Slot(1).state, SLOT_COMPUTER);
    EXPECT_EQ(Name_Choice(1), SLOT_CHOICE_COM);
    EXPECT_EQ(Slot(1).faction, FACTION_POWER2);
    EXPECT_EQ(Slot(1).team, 5);
    // A player's start after the first is filled with a computer, since the local player already
    // has row 0.
    EXPECT_EQ(Slot(2).state, SLOT_COMPUTER);
    EXPECT_EQ(Slot(3).state, SLOT_CLOSED);
    // The local player may still use the player and ready controls. Row 1 is fully locked by its
    // computer's start, row 2 may be closed or taken again, and row 3 has no start.
    EXPECT_EQ(LocalRoom_RowEnableMask(0, GAMETYPE_MAP_SETTING), ROW_PLAYER | ROW_READY);
    EXPECT_EQ(LocalRoom_RowEnableMask(1, GAMETYPE_MAP_SETTING), 0u);
    EXPECT_EQ(LocalRoom_RowEnableMask(2, GAMETYPE_MAP_SETTING), static_cast<u32>(ROW_PLAYER));
    EXPECT_EQ(LocalRoom_RowEnableMask(3, GAMETYPE_MAP_SETTING), 0u);
    EXPECT_EQ(Shown, (std::vector<i32>{0, 1, 2}));
    EXPECT_EQ(Enabled.size(), 3u);

    // The player closes row 2 and leaves MAP SETTING: row 1 stays a
    // computer, row 2 closed, the factions and teams given stay.
    Reset_Net_Slot(&Slot(2), SLOT_CLOSED);
    // Given a value other than 0 so that the reset shows: leaving MAP SETTING puts the computer
    // start's row back to team 0, while row 0 keeps its team 3.
    Slot(1).team = 6;
    ASSERT_EQ(LocalRoom_ChangeGameType(GAMETYPE_NORMAL), 1);
    EXPECT_EQ(GetGameInfoManager()->subType, 0);
    EXPECT_EQ(Slot(1).state, SLOT_COMPUTER);
    EXPECT_EQ(Slot(1).team, 0);
    EXPECT_EQ(Slot(2).state, SLOT_CLOSED);
    EXPECT_EQ(Slot(0).team, 3);
    EXPECT_EQ(LocalRoom_RowEnableMask(1, GAMETYPE_NORMAL), static_cast<u32>(ROW_ALL));
    EXPECT_EQ(LocalRoom_RowEnableMask(2, GAMETYPE_NORMAL), static_cast<u32>(ROW_PLAYER));
}

// The enable rule outside MAP SETTING, row by row.
TEST_F(LocalRoomTest, RowEnableRule) {
    Prepare_Starts({{0}, {0}, {0}, {0}, {0}});
    Computer(1);
    Reset_Net_Slot(&Slot(2), SLOT_OPEN);
    // A human with another player id is not the local player, so the row offers its player control
    // alone.
    Slot(3) = Slot(0);
    Slot(3).playerId = 55;
    Reset_Net_Slot(&Slot(4), SLOT_NONE);
    // Row 4 has a start, but its state allows nothing; rows 5 to 7 have no start. Both give 0.
    const u32 want[] = {ROW_ALL, ROW_ALL, ROW_PLAYER, ROW_PLAYER, 0, 0, 0, 0};
    for (i32 row = 0; row < 8; ++row)
        EXPECT_EQ(LocalRoom_RowEnableMask(row, GAMETYPE_HERO_WARS), want[row]) << row;
    EXPECT_EQ(LocalRoom_RowEnableMask(-1, GAMETYPE_NORMAL), 0u);
    EXPECT_EQ(LocalRoom_RowEnableMask(9, GAMETYPE_NORMAL), 0u);
}

TEST_F(LocalRoomTest, AMapStartOfNoEntryGivesNoFactionAndTheUnusedTeam) {
    Prepare_Starts({{0, 1, 4}, {0, 3, 2}});
    // Colour and ready mark are set beforehand to show that applying a start clears them.
    Slot(1).colour = 3;
    Slot(1).ready = SLOT_READY_CHECKED;
    EXPECT_EQ(LocalRoom_ApplyMapStart(1), 1);
    EXPECT_EQ(Slot(1).faction, FACTION_MAGIC2);
    EXPECT_EQ(Slot(1).team, 2);
    EXPECT_EQ(Slot(1).colour, SLOT_COLOUR_NONE);
    EXPECT_EQ(Slot(1).ready, 0);
    // The map has two starts, so index 5 finds no entry: the faction becomes random and the team
    // gets the unused mark. Index 9 is past the block and still reports 1.
    EXPECT_EQ(LocalRoom_ApplyMapStart(5), 1);
    EXPECT_EQ(Slot(5).faction, FACTION_RANDOM);
    EXPECT_EQ(Slot(5).team, SLOT_TEAM_UNUSED);
    EXPECT_EQ(LocalRoom_ApplyMapStart(9), 1);
}

}  // namespace
}  // namespace room_test
