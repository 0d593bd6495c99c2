// The skirmish set-up room opened on writer-built maps: what its rows and
// settings show, who may change what, the player, colour, faction and team
// lists, the start rule on Enter, back and a fresh start, the speed slider
// that stays, any value of the block shown without reading outside the
// tables, and a board without its containers.
#include <cstdint>
#include <cstring>

#include "tests/screens/local_room_screen_fixture.h"
#include "ui/exchange/data_exchange.h"
#include "ui/lists/drop_down.h"

using namespace roomtest;

namespace {

// Plays the set-up room through its controls and checks what each action leaves behind. A test
// opens the room on a saved map, presses a control, picks a list entry or sends a key, then
// compares three views of the same state: the text shown, the slot and settings block, and the
// enable bits of the row. Two tests skip the lists and call the exchange functions directly, to
// reach values and boards that the screen itself would not produce. A closed board stays readable
// until the next turn, so results are checked before Turn and the follow-up screen after it.
class LocalRoom : public RoomTest {
  protected:
    // The three numbers of a start are its kind, its team group and its nation. Under NORMAL the
    // last two do not reach the rows: row 0 opens as Random with no team although its start says
    // team 1.
    void SetUp() override {
        RoomTest::SetUp();
        // Three starts: the player's, a computer's and a player's.
        Write_Map("ROOM3.MAP",
                  {{PLAYER_START, 1, 0}, {COMPUTER_START, 2, 1}, {PLAYER_START, 1, 2}});
    }
};

TEST_F(LocalRoom, OpensWithTheLocalPlayerAndClosedRows) {
    // Has to be set before the room opens, because opening copies it into the settings, where 200
    // is expected below.
    Remembered_Game_Speed = 200;
    Open_Room("room3.map");
    ASSERT_NE(Main_Board(), nullptr);
    EXPECT_EQ(PanelManager.currentId, SCREEN_LOCAL_ROOM);
    // The name was passed in lower case; it is shown in capitals and without its extension.
    EXPECT_EQ(Shown(ID_MAP_NAME), "ROOM3");
    EXPECT_EQ(Shown(ID_MAP_SIZE), "64X64");
    EXPECT_EQ(Shown(ID_MAP_PLAYERS), "3");
    EXPECT_EQ(Shown(ID_GAME_TYPE), "NORMAL");
    EXPECT_EQ(Settings().gameSpeed, 200);

    EXPECT_EQ(Shown(ID_ROW_PLAYER), "Player1");
    EXPECT_EQ(Shown(ID_ROW_FACTION), "Random");
    EXPECT_EQ(Shown(ID_ROW_TEAM), "");
    EXPECT_EQ(Row_Enabled(0), static_cast<u32>(ROW_ALL));
    EXPECT_EQ(Slot(0).state, SLOT_HUMAN);
    EXPECT_EQ(Slot(0).playerId, LOCAL_PLAYER_ID);
    for (i32 row = 1; row < LOCAL_ROOM_ROWS; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Shown(ID_ROW_PLAYER + row), "CLOSED");
        EXPECT_EQ(Slot(row).state, SLOT_CLOSED);
        EXPECT_EQ(Slot(row).colour, SLOT_COLOUR_NONE);
        // Rows of the map's starts may take a player; the rest stay shut.
        EXPECT_EQ(Row_Enabled(row), row < 3 ? static_cast<u32>(ROW_PLAYER) : 0u);
    }
    // Slot 8 is part of the block but has no row on the screen, so the loop above does not reach
    // it.
    EXPECT_EQ(Slot(8).state, SLOT_CLOSED);
}

