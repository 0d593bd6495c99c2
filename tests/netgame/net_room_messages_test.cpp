// The room's messages between machines: the host's answer to a join, a
// guest's wait for it, own-row changes, kicks, chat read within its message,
// and hostile messages from guests that change nothing.
#include "core/defs/le_bytes.h"
#include "netgame/receive/net_dispatch.h"
#include "platform/clock.h"
#include "tests/netgame/net_room_fixture.h"
#include "tools/formats/room_message_writer.h"

using namespace room_test;

namespace {

TEST_F(NetRoom, TheHostAnswersAJoinWithTheTableTheNewRowAndItsSettings) {
    Host();
    // Row 3 is closed before the join so that the table sent to the newcomer holds one row whose
    // control value differs from the open ones.
    Write_Closed_Slot(&Get_Net_Slot_Table()[3]);
    Deliver(Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, Human(GUEST_ID, "GUEST")), GUEST_ID);
    // Human() builds its record with SLOT_OPEN, and the join carries that state on the wire. The
    // host turns the row into SLOT_HUMAN when it seats the player, here in row 1, the first one
    // free after its own.
    ASSERT_EQ(Get_Net_Slot_Table()[1].state, SLOT_HUMAN);
    EXPECT_EQ(Get_Net_Slot_Table()[1].playerId, GUEST_ID);

    // The table first, to the newcomer: row 0 as a record, rows 1 and 2
    // open and row 3 closed as control values.
    ASSERT_GE(g_room.sent.size(), 4u);
    EXPECT_EQ(g_room.sent[0].Type(), NETMSG_SLOT);
    EXPECT_EQ(g_room.sent[0].to, GUEST_ID);
    std::vector<std::pair<u16, u32>> values;
    for (const SentMessage& s : Sent(NETMSG_CONTROL_VALUE)) {
        EXPECT_EQ(s.to, GUEST_ID);
        // The payload is a 16-bit field id with a 32-bit value at offset 2, six bytes in all.
        values.emplace_back(Peek_U16(s.Payload()), Peek_U32(s.Payload() + 2));
    }
    EXPECT_EQ(values.size(), 8u) << "rows 1..8 but the closed one open";
    // The values come in row order from row 1, so values[2] belongs to row 3: its id is 1310 + 3 =
    // 1313, and 1 is the state of a closed row.
    EXPECT_EQ(values[2], std::make_pair(u16{1313}, u32{1}));
    // Then the new row to everyone and the settings, accepted, to the guest.
    const auto slots = Sent(NETMSG_SLOT);
    // One is row 0 from the table, the other the new row. A slot payload starts with a 16-bit row
    // index and a 16-bit code; the record follows at offset 4.
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[1].to, 0);
    EXPECT_EQ(Peek_U16(slots[1].Payload()), 1);
    EXPECT_EQ(Peek_U16(slots[1].Payload() + 2), SLOT_CODE_UPDATE);
    const auto settings = Sent(NETMSG_GAME_SETTINGS);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].to, GUEST_ID);
    // Offset 582 of the settings payload holds JoinStatus. Host() set it to 1, accepted; a refusal
    // carries its code in the same place.
    EXPECT_EQ(Peek_I32(settings[0].Payload() + 582), 1);
    // The settings have to leave last, because their arrival ends the guest's wait in
    // Join_Net_Game_Room; the table and the new row are then already on their way.
    EXPECT_EQ(g_room.sent.back().Type(), NETMSG_GAME_SETTINGS);

    // A seated player's second join, and a join for another id, take nothing.
    const std::vector<u8> before = Block_Bytes();
    g_room.sent.clear();
    Deliver(Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, Human(GUEST_ID, "AGAIN")), GUEST_ID);
    // The record names OTHER_ID while the message comes from GUEST_ID. The host compares the two,
    // so a player cannot seat somebody else.
    Deliver(Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, Human(OTHER_ID, "FORGED")),
            GUEST_ID);
    EXPECT_EQ(Block_Bytes(), before);
    EXPECT_TRUE(g_room.sent.empty());
}

