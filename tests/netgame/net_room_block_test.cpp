// The set-up block's room operations as one table: joins into full rooms,
// MAP SETTING sides, the usable count before the settings, refused records,
// control values that make and reopen slots, received settings, sides; and
// the packed records against the fixtures' writer.
#include <functional>

#include "core/defs/le_bytes.h"
#include "tests/netgame/net_room_fixture.h"
#include "tools/formats/net_setup_writer.h"
#include "tools/formats/room_message_writer.h"

using namespace room_test;

namespace {

// Fills rows from..to-1 with humans of ids 8000+row.
void Fill_Rows(i32 from, i32 to) {
    // The given index has to come back as the result. Callers begin at 1 or later because the host
    // already sits in row 0. A failed assertion leaves only this helper, not the test that called
    // it.
    for (i32 i = from; i < to; ++i) ASSERT_EQ(Add_Net_Player(Human(8000 + i, "P"), i), i);
}

// Replaces all of the map's starts with count starts of one side, so a test knows exactly which
// sides are on offer.
void Map_Starts_Of_Side(i32 count, i32 side) {
    MapPlayerStarts* starts = Get_Net_Map_Starts();
    starts->Clear();
    for (i32 i = 0; i < count; ++i) starts->Add({1, MAP_START_PLAYER, side, 0});
}

// Works on its own copy, so the caller's record keeps its sides.
NetSlot With_Sides(NetSlot s, u8 sides) {
    s.sidesMask = sides;
    return s;
}

// Each row arranges a freshly hosted room, runs one call and compares a single number. Assertions
// that stop a function need a void return, so they stand in the arranging part and never in the
// acting part.
TEST_F(NetRoom, SetupBlockCases) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<i32()> act;
        i32 expected;
    };
    const Case cases[] = {
        {"a join into a full room gets -3", [] { Fill_Rows(1, 4); },
         [] { return Add_Net_Player(Human(GUEST_ID, "G"), -1); }, NET_JOIN_FULL},
        {"MAP SETTING: no open start allows the sides, -5",
         [] {
             Get_Net_Game_Settings()->gameType = GAMETYPE_MAP_SETTING;
             // Slots 1 to 3 are still free, so it is the side and not the room that turns the
             // guest away.
             Map_Starts_Of_Side(4, 0);  // TECH only
         },
         [] { return Add_Net_Player(With_Sides(Human(GUEST_ID, "G"), SIDE_MAGIC), -1); },
         NET_JOIN_NO_SIDE},
        {"MAP SETTING: a start of the side is taken",
         [] {
             Get_Net_Game_Settings()->gameType = GAMETYPE_MAP_SETTING;
             Map_Starts_Of_Side(2, 0);
             // The first two starts are of side 0. The guest therefore passes over the free slot 1
             // and lands in slot 2, the index of the matching start.
             Get_Net_Map_Starts()->Add({1, MAP_START_PLAYER, 4, 0});  // start 2: MAGIC
         },
         [] { return Add_Net_Player(With_Sides(Human(GUEST_ID, "G"), SIDE_MAGIC), -1); }, 2},
        {"MAP SETTING: a full room still gets -3",
         [] {
             Get_Net_Game_Settings()->gameType = GAMETYPE_MAP_SETTING;
             // Both reasons to refuse apply here, no matching side and no free slot. The expected
             // -3 shows that the full room is reported first.
             Map_Starts_Of_Side(4, 0);
             Fill_Rows(1, 4);
         },
         [] { return Add_Net_Player(With_Sides(Human(GUEST_ID, "G"), SIDE_MAGIC), -1); },
         NET_JOIN_FULL},
        {"before the settings eight slots are usable",
         [] {
             Get_Net_Game_Settings()->JoinStatus = 0;
             // The host and six more take slots 0 to 6, and the guest gets 7, the last of eight.
             // In the next row, with the settings in place, the guest gets 3, the last of four.
             Fill_Rows(1, 7);
         },
         [] { return Add_Net_Player(Human(GUEST_ID, "G"), -1); }, 7},
        {"after them the player count", [] { Fill_Rows(1, 3); },
         [] { return Add_Net_Player(Human(GUEST_ID, "G"), -1); }, 3},
        {"a given index beyond the usable count", [] {},
         [] { return Add_Net_Player(Human(GUEST_ID, "G"), 5); }, NET_JOIN_FULL},
        {"player id 0 is refused with a slot free", [] {},
         [] { return Add_Net_Player(Human(0, "G"), -1); }, NET_JOIN_REFUSED},
        {"another build's record is refused", [] {},
         [] {
             NetSlot s = Human(GUEST_ID, "G");
             // Everything else in the record is valid, so the version alone causes the refusal.
             s.version = 1;
             return Add_Net_Player(s, -1);
         },
         NET_JOIN_REFUSED},
        {"{1310+i, 2} makes a computer",
         [] { ASSERT_EQ(Apply_Control_Value(1312, (const u8*)"\x02\0\0\0", 4, 1), 1); },
         [] { return Get_Net_Slot_Table()[2].state; }, SLOT_COMPUTER},
        {"{1310+i, 0} reopens a slot and clears its address",
         [] {
             Fill_Rows(2, 3);
             // Checked first, because a cleared address proves nothing unless it was set before.
             ASSERT_EQ(Get_Net_Slot_Table()[2].address[0], 10);
             ASSERT_EQ(Apply_Control_Value(1312, (const u8*)"\0\0\0\0", 4, 1), 1);
         },
         [] {
             const NetSlot& s = Get_Net_Slot_Table()[2];
             // Folds three checks into one number: with the state right, the sum equals SLOT_OPEN
             // * 100 when the address byte and the player id are both zero.
             return s.state * 100 + s.address[0] + s.playerId;
         },
         SLOT_OPEN * 100},
        {"{1310+i, 1} closes it",
         [] { ASSERT_EQ(Apply_Control_Value(1313, (const u8*)"\x01\0\0\0", 4, 1), 1); },
         [] { return Get_Net_Slot_Table()[3].state; }, SLOT_CLOSED},
        {"received settings overwrite JoinStatus",
         [] {
             // Starts from the current settings and changes one field, then sends the copy through
             // the message writer, so the value really passes through the packed form.
             NetGameSettings g = *Get_Net_Game_Settings();
             g.JoinStatus = -3;
             const std::vector<u8> m = Room_Settings_Message(g);
             Receive_Game_Settings(m.data() + NET_HEADER_SIZE, NETPAY_GAME_SETTINGS);
         },
         [] { return Get_Net_Game_Settings()->JoinStatus; }, -3},
        {"two team-less computers are one side",
         [] {
             // Opens the host's slot so that the two computers are the only players left.
             Get_Net_Slot_Table()[0].state = SLOT_OPEN;
             Write_Computer_Slot(&Get_Net_Slot_Table()[1]);
             Write_Computer_Slot(&Get_Net_Slot_Table()[2]);
         },
         [] { return Has_Two_Sides(); }, 0},
        {"a team-less human and computer are two",
         [] { Write_Computer_Slot(&Get_Net_Slot_Table()[1]); }, [] { return Has_Two_Sides(); }, 1},
        {"two humans of one team are one side, an observer does not count",
         [] {
             Fill_Rows(1, 3);
             Get_Net_Slot_Table()[0].team = 2;
             Get_Net_Slot_Table()[1].team = 2;
             // If the observer were counted, its different team would make a second side.
             Get_Net_Slot_Table()[2].team = SLOT_TEAM_OBSERVER;
         },
         [] { return Has_Two_Sides(); }, 0},
        {"open and human slots among the usable ones",
         [] { Write_Closed_Slot(&Get_Net_Slot_Table()[3]); },
         [] { return Count_Open_Human_Slots(); }, 3},
    };
    for (const Case& c : cases) {
        // Names the row in each failure, including those from assertions inside the arranging
        // function.
        SCOPED_TRACE(c.what);
        // The framework sets the fixture up only once for the whole test, so each row tears down
        // the previous room and builds its own. The framework's final teardown then matches the
        // last row's setup.
        TearDown();
        SetUp();
        Host();
        c.arrange();
        EXPECT_EQ(c.act(), c.expected);
    }
}