TEST_F(LocalRoom, TheSpeedSliderShowsTheRememberedSpeedAndDoesNotMove) {
    Remembered_Game_Speed = 255;
    Open_Room("ROOM3.MAP");
    Control* slider = Ctrl(ID_GAME_SPEED);
    ASSERT_NE(slider, nullptr);
    Control* thumb = slider->FirstChild();
    // Right is the last pixel inside the control, hence the added 1.
    const i32 thumbWidth = thumb->Right() - thumb->Left() + 1;
    // At the top speed of 255 the thumb stops one pixel short of the slider's last one: with Right
    // at 200 and a thumb 12 wide, Left is 188 and the thumb covers 188 to 199.
    EXPECT_EQ(thumb->Left(), slider->Right() - thumbWidth) << "the end of the track";
    EXPECT_EQ(slider->state, STATE_DISABLED);
    const i32 left = thumb->Left();
    // The press lands near the left end while the thumb rests at the right end, so a slider that
    // followed the mouse would show a clear jump. Press, move and release are all queued before
    // Run_Input handles them.
    frametest::pending.push_back(
        uitest::Event(IK_LEFT_DOWN, slider->Left() + 2, slider->Top() + 5));
    frametest::pending.push_back(
        uitest::Event(IK_MOUSE_MOVE, slider->Left() + 3, slider->Top() + 5));
    frametest::pending.push_back(uitest::Event(IK_LEFT_UP, slider->Left() + 3, slider->Top() + 5));
    Run_Input();
    EXPECT_EQ(thumb->Left(), left);
    EXPECT_EQ(Settings().gameSpeed, 255);
}

// Row 0 opens with the full enable mask, yet its player control gives no list. The refusal is
// therefore a rule of its own and cannot be read from the mask.
TEST_F(LocalRoom, RowZeroKeepsTheLocalPlayer) {
    Open_Room("ROOM3.MAP");
    Press(ID_ROW_PLAYER);
    EXPECT_FALSE(List_Open());
    EXPECT_EQ(Slot(0).state, SLOT_HUMAN);
}

TEST_F(LocalRoom, PlayerListMakesAComputerAndClosesItAgain) {
    Open_Room("ROOM3.MAP");
    Choose(ID_ROW_PLAYER + 1, PICK_COM);
    EXPECT_FALSE(List_Open());
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "COM");
    EXPECT_EQ(Slot(1).state, SLOT_COMPUTER);
    EXPECT_EQ(Row_Enabled(1), static_cast<u32>(ROW_ALL));
    // A team is set first so that closing the row has something to clear: 3 goes back to 0 and the
    // name disappears.
    Choose(ID_ROW_TEAM + 1, 3);
    EXPECT_EQ(Slot(1).team, 3);
    Choose(ID_ROW_PLAYER + 1, PICK_CLOSED);
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "CLOSED");
    EXPECT_EQ(Slot(1).state, SLOT_CLOSED);
    EXPECT_EQ(Slot(1).team, 0);
    EXPECT_EQ(Shown(ID_ROW_TEAM + 1), "");
    // A closed row keeps its player control, otherwise it could not be taken again.
    EXPECT_EQ(Row_Enabled(1), static_cast<u32>(ROW_PLAYER));
}

TEST_F(LocalRoom, ListsSetColourFactionTeamAndReady) {
    Open_Room("ROOM3.MAP");
    // Row 2 must hold a computer first, since a closed row accepts nothing but a player choice.
    Choose(ID_ROW_PLAYER + 2, PICK_COM);
    struct Case {
        const char* what;
        i32 id;
        i32 entry;
        // Points into the live slot table, so it is read after the pick and sees the new value.
        const i32* field;
        i32 value;
        const char* shown;
    };
    const Case cases[] = {
        {"row 0 faction from the choice list", ID_ROW_FACTION, 3, &Slot(0).faction, 3, "TECH1"},
        {"row 2 faction", ID_ROW_FACTION + 2, 6, &Slot(2).faction, 6, "MAGIC2"},
        {"row 2 team", ID_ROW_TEAM + 2, 7, &Slot(2).team, 7, "TG"},
        {"row 0 colour", ID_ROW_COLOUR, 2, &Slot(0).colour, 2, nullptr},
        // Colour 2 is row 0's: row 2 gets the first colour nobody has.
        {"row 2 colour taken", ID_ROW_COLOUR + 2, 2, &Slot(2).colour, 0, nullptr},
        {"row 2 white is shared", ID_ROW_COLOUR + 2, 8, &Slot(2).colour, 8, nullptr},
    };
    // The cases build on one another and their order matters. Row 0 takes colour 2 first; row 2
    // then asks for 2 and gets 0, because row 1 is closed and holds no colour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(c.id, c.entry);
        EXPECT_EQ(*c.field, c.value);
        if (c.shown) EXPECT_EQ(Shown(c.id), c.shown);
    }
    // Colours have no text, which is why their cases leave shown null; the picture of the control
    // is compared instead.
    const auto* colour = static_cast<const ColorPicture*>(Ctrl(ID_ROW_COLOUR)->picture);
    EXPECT_EQ(colour->colours[0], Room_Colours[2]);
    // The team list offers no observer entry.
    Press(ID_ROW_TEAM + 2);
    EXPECT_EQ(PanelManager.openDropDown->FirstChild()->ChildCount(), TEAM_CHOICE_COUNT);
    // Closes the open list before the next control is pressed.
    Pick_Entry(0);
    Press(ID_ROW_READY);
    EXPECT_EQ(Slot(0).ready, SLOT_READY_CHECKED);
}