// A join whose state the room does not know has its other fields unchecked on
// the wire: the host seats nobody from it.
TEST_F(NetRoom, AJoinThatIsNotAHumansRecordSeatsNobody) {
    Host();
    NetSlot wild = Human(GUEST_ID, "GUEST");
    // The id matches the sender and the version is the current one, which leaves state 77 as the
    // reason to refuse. The colour and faction would show in the block bytes if the record were
    // copied into a row.
    wild.state = 77;
    wild.colour = 5000;
    wild.faction = -9;
    const std::vector<u8> before = Block_Bytes();
    g_room.sent.clear();
    Deliver(Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, wild), GUEST_ID);
    EXPECT_EQ(Block_Bytes(), before);
    EXPECT_EQ(Find_Net_Player_Name(GUEST_ID), nullptr);
    EXPECT_TRUE(g_room.sent.empty());
}

TEST_F(NetRoom, ARefusedJoinIsAnsweredWithItsStatusOnly) {
    // Two places, with the host in row 0 and OTHER_ID in row 1, leave no row for the guest.
    Host(2);
    ASSERT_EQ(Add_Net_Player(Human(OTHER_ID, "O"), 1), 1);
    const std::vector<u8> before = Block_Bytes();
    g_room.sent.clear();
    Deliver(Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, Human(GUEST_ID, "GUEST")), GUEST_ID);
    const auto settings = Sent(NETMSG_GAME_SETTINGS);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(Peek_I32(settings[0].Payload() + 582), NET_JOIN_FULL);
    // The refusal is written to the message alone. The host's block has to keep 1, since that is
    // the status an accepted guest is sent later.
    EXPECT_EQ(Get_Net_Game_Settings()->JoinStatus, 1) << "the host's own status stays";
    EXPECT_EQ(Block_Bytes(), before);
    // A peer that cannot be reached gets no row.
    Host(4);
    // The recorder still notes the message but reports failure. With four players there are free
    // rows again, so a missing guest here comes from the failed send and not from a full room.
    g_room.sendResult = 0;
    Deliver(Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, Human(GUEST_ID, "GUEST")), GUEST_ID);
    EXPECT_EQ(Find_Net_Player_Name(GUEST_ID), nullptr);
}

TEST_F(NetRoom, AGuestTakesTheHostsSettingsAndAsksForAMissingMap) {
    // The stub knows one map: checksum 0xBEEF matches and any other sum counts as a missing map,
    // so the checksum in the settings picks the guest's reply.
    Net_Room_Hooks.checkMap = [](char*, i32, u32 sum) {
        return sum == 0xBEEF ? ROOM_MAP_MATCHES : ROOM_MAP_MISSING;
    };
    // Static, because a lambda without captures can still name a static local.
    static u32 expected = 0;
    Net_Room_Hooks.expectChecksum = [](u32 sum) { expected = sum; };
    NetGameSettings g{};
    std::strcpy(g.mapPath, "DEMO.MAP");
    g.players = 4;
    g.gameType = GAMETYPE_SHARE;
    g.JoinStatus = 1;
    g.options[OPTION_MAP_CHECKSUM] = 0xBEEF;
    Deliver(Room_Settings_Message(g), HOST_ID);
    EXPECT_EQ(Get_Net_Game_Settings()->gameType, GAMETYPE_SHARE);
    EXPECT_EQ(expected, 0xBEEFu);
    // A matching map is reported to the host with the guest's own id as payload, so the host can
    // tell whose map is present.
    ASSERT_EQ(Sent(NETMSG_MAP_PRESENT).size(), 1u);
    EXPECT_EQ(Peek_I32(Sent(NETMSG_MAP_PRESENT)[0].Payload()), GUEST_ID);
    g.options[OPTION_MAP_CHECKSUM] = 0x1234;
    Deliver(Room_Settings_Message(g), HOST_ID);
    EXPECT_EQ(Sent(NETMSG_MAP_REQUEST).size(), 1u);
    EXPECT_STREQ(Net_Room.setupTrace, "N/AEXIST0REQUEST1");
    // A refused guest asks for nothing.
    g.JoinStatus = NET_JOIN_FULL;
    Deliver(Room_Settings_Message(g), HOST_ID);
    EXPECT_EQ(Get_Net_Game_Settings()->JoinStatus, NET_JOIN_FULL);
    // The two are the map-present reply and the map request from the accepted settings; the
    // refused ones added nothing.
    EXPECT_EQ(g_room.sent.size(), 2u);
}