TEST_F(NetRoom, PackedRecordsMatchTheWriterAtTheirSizes) {
    Host();
    ASSERT_EQ(Add_Net_Player(Human(GUEST_ID, "GUEST"), -1), 1);
    Write_Computer_Slot(&Get_Net_Slot_Table()[2]);
    // One option is switched on so that the comparison covers a set option as well.
    Get_Net_Game_Settings()->options[OPTION_SHOW_GAME_CLOCK] = 1;
    ByteWriter slot;
    Write_Net_Slot(slot, Get_Net_Slot_Table()[1]);
    ByteWriter settings;
    Write_Net_Game_Settings(settings, *Get_Net_Game_Settings());
    ByteWriter block;
    Write_Net_Setup_Block(block, Get_Net_Slot_Table(), *Get_Net_Game_Settings());
    ASSERT_EQ(slot.size(), 60u);
    ASSERT_EQ(settings.size(), 586u);
    // The settings take 586 of these bytes, which leaves 540, or nine records of 60.
    ASSERT_EQ(block.size(), 1126u);
    // Sized for the settings, the larger of the two records, and used for both in turn; each
    // comparison reads only the bytes of its own record.
    u8 packed[NET_GAME_SETTINGS_SIZE];
    Pack_Net_Slot(Get_Net_Slot_Table()[1], packed);
    EXPECT_EQ(std::vector<u8>(packed, packed + 60), slot.data());
    Pack_Net_Game_Settings(*Get_Net_Game_Settings(), packed);
    EXPECT_EQ(std::vector<u8>(packed, packed + 586), settings.data());
    EXPECT_EQ(Block_Bytes(), block.data());
    // The computer slot's name holds its choice index, the rest zero.
    EXPECT_EQ(Peek_I32(Block_Bytes().data() + 2 * 60 + 22), SLOT_NAME_COMPUTER);
}

