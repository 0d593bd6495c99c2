// MAP SETTING in the skirmish set-up room: refused on maps that cannot take
// it (the old type shows again), the rows it gives on starts 0, 1, 0, a
// computer row added and closed under it, leaving it, SHARE giving NORMAL,
// and team values outside the team table showing an empty team.
#include "tests/screens/local_room_screen_fixture.h"
#include "ui/lists/drop_down.h"

using namespace roomtest;

namespace {

// Nations of the start kinds 0, 1, 2.
constexpr i32 KIND_MAGIC1 = 0, KIND_POWER1 = 1, KIND_TECH1 = 2;

class MapSetting : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        Write_Map("STARTS.MAP", {{PLAYER_START, 1, KIND_MAGIC1},
                                 {COMPUTER_START, 2, KIND_POWER1},
                                 {PLAYER_START, 1, KIND_TECH1}});
    }
};

TEST_F(MapSetting, RefusedWhereTheMapCannotTakeItShowsTheOldType) {
    Write_Map("PLAIN.MAP", {{PLAYER_START, 1, 0}, {COMPUTER_START, 2, 1}}, false);
    Write_Map("COMFIRST.MAP", {{COMPUTER_START, 1, 0}, {PLAYER_START, 2, 1}});
    const struct {
        const char* map;
        i32 before;
        const char* shown;
    } cases[] = {
        {"PLAIN.MAP", GAMETYPE_NORMAL, "NORMAL"},
        {"PLAIN.MAP", GAMETYPE_HERO_WARS, "HERO WARS"},
        {"COMFIRST.MAP", GAMETYPE_HERO_WARS, "HERO WARS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        Open_Room(c.map);
        if (c.before != GAMETYPE_NORMAL) Choose(ID_GAME_TYPE, c.before);
        Choose(ID_GAME_TYPE, GAMETYPE_MAP_SETTING);
        EXPECT_EQ(Settings().gameType, c.before);
        EXPECT_EQ(Shown(ID_GAME_TYPE), c.shown);
        EXPECT_EQ(GetGameInfoManager()->subType, 0);
        EXPECT_EQ(Slot(1).state, SLOT_CLOSED);
        Close_Panel(Main_Board());
    }
}

TEST_F(MapSetting, StartsPlayerComputerPlayerGiveTheirRows) {
    Open_Room("STARTS.MAP");
    Choose(ID_GAME_TYPE, GAMETYPE_MAP_SETTING);
    EXPECT_EQ(Settings().gameType, GAMETYPE_MAP_SETTING);
    EXPECT_EQ(Shown(ID_GAME_TYPE), "MAP SETTING(예정)");
    EXPECT_EQ(GetGameInfoManager()->subType, 1);
    const struct {
        const char* player;
        i32 state;
        i32 faction;
        const char* factionShown;
        i32 team;
        const char* teamShown;
        u32 enabled;
    } rows[] = {
        {"Player1", SLOT_HUMAN, FACTION_MAGIC1, "MAGIC1", 1, "TA", ROW_PLAYER | ROW_READY},
        {"COM", SLOT_COMPUTER, FACTION_POWER1, "POWER1", 2, "TB", 0},
        {"COM", SLOT_COMPUTER, FACTION_TECH1, "TECH1", 1, "TA", ROW_PLAYER},
    };
    for (i32 row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const auto& r = rows[row];
        EXPECT_EQ(Shown(ID_ROW_PLAYER + row), r.player);
        EXPECT_EQ(Slot(row).state, r.state);
        EXPECT_EQ(Slot(row).faction, r.faction);
        EXPECT_EQ(Shown(ID_ROW_FACTION + row), r.factionShown);
        EXPECT_EQ(Slot(row).team, r.team);
        EXPECT_EQ(Shown(ID_ROW_TEAM + row), r.teamShown);
        EXPECT_EQ(Slot(row).colour, SLOT_COLOUR_NONE);
        EXPECT_EQ(Row_Enabled(row), r.enabled);
    }
    // Row 1 is locked; row 2 may be closed and taken again as a computer,
    // which takes its start's faction and team, both locked.
    Press(ID_ROW_PLAYER + 1);
    EXPECT_FALSE(List_Open());
    Choose(ID_ROW_PLAYER + 2, PICK_CLOSED);
    EXPECT_EQ(Slot(2).state, SLOT_CLOSED);
    EXPECT_EQ(Shown(ID_ROW_FACTION + 2), "Random");
    Choose(ID_ROW_PLAYER + 2, PICK_COM);
    EXPECT_EQ(Slot(2).state, SLOT_COMPUTER);
    EXPECT_EQ(Slot(2).faction, FACTION_TECH1);
    EXPECT_EQ(Shown(ID_ROW_TEAM + 2), "TA");
    EXPECT_EQ(Row_Enabled(2), static_cast<u32>(ROW_PLAYER));

    // Started under MAP SETTING the game keeps the map's own settings.
    Key(ROOM_KEY_ENTER);
    ASSERT_EQ(Main_Board()->state, STATE_CLOSED);
    Turn();
    EXPECT_EQ(GetGameInfoManager()->subType, 1);
}

TEST_F(MapSetting, LeavingItFreesTheComputerStartsRow) {
    Open_Room("STARTS.MAP");
    Choose(ID_GAME_TYPE, GAMETYPE_MAP_SETTING);
    Choose(ID_GAME_TYPE, GAMETYPE_NORMAL);
    EXPECT_EQ(Settings().gameType, GAMETYPE_NORMAL);
    EXPECT_EQ(Shown(ID_GAME_TYPE), "NORMAL");
    EXPECT_EQ(GetGameInfoManager()->subType, 0);
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "COM");
    EXPECT_EQ(Shown(ID_ROW_FACTION + 1), "Random");
    EXPECT_EQ(Shown(ID_ROW_TEAM + 1), "");
    EXPECT_EQ(Slot(1).colour, SLOT_COLOUR_NONE);
    EXPECT_EQ(Row_Enabled(1), static_cast<u32>(ROW_ALL));
    // What MAP SETTING gave the player's rows stays.
    EXPECT_EQ(Slot(0).faction, FACTION_MAGIC1);
    EXPECT_EQ(Slot(2).team, 1);
    EXPECT_EQ(Row_Enabled(0), static_cast<u32>(ROW_ALL));
}