TEST_F(NetRoom, AGuestsJoinWaitsForTheSettingsOrFiveSeconds) {
    // The wait is measured with timeGetTime, so the test drives the clock itself and hands it back
    // with Platform_Clock_Release at the end.
    Platform_Clock_Drive(1000);
    Net_Link_Hooks.sendGuaranteed = [](i32, i32 to, const u8* m, i32 n) {
        g_room.sent.push_back({to, std::vector<u8>(m, m + n)});
        // Taking the settings can make the guest send messages of its own through this same hook,
        // such as its map reply. Answering those with settings too could call the hook again
        // without end.
        if (m[NETHDR_TYPE] != NETMSG_SLOT) return 1;
        // The host answers the join at once.
        NetGameSettings g{};
        g.players = 2;
        g.JoinStatus = 1;
        // The answer arrives inside the send, before the hook has returned. The join must
        // therefore look for the settings after sending and not clear them at that point.
        Deliver(Room_Settings_Message(g), HOST_ID);
        return 1;
    };
    EXPECT_EQ(Join_Net_Game_Room(), 1);
    const auto joins = Sent(NETMSG_SLOT);
    ASSERT_EQ(joins.size(), 1u);
    // 0 addresses everyone: the guest needs no host id to ask for a place.
    EXPECT_EQ(joins[0].to, 0);
    EXPECT_EQ(Peek_U16(joins[0].Payload()), SLOT_INDEX_JOIN);
    EXPECT_EQ(Peek_U16(joins[0].Payload() + 2), SLOT_CODE_JOIN);
    NetSlot own{};
    ASSERT_EQ(Read_Net_Slot(joins[0].Payload() + 4, NET_SLOT_SIZE, &own), 1);
    EXPECT_EQ(own.playerId, GUEST_ID);
    EXPECT_EQ(own.sidesMask, SIDES_ALL);
    EXPECT_EQ(Join_Net_Game_Room(), 1) << "settings already there";

    // The reset drops the accepted status of the first half; with it still there the join would
    // return 1 at once, as the line above shows.
    Net_Room_Reset_Block();
    // The link takes the join but no answer follows, so the time limit alone can end the wait.
    Net_Link_Hooks.sendGuaranteed = [](i32, i32, const u8*, i32) { return 1; };
    const u32 start = timeGetTime();
    EXPECT_EQ(Join_Net_Game_Room(), 0);
    // The unsigned difference stays right even if the clock wraps. The upper bound of 5100 allows
    // the loop 100 ms of overshoot.
    EXPECT_GE(timeGetTime() - start, 5000u);
    EXPECT_LT(timeGetTime() - start, 5100u);
    Platform_Clock_Release();
}

TEST_F(NetRoom, AGuestChangesItsOwnRowAndTheHostAnyRow) {
    Guest();
    EXPECT_EQ(Get_Net_Slot_Table()[1].colour, SLOT_COLOUR_NONE);
    // A row's field id is a base plus the row number: 1300 for colours, 1310 for states, 1320 for
    // factions, 1340 for ready marks. So 1301 and 1321 are the colour and faction of row 1, the
    // sender's own.
    Deliver(Room_Control_Value_Message(1301, 3), GUEST_ID);
    Deliver(Room_Control_Value_Message(1321, FACTION_TECH2), GUEST_ID);
    EXPECT_EQ(Get_Net_Slot_Table()[1].colour, 3);
    EXPECT_EQ(Get_Net_Slot_Table()[1].faction, FACTION_TECH2);
    // Ids 1373 and 1375 are the game type and the game speed, which belong to the whole game and
    // are taken from the host; 1341 shows that the host may also set a guest's row.
    Deliver(Room_Control_Value_Message(1373, GAMETYPE_MAP_SETTING), HOST_ID);
    Deliver(Room_Control_Value_Message(1375, 200), HOST_ID);
    Deliver(Room_Control_Value_Message(1341, 3), HOST_ID);
    EXPECT_EQ(Get_Net_Game_Settings()->gameType, GAMETYPE_MAP_SETTING);
    EXPECT_EQ(Get_Net_Game_Settings()->gameSpeed, 200);
    EXPECT_EQ(Get_Net_Slot_Table()[1].ready, 3);
    EXPECT_GT(g_room.exchanges, 0);
    // Values no field can hold are not taken.
    Deliver(Room_Control_Value_Message(1375, 256), HOST_ID);
    Deliver(Room_Control_Value_Message(1301, 9), HOST_ID);
    // The sender is the host, so its rights are not in question: 1318 is 1310 + 8, the state of
    // the ninth row, and is refused for the row it names.
    Deliver(Room_Control_Value_Message(1318, 2), HOST_ID);
    EXPECT_EQ(Get_Net_Game_Settings()->gameSpeed, 200);
    EXPECT_EQ(Get_Net_Slot_Table()[1].colour, 3);
    EXPECT_EQ(Get_Net_Slot_Table()[8].state, SLOT_OPEN) << "the ninth row is not shown";
}