TEST_F(NetRoom, SlotsRoomTextsAndColours) {
    Host();
    ASSERT_EQ(Add_Net_Player(Human(GUEST_ID, "GUEST"), -1), 1);
    // The trace grows by one bracketed entry of slot index and letter for each join, here the
    // host's and the guest's.
    EXPECT_STREQ(Net_Room.setupTrace, "N/A[0O][1O]");
    EXPECT_STREQ(Find_Net_Player_Name(GUEST_ID), "GUEST");
    EXPECT_EQ(Find_Net_Player_Name(OTHER_ID), nullptr);
    const std::string list = Make_Player_List_Text();
    EXPECT_EQ(list, " 0:HOST 1:GUEST");
    // The list is kept as a copy and then asked for again: the text must be rebuilt each time, not
    // added to the previous one.
    EXPECT_EQ(std::string(Make_Player_List_Text()), list);

    Get_Net_Slot_Table()[0].colour = 0;
    Get_Net_Slot_Table()[1].colour = 1;
    EXPECT_EQ(Find_Free_Colour(8, -1), 2);
    // The second argument names a slot whose own colour counts as free. Colour 0 is taken by slot
    // 0, so slot 1 gets its own 1 back, while with -1 the answer was 2.
    EXPECT_EQ(Find_Free_Colour(8, 1), 1);
    for (i32 i = 0; i < 8; ++i) Get_Net_Slot_Table()[i].colour = i;
    EXPECT_EQ(Find_Free_Colour(8, -1), SLOT_COLOUR_NONE);

    EXPECT_EQ(Remove_Net_Player_By_Id(GUEST_ID), 1);
    EXPECT_EQ(Get_Net_Slot_Table()[1].state, SLOT_OPEN);
    // The first call returned the slot's index; once the id is gone the result is -1.
    EXPECT_EQ(Remove_Net_Player_By_Id(GUEST_ID), -1);
    Net_Room.open = 0;
    EXPECT_EQ(Remove_Net_Player_By_Id(HOST_ID), 0);
    // An index outside the table comes back unchanged.
    EXPECT_EQ(Remove_Net_Player_Slot(42), 42);

    // A long trace is cut, never overrun.
    for (i32 i = 0; i < 200; ++i) Append_Slot_Trace(i, 'X');
    EXPECT_EQ(std::strlen(Net_Room.setupTrace), static_cast<std::size_t>(NET_ROOM_TEXT_SIZE - 1));
}

}  // namespace