TEST_F(MapSetting, ShareGivesNormal) {
    Open_Room("STARTS.MAP");
    Choose(ID_GAME_TYPE, GAMETYPE_HERO_WARS);
    EXPECT_EQ(Shown(ID_GAME_TYPE), "HERO WARS");
    Choose(ID_GAME_TYPE, GAMETYPE_SHARE);
    EXPECT_EQ(Settings().gameType, GAMETYPE_NORMAL);
    EXPECT_EQ(Shown(ID_GAME_TYPE), "NORMAL");
}

TEST_F(MapSetting, TeamsOutsideTheTableShowNoTeam) {
    // A map may hold any team group; a start past the list gives team -1.
    Write_Map("ODDTEAM.MAP", {{PLAYER_START, 1, 0}, {COMPUTER_START, 40, 1}});
    Open_Room("ODDTEAM.MAP");
    Choose(ID_GAME_TYPE, GAMETYPE_MAP_SETTING);
    EXPECT_EQ(Slot(1).team, 40);
    EXPECT_EQ(Shown(ID_ROW_TEAM + 1), "");
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "COM");
    // A computer row where the map has no start.
    NetSlot& five = Get_Local_Slot_Table()[5];
    five.state = SLOT_COMPUTER;
    five.name[0] = PICK_COM;
    LocalRoom_ApplyMapStart(5);
    EXPECT_EQ(Slot(5).team, SLOT_TEAM_UNUSED);
    five.colour = -3;
    LocalRoom_ExchangeRow(5, 0, 1);
    EXPECT_EQ(Shown(ID_ROW_TEAM + 5), "");
    EXPECT_EQ(Shown(ID_ROW_FACTION + 5), "Random");
    // Reading the controls back leaves values they could not show alone.
    LocalRoom_ExchangeById(ID_ROW_TEAM + 5, 1, 0);
    LocalRoom_ExchangeById(ID_ROW_COLOUR + 5, 1, 0);
    EXPECT_EQ(Slot(5).team, SLOT_TEAM_UNUSED);
    EXPECT_EQ(Slot(5).colour, -3);
}

}  // namespace