TEST_F(NetRoom, AKickFromTheHostClosesTheNamedGuestsRoom) {
    Guest();
    // A kick carries the id of the player meant. One that names another player leaves this guest's
    // room open, even when the host sends it.
    Deliver(Room_Kick_Message(OTHER_ID), HOST_ID);
    EXPECT_EQ(g_room.closes, 0);
    Deliver(Room_Kick_Message(GUEST_ID), HOST_ID);
    EXPECT_EQ(g_room.closes, 1);
    EXPECT_EQ(Net_Room.leaveReason, LEAVE_KICKED);
    // Losing the host replaces the reason already stored, so the last event decides what
    // leaveReason holds.
    Net_Room_Host_Lost();
    EXPECT_EQ(Net_Room.leaveReason, LEAVE_GAME_CLOSED);
    // The host sends a kick to the kicked player only.
    Host();
    g_room.sent.clear();
    ASSERT_EQ(Send_Kick(GUEST_ID), 1);
    ASSERT_EQ(g_room.sent.size(), 1u);
    // The id serves twice, as the destination and as the payload that the receiving guest compares
    // with its own.
    EXPECT_EQ(g_room.sent[0].to, GUEST_ID);
    EXPECT_EQ(Peek_I32(g_room.sent[0].Payload()), GUEST_ID);
}

TEST_F(NetRoom, RoomChatIsReadWithinItsMessage) {
    Deliver(Room_Chat_Message("hello"), OTHER_ID);
    // This text is written without its closing 0, so the reader has to stop at the message's
    // length instead of searching for an end.
    Deliver(Room_Chat_Message("no end", false), OTHER_ID);
    Deliver(Room_Chat_Message(std::string(400, 'x')), OTHER_ID);
    ASSERT_EQ(g_room.chat.size(), 3u);
    EXPECT_EQ(g_room.chat[0], "hello");
    EXPECT_EQ(g_room.chat[1], "no end");
    EXPECT_EQ(g_room.chat[2], std::string(ROOM_CHAT_TEXT_MAX, 'x'));
    // Sent texts are cut to fit with their 0.
    ASSERT_EQ(Send_Room_Chat(0, std::string(400, 'y').c_str()), 1);
    // The 256 bytes of text include the closing 0, so at most 255 of the 400 characters go out,
    // and the send still reports 1.
    EXPECT_EQ(g_room.sent[0].bytes.size(), static_cast<std::size_t>(NET_HEADER_SIZE + 256));
    // With the room closed a chat line is dropped: the count below stays at 3.
    Net_Room.open = 0;
    Deliver(Room_Chat_Message("late"), OTHER_ID);
    EXPECT_EQ(g_room.chat.size(), 3u);
}