TEST_F(LocalRoom, EnterStartsOnlyWhenTheStartRuleHolds) {
    Open_Room("ROOM3.MAP");
    Key(ROOM_KEY_ENTER);
    EXPECT_EQ(Main_Board()->state, STATE_NORMAL) << "one player cannot start";
    Choose(ID_ROW_PLAYER + 1, PICK_COM);
    Choose(ID_ROW_TEAM, 1);
    Choose(ID_ROW_TEAM + 1, 1);
    Key(ROOM_KEY_ENTER);
    EXPECT_EQ(Main_Board()->state, STATE_NORMAL) << "both on team TA";
    // Teams 1 and 2 now face each other, the one change from the refused attempt before.
    Choose(ID_ROW_TEAM + 1, 2);
    Key(ROOM_KEY_ENTER);
    ASSERT_EQ(Main_Board()->state, STATE_CLOSED);
    EXPECT_EQ(Main_Board()->result, ID_ROOM_START);
    // The closed board still exists with its result until this turn, which removes it and hands
    // the set-up to the game.
    Turn();
    EXPECT_EQ(Main_Board(), nullptr) << "the game start follows the front end";
    EXPECT_EQ(GetGameInfoManager()->gameType, GAME_SKIRMISH);
    EXPECT_EQ(GetGameInfoManager()->subType, 0);
    EXPECT_EQ(Slot(1).state, SLOT_COMPUTER);
    EXPECT_EQ(Slot(1).team, 2);
    // The unused start is a computer-held observer.
    EXPECT_EQ(Slot(2).state, SLOT_COMPUTER);
    EXPECT_EQ(Slot(2).team, SLOT_TEAM_OBSERVER);
    EXPECT_EQ(Slot(3).state, SLOT_CLOSED);
    EXPECT_EQ(LocalRoomBindings.live, 0);
}

TEST_F(LocalRoom, BackClearsTheSetUpAndTheNextOpeningStartsAfresh) {
    Open_Room("ROOM3.MAP");
    Choose(ID_ROW_PLAYER + 1, PICK_COM);
    Choose(ID_ROW_FACTION + 1, 2);
    // Row, faction and game type are all changed so that the second opening can show that none of
    // them survives.
    Choose(ID_GAME_TYPE, GAMETYPE_HERO_WARS);
    Key(ROOM_KEY_ESC);
    ASSERT_EQ(Main_Board()->state, STATE_CLOSED);
    Turn();
    EXPECT_EQ(PanelManager.currentId, SCREEN_SKIRMISH) << "back to the custom game screen";
    for (i32 row = 0; row < NET_SLOT_COUNT; ++row) EXPECT_EQ(Slot(row).state, SLOT_CLOSED) << row;
    EXPECT_EQ(Settings().players, 0);
    EXPECT_EQ(Settings().mapName[0], 0);
    // The custom game screen is open at this point and has to go before the room is opened again.
    Close_Panel(Main_Board());
    Open_Room("ROOM3.MAP");
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "CLOSED");
    EXPECT_EQ(Shown(ID_ROW_FACTION + 1), "Random");
    EXPECT_EQ(Shown(ID_GAME_TYPE), "NORMAL");
    EXPECT_EQ(Slot(1).state, SLOT_CLOSED);
}

TEST_F(LocalRoom, AMainMenuCommandLeavesThroughTheMainMenu) {
    Open_Room("ROOM3.MAP");
    Press(CMD_CAMPAIGN);
    ASSERT_EQ(Main_Board()->state, STATE_CLOSED);
    // Called directly instead of through a turn, so that the requested screen can still be read
    // from NextPanelId.
    PanelManagerEndPanel();
    EXPECT_EQ(NextPanelId, SCREEN_CAMPAIGN);
    EXPECT_EQ(LocalRoomBindings.live, 0);
}