// Messages a guest forges, each delivered to a guest that holds row 1 while
// OTHER_ID holds row 2: none stops the program, none changes the block or
// closes the room.
TEST_F(NetRoom, HostileRoomMessagesChangeNothing) {
    struct Case {
        const char* what;
        std::vector<u8> message;
        i32 from;
    };
    NetGameSettings forged{};
    forged.players = 8;
    forged.JoinStatus = 1;
    NetSlot computer{};
    computer.state = SLOT_COMPUTER;
    computer.colour = SLOT_COLOUR_NONE;
    // The version matches on purpose: a different one makes a guest close its room, which is
    // another path than the refusals tested here.
    computer.version = NETSLOT_VERSION;
    // The first cases fail on who sends them. OTHER_ID holds row 2, so 1301 is another player's
    // colour, while 1312 is its own row but the state field, which a guest may not set.
    const Case cases[] = {
        {"settings from a guest", Room_Settings_Message(forged), OTHER_ID},
        {"a kick from a guest", Room_Kick_Message(GUEST_ID), OTHER_ID},
        {"a slot update from a guest", Room_Slot_Message(1, SLOT_CODE_UPDATE, computer), OTHER_ID},
        {"a player left from a guest", Room_Slot_Message(0, SLOT_CODE_LEFT, Human(HOST_ID, "HOST")),
         OTHER_ID},
        {"a freed slot from a guest", Room_Slot_Message(1, SLOT_CODE_FREE, computer), OTHER_ID},
        {"a join at a guest", Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, computer),
         OTHER_ID},
        {"the game type from a guest", Room_Control_Value_Message(1373, 3), OTHER_ID},
        {"another's row from a guest", Room_Control_Value_Message(1301, 4), OTHER_ID},
        {"a row's player from its guest", Room_Control_Value_Message(1312, 2), OTHER_ID},
        {"the sender id 0", Room_Control_Value_Message(1300, 4), 0},
        {"a short slot message",
         [] {
             // From this case on the sender is the host, so the contents must be what is refused.
             // A kick's payload is a player id, far short of the index, code and record that a
             // slot message needs.
             std::vector<u8> m = Room_Kick_Message(1);
             m[NETHDR_TYPE] = NETMSG_SLOT;
             return m;
         }(),
         HOST_ID},
        {"an update beyond the usable rows", Room_Slot_Message(6, SLOT_CODE_UPDATE, computer),
         HOST_ID},
        {"a computer record with a colour out of range",
         [] {
             NetSlot wild{};
             wild.state = SLOT_COMPUTER;
             // Row 3 is within the four players that Guest() sets and the version is right, so
             // colour 40 is what stops this record.
             wild.colour = 40;
             wild.version = NETSLOT_VERSION;
             return Room_Slot_Message(3, SLOT_CODE_UPDATE, wild);
         }(),
         HOST_ID},
        {"a truncated control value",
         [] {
             std::vector<u8> m = Room_Control_Value_Message(1373, 3);
             // Three of the six payload bytes remain: the whole id 1373 and one byte of its value.
             // Reading the full value would run past the message.
             m.resize(NET_HEADER_SIZE + 3);
             return m;
         }(),
         HOST_ID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh room for each case, so that one cannot hide another's effect. TearDown has to
        // come first: it puts the saved hooks back, and SetUp would otherwise save the test's own
        // hooks as the originals.
        TearDown();
        SetUp();
        Guest();
        ASSERT_EQ(Add_Net_Player(Human(OTHER_ID, "OTHER"), 2), 2);
        const std::vector<u8> before = Block_Bytes();
        Deliver(c.message, c.from);
        EXPECT_EQ(Block_Bytes(), before);
        EXPECT_EQ(g_room.closes, 0);
        EXPECT_TRUE(g_room.sent.empty());
    }
}

TEST_F(NetRoom, ASlotUpdateOfAnotherBuildClosesTheRoomWithItsText) {
    Guest();
    const std::vector<u8> before = Block_Bytes();
    NetSlot other = Human(OTHER_ID, "OTHER");
    other.state = SLOT_COMPUTER;
    other.version = 0x12345678;
    Deliver(Room_Slot_Message(2, SLOT_CODE_UPDATE, other), HOST_ID);
    EXPECT_EQ(g_room.closes, 1);
    EXPECT_EQ(g_room.closeText, TEXT_VERSION_MISMATCH);
    // The version is checked before anything is copied, so row 2 is still as it was when the room
    // closes.
    EXPECT_EQ(Block_Bytes(), before);
}

TEST_F(NetRoom, OnlyTheHostsGameSetupStartsAGuest) {
    // The fixture restores the room and link hooks but not the dispatch hooks, so this test saves
    // them and puts them back itself.
    const NetDispatchHooks saved = Net_Dispatch_Hooks;
    Guest();
    Install_Net_Room_Messages();
    // A set-up from a guest is dropped before it reaches the start; a
    // room message reaches the room with its sender.
    std::vector<u8> setup(NET_HEADER_SIZE + NETPAY_GAME_SETUP);
    // Deliver() calls the room directly; here the messages pass through Net_Dispatch_Message, so
    // the set-up needs a proper header, whose length counts the header too.
    NetMessageHeader h{};
    h.magic = NET_MAGIC;
    h.stamp = NET_FIXED_STAMP;
    h.type = NETMSG_GAME_SETUP;
    h.length = static_cast<u16>(setup.size());
    Net_Write_Header(setup.data(), h);
    Net_Dispatch_Message(setup.data(), static_cast<i32>(setup.size()), NET_PATH_TCP_LINK, OTHER_ID);
    EXPECT_EQ(Net_Session.gameStarted, 0);
    const std::vector<u8> m = Room_Control_Value_Message(1373, 2);
    Net_Dispatch_Message(m.data(), static_cast<i32>(m.size()), NET_PATH_TCP_LINK, HOST_ID);
    EXPECT_EQ(Get_Net_Game_Settings()->gameType, 2);
    Net_Dispatch_Hooks = saved;
}

}  // namespace

namespace {

// The host's slot messages on a guest: each code's effect on row 2.
TEST_F(NetRoom, TheHostsSlotCodesOnAGuest) {
    NetSlot computer{};
    computer.state = SLOT_COMPUTER;
    computer.colour = 3;
    computer.faction = FACTION_MAGIC1;
    computer.team = 2;
    computer.ready = SLOT_READY_CHECKED;
    computer.version = NETSLOT_VERSION;
    // The copy keeps colour 3, team 2 and the ready mark, so the expected standard contents prove
    // that a closed row takes just the state from the message.
    NetSlot closed = computer;
    closed.state = SLOT_CLOSED;
    NetSlot human = Human(GUEST_ID + 10, "NEW");
    human.state = SLOT_HUMAN;
    human.colour = 5;
    struct Case {
        const char* what;
        std::vector<u8> message;
        i32 state;
        i32 colour;
        i32 team;
        i32 playerId;
    };
    // SLOT_CODE_LEFT is sent with index 0 and still frees row 2: the row is found by the player id
    // in the record. SLOT_CODE_FREE goes by the index, whatever the record holds.
    const Case cases[] = {
        {"a computer keeps the host's colour, team and ready",
         Room_Slot_Message(2, SLOT_CODE_UPDATE, computer), SLOT_COMPUTER, 3, 2, 0},
        {"a closed slot takes the standard contents",
         Room_Slot_Message(2, SLOT_CODE_UPDATE, closed), SLOT_CLOSED, SLOT_COLOUR_NONE, 0, 0},
        {"a human record", Room_Slot_Message(2, SLOT_CODE_UPDATE, human), SLOT_HUMAN, 5, 0,
         GUEST_ID + 10},
        {"a player left", Room_Slot_Message(0, SLOT_CODE_LEFT, Human(OTHER_ID, "OTHER")), SLOT_OPEN,
         SLOT_COLOUR_NONE, 0, 0},
        {"a freed slot", Room_Slot_Message(2, SLOT_CODE_FREE, computer), SLOT_OPEN,
         SLOT_COLOUR_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Guest();
        ASSERT_EQ(Add_Net_Player(Human(OTHER_ID, "OTHER"), 2), 2);
        Deliver(c.message, HOST_ID);
        const NetSlot& s = Get_Net_Slot_Table()[2];
        EXPECT_EQ(s.state, c.state);
        EXPECT_EQ(s.colour, c.colour);
        EXPECT_EQ(s.team, c.team);
        EXPECT_EQ(s.playerId, c.playerId);
        EXPECT_EQ(g_room.closes, 0);
    }
    // A computer update leaves its trace token.
    Deliver(Room_Slot_Message(3, SLOT_CODE_UPDATE, computer), HOST_ID);
    // The digit in the token is the row number, 3 for this update.
    EXPECT_NE(std::string(Net_Room.setupTrace).find("[3X]"), std::string::npos);
}

// A record of a state the room does not know reaches the slot update,
// which frees the row's map-ready entry and leaves its trace; a name that
// runs to the record's end is cut at 20 characters, not dropped.
TEST_F(NetRoom, AnUnknownStateIsTracedAndAnUnendedNameIsCut) {
    static std::vector<i32> cleared;
    // The list is static so that the captureless hook can reach it, and therefore has to be
    // emptied in case the test runs more than once in a process.
    cleared.clear();
    Guest();
    Net_Room_Hooks.clearMapReadySlot = [](i32 index) { cleared.push_back(index); };
    ASSERT_EQ(Add_Net_Player(Human(OTHER_ID, "OTHER"), 2), 2);
    const NetSlot before = Get_Net_Slot_Table()[2];
    std::vector<u8> m = Room_Slot_Message(2, SLOT_CODE_UPDATE, Human(OTHER_ID, "X"));
    // The state is patched in the finished message: past the header come 4 bytes of index and
    // code, then 4 bytes of record before the state.
    m[NET_HEADER_SIZE + 4 + 4] = 9;  // the record's state
    Deliver(m, HOST_ID);
    EXPECT_EQ(cleared, std::vector<i32>{2});
    EXPECT_NE(std::string(Net_Room.setupTrace).find("[2X]"), std::string::npos);
    EXPECT_EQ(std::memcmp(&Get_Net_Slot_Table()[2], &before, sizeof before), 0);

    NetSlot named = Human(GUEST_ID + 10, "");
    named.state = SLOT_HUMAN;
    std::memset(named.name, 'N', sizeof named.name);  // no terminator at all
    Deliver(Room_Slot_Message(3, SLOT_CODE_UPDATE, named), HOST_ID);
    EXPECT_EQ(Get_Net_Slot_Table()[3].playerId, GUEST_ID + 10);
    // Building a string from the stored name reads up to its 0, so this also proves that the row's
    // copy is terminated after 20 characters, unlike the record sent.
    EXPECT_EQ(std::string(Get_Net_Slot_Table()[3].name), std::string(20, 'N'));
    EXPECT_EQ(g_room.closes, 0);
}

TEST_F(NetRoom, ACommandLineJoinKeepsWhyItWasRefused) {
    Host(2);
    Net_Room.commandLineJoin = 1;
    struct Case {
        NetSlot record;
        i32 error;
    } cases[] = {{Human(0, "Z"), JOIN_ERROR_NO_PLAYER_ID}, {Human(GUEST_ID, "G"), 0}};
    // The first record fails on its player id of 0. The second has a good id and fails on its
    // version, so its record and expected error are filled in here.
    cases[1].record.version = 0;
    cases[1].error = JOIN_ERROR_REFUSED;
    for (const Case& c : cases) {
        Add_Net_Player(c.record, -1);
        EXPECT_EQ(Get_Room_Join_Error(), c.error);
    }
    // Row -1 lets Add_Net_Player choose: it returns 1, the first free row after the host's. That
    // fills the two places, so the next player gets NET_JOIN_FULL.
    ASSERT_EQ(Add_Net_Player(Human(OTHER_ID, "O"), -1), 1);
    EXPECT_EQ(Add_Net_Player(Human(GUEST_ID, "G"), -1), NET_JOIN_FULL);
    EXPECT_EQ(Get_Room_Join_Error(), JOIN_ERROR_FULL);
    Net_Room.commandLineJoin = 0;
}

}  // namespace

namespace {

// Without a transport that names the host, a joining guest takes the sender
// of the first row-0 answer as the host; after that only it counts.
TEST_F(NetRoom, AGuestLearnsTheHostFromItsRowZeroAnswer) {
    Net_Room_Hooks.hostPlayerId = nullptr;
    NetSlot forged = Human(OTHER_ID, "OTHER");
    forged.state = SLOT_HUMAN;
    // The sender and the record agree here, so the row index alone decides: row 1 does not make
    // its sender the host.
    Deliver(Room_Slot_Message(1, SLOT_CODE_UPDATE, forged), OTHER_ID);
    EXPECT_EQ(Get_Net_Slot_Table()[1].state, SLOT_OPEN) << "only row 0 seats the host";
    NetSlot host = Human(HOST_ID, "HOST");
    host.state = SLOT_HUMAN;
    Deliver(Room_Slot_Message(0, SLOT_CODE_UPDATE, host), HOST_ID);
    ASSERT_EQ(Get_Net_Slot_Table()[0].playerId, HOST_ID);
    EXPECT_EQ(Net_Room_Host_Id(), HOST_ID);
    // The same kind of row 0 answer that was taken a moment ago is now refused, because the host
    // is known and OTHER_ID is not it.
    Deliver(Room_Slot_Message(0, SLOT_CODE_UPDATE, forged), OTHER_ID);
    EXPECT_EQ(Get_Net_Slot_Table()[0].playerId, HOST_ID);
    NetGameSettings g{};
    g.players = 4;
    g.JoinStatus = 1;
    Deliver(Room_Settings_Message(g), OTHER_ID);
    // 0 is the status left by the block's reset, so the settings from OTHER_ID were not taken at
    // all.
    EXPECT_EQ(Get_Net_Game_Settings()->JoinStatus, 0);
    Deliver(Room_Settings_Message(g), HOST_ID);
    EXPECT_EQ(Get_Net_Game_Settings()->JoinStatus, 1);
    // The TCP link names no host on another transport.
    EXPECT_EQ(Link_Host_Player_Id(), 0);
}

}  // namespace