TEST_F(LocalRoom, AMapThatDoesNotOpenShutsEveryRow) {
    Open_Room("NOSUCH.MAP");
    ASSERT_NE(Main_Board(), nullptr);
    // With no map the player count is blank, not 0, and row 0 loses even the local player.
    EXPECT_EQ(Shown(ID_MAP_PLAYERS), "");
    EXPECT_EQ(Shown(ID_MAP_SIZE), "0X0");
    for (i32 row = 0; row < LOCAL_ROOM_ROWS; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Row_Enabled(row), 0u);
        EXPECT_EQ(Shown(ID_ROW_PLAYER + row), "CLOSED");
    }
    Key(ROOM_KEY_ENTER);
    EXPECT_EQ(Main_Board()->state, STATE_NORMAL);
}

TEST_F(LocalRoom, AnyValueInTheBlockShowsWithoutReadingOutsideTheTables) {
    Open_Room("ROOM3.MAP");
    // Negative and small values, both sides of the byte limit, and the two ends of i32.
    const i32 values[] = {INT32_MIN, -1, 7, 9, 10, 255, 256, INT32_MAX};
    for (i32 v : values) {
        SCOPED_TRACE(v);
        NetSlot& s = Get_Local_Slot_Table()[1];
        s.state = SLOT_COMPUTER;
        // For a computer row the name field holds the list choice as raw bytes instead of text.
        std::memcpy(s.name, &PICK_COM, sizeof PICK_COM);
        s.colour = s.faction = s.team = s.ready = v;
        LocalRoom_ExchangeRow(1, 0, 1);
        EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "COM");
        const bool faction = v >= 0 && v < SLOT_FACTION_COUNT;
        EXPECT_EQ(Shown(ID_ROW_FACTION + 1), faction ? Faction_Names[v] : "");
        const bool team = v >= 0 && v < TEAM_NAME_COUNT;
        EXPECT_EQ(Shown(ID_ROW_TEAM + 1), team ? Team_Names[v] : "");
        // Reads the controls back into the slot. For -1 the team control is blank, and taking that
        // blank as a choice would overwrite the -1; the slot must keep it.
        LocalRoom_ExchangeById(ID_ROW_TEAM + 1, 1, 0);
        LocalRoom_ExchangeById(ID_ROW_COLOUR + 1, 1, 0);
        LocalRoom_ExchangeById(ID_ROW_FACTION + 1, 1, 0);
        EXPECT_EQ(Slot(1).faction, v);
        EXPECT_EQ(Slot(1).team, v);
        EXPECT_EQ(Slot(1).colour, v);
    }
}

TEST_F(LocalRoom, ABoardWithoutItsContainersIsRefused) {
    ControlDesc players;
    players.id = ID_ROOM_PLAYERS;
    players.type = CT_CONTAINER;
    // Copied while players has no children yet, so the window and the board inherit just the
    // container type.
    ControlDesc window = players;
    window.id = ID_ROOM_WINDOW;
    window.childCount = 1;
    window.children = &players;
    ControlDesc board = players;
    board.id = 0;
    board.childCount = 1;
    board.children = &window;
    Control* root = board.CreateControl(0);
    EXPECT_EQ(LocalRoom_InitBoard(&board, root), 0) << "no settings box 1202";
    // Now the innermost container is passed as the root, which has no children at all.
    EXPECT_EQ(LocalRoom_InitBoard(&board, root->FirstChild()->FirstChild()), 0);
    delete root;
    EXPECT_EQ(LocalRoomBindings.live, 0);
    i32 data = 0;
    // No board is bound after the refusals, so the exchanges report 0 instead of touching a
    // control.
    EXPECT_EQ(LocalRoom_ExchangeAll(1), 0);
    EXPECT_EQ(LocalRoom_ExchangeById(ID_MAP_PLAYERS, 0, 1), 0);
    EXPECT_EQ(LocalRoom_Exchange(nullptr, &data, 4, 0), 0);
}

TEST_F(LocalRoom, ExchangeByAnIdWithoutEntryDoesNothing) {
    Open_Room("ROOM3.MAP");
    // With a board bound, an id that has no entry counts as handled and gives 1, while a null data
    // pointer gives 0.
    EXPECT_EQ(LocalRoom_ExchangeById(ID_ROOM_LIST, 0, 1), 1);
    EXPECT_EQ(LocalRoom_Exchange(Ctrl(ID_MAP_PLAYERS), nullptr, 4, 0), 0);
}

}  // namespace
