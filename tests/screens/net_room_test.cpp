// The network game room headless: this machine hosts (or joins) a room on
// the demo installation, fake guests and a fake host speak through the
// room's messages, and the player's clicks and keys are scripted.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/shell/fatal_error.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "netgame/mapxfer/map_ready.h"
#include "netgame/room/net_room_ping.h"
#include "platform/process.h"
#include "tests/screens/net_room_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using namespace netroomtest;

namespace {

class NetRoom : public NetRoomTest {};

TEST_F(NetRoom, TheHostOpensWithItsRowTheMapAndTheSettings) {
    Open_As_Host();
    EXPECT_EQ(Shown(ID_ROW_PLAYER), "HOST");
    EXPECT_EQ(Net_Row(0).playerId, HOST_ID);
    for (i32 row = 1; row < 4; ++row) EXPECT_EQ(Shown(ID_ROW_PLAYER + row), "OPEN") << row;
    for (i32 row = 4; row < 8; ++row) {
        EXPECT_EQ(Shown(ID_ROW_PLAYER + row), "CLOSED") << row;
        EXPECT_EQ(Row_Enabled(row), 0u) << row;
    }
    // The host's own row is all its own; it opens and closes the others.
    EXPECT_EQ(Row_Enabled(0), 31u);
    EXPECT_EQ(Row_Enabled(1), 2u);
    EXPECT_EQ(Shown(ID_MAP_NAME), "NET");
    EXPECT_EQ(Net_Settings().gameSpeed, 128);
    EXPECT_EQ(Net_Settings().latency, 128);
    EXPECT_EQ(Net_Settings().JoinStatus, 1);
    EXPECT_EQ(Net_Settings().players, 4);
    EXPECT_TRUE(Ctrl(ID_ROOM_START)->IsShown());
    EXPECT_FALSE(Ctrl(ID_ROOM_CHAT_MODE)->IsShown());
    // The sliders stay disabled on every machine.
    EXPECT_FALSE(Enabled(ID_GAME_SPEED));
    EXPECT_FALSE(Enabled(ID_ROOM_LATENCY));
    EXPECT_TRUE(Enabled(ID_GAME_TYPE));
}

TEST_F(NetRoom, GuestsFillTheRowsInJoinOrderAndEveryoneHearsOfIt) {
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    Join(GUEST_B, "BOB");
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "ALICE");
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 2), "BOB");
    EXPECT_EQ(Net_Row(1).playerId, GUEST_A);
    EXPECT_EQ(Net_Row(2).playerId, GUEST_B);
    // Each newcomer's row goes to every machine and the settings to him.
    std::vector<i32> settingsTo;
    for (const Sent& s : Sent_Of(NETMSG_GAME_SETTINGS)) settingsTo.push_back(s.to);
    EXPECT_EQ(settingsTo, (std::vector<i32>{GUEST_A, GUEST_B}));
    // A human row offers only the kick; the guests' own rows are theirs.
    EXPECT_EQ(Row_Enabled(1), 2u);
}

TEST_F(NetRoom, TheHostsChangesReachEveryMachine) {
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    sent.clear();
    Choose(ID_ROW_COLOUR, 3);
    Choose(ID_ROW_TEAM, 2);
    Press(ID_ROW_READY);
    Choose(ID_GAME_TYPE, GAMETYPE_HERO_WARS);
    std::vector<std::pair<u16, i32>> values;
    for (const Sent& s : Sent_Of(NETMSG_CONTROL_VALUE)) {
        EXPECT_EQ(s.to, 0);
        values.push_back({s.Half(0), s.Word(2)});
    }
    EXPECT_EQ(values, (std::vector<std::pair<u16, i32>>{{ID_ROW_COLOUR, 3},
                                                        {ID_ROW_TEAM, 2},
                                                        {ID_ROW_READY, SLOT_READY_CHECKED},
                                                        {ID_GAME_TYPE, GAMETYPE_HERO_WARS}}));
    EXPECT_EQ(Net_Row(0).colour, 3);
    EXPECT_EQ(Net_Row(0).team, 2);
    EXPECT_EQ(Net_Settings().gameType, GAMETYPE_HERO_WARS);
}

TEST_F(NetRoom, AColourHeldByAnotherRowGivesTheFirstFreeOneAndNoneIsAlwaysTaken) {
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    Get_Net_Slot_Table()[1].colour = 0;
    Get_Net_Slot_Table()[2].colour = 1;
    Choose(ID_ROW_COLOUR, 0);
    EXPECT_EQ(Net_Row(0).colour, 2);
    Choose(ID_ROW_COLOUR, SLOT_COLOUR_NONE);
    EXPECT_EQ(Net_Row(0).colour, SLOT_COLOUR_NONE);
}

TEST_F(NetRoom, ARowClosesOrOpensOnlyWhenTheSessionTakesTheNewLimit) {
    Open_As_Host();
    // Four players connected: a limit of three is refused.
    Tcp_Link.session.currentPlayers = 4;
    sent.clear();
    Choose(ID_ROW_PLAYER + 3, SLOT_NAME_CLOSED);
    EXPECT_EQ(Net_Row(3).state, SLOT_OPEN);
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 3), "OPEN");
    EXPECT_TRUE(sent.empty());
    Tcp_Link.session.currentPlayers = 1;
    Choose(ID_ROW_PLAYER + 3, SLOT_NAME_CLOSED);
    EXPECT_EQ(Net_Row(3).state, SLOT_CLOSED);
    EXPECT_EQ(Tcp_Link.session.maxPlayers, 3);
    ASSERT_EQ(Sent_Of(NETMSG_CONTROL_VALUE).size(), 1u);
    EXPECT_EQ(Sent_Of(NETMSG_CONTROL_VALUE)[0].Half(0), ID_ROW_PLAYER + 3);
    EXPECT_EQ(Sent_Of(NETMSG_CONTROL_VALUE)[0].Word(2), SLOT_NAME_CLOSED);
    // Reopening raises the limit again; a computer row takes all five.
    Tcp_Link.session.currentPlayers = 4;
    Choose(ID_ROW_PLAYER + 3, SLOT_NAME_OPEN);
    EXPECT_EQ(Net_Row(3).state, SLOT_OPEN);
    Choose(ID_ROW_PLAYER + 2, SLOT_NAME_COMPUTER);
    EXPECT_EQ(Net_Row(2).state, SLOT_OPEN);
    Tcp_Link.session.currentPlayers = 1;
    Choose(ID_ROW_PLAYER + 2, SLOT_NAME_COMPUTER);
    EXPECT_EQ(Net_Row(2).state, SLOT_COMPUTER);
    EXPECT_EQ(Row_Enabled(2), 31u);
}

TEST_F(NetRoom, TheHostCannotChangeRowZerosState) {
    Open_As_Host();
    Press(ID_ROW_PLAYER);
    EXPECT_FALSE(List_Open());
}

TEST_F(NetRoom, AKickSendsOnlyMessageThirteenToThatPlayer) {
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    sent.clear();
    Choose(ID_ROW_PLAYER + 1, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Type(), NETMSG_KICK);
    EXPECT_EQ(sent[0].to, GUEST_A);
    EXPECT_EQ(sent[0].Word(0), GUEST_A);
    // The row empties only when the transport reports the player gone.
    EXPECT_EQ(Net_Row(1).playerId, GUEST_A);
}

TEST_F(NetRoom, AGuestJoinsAndMayChangeOnlyItsOwnRow) {
    Open_As_Guest();
    ASSERT_NE(Main_Board(), nullptr);
    EXPECT_EQ(Shown(ID_ROW_PLAYER + 1), "GUEST");
    EXPECT_FALSE(Ctrl(ID_ROOM_START)->IsShown());
    EXPECT_EQ(Row_Enabled(1), 31u);
    for (i32 row : {0, 2, 3}) EXPECT_EQ(Row_Enabled(row), 0u) << row;
    EXPECT_FALSE(Enabled(ID_GAME_TYPE));
    sent.clear();
    // Clicks on the host's row, the game type and the sliders do nothing.
    for (i32 id : {ID_ROW_COLOUR + 0, ID_ROW_TEAM + 0, ID_ROW_FACTION + 2, ID_ROW_PLAYER + 2,
                   i32{ID_GAME_TYPE}}) {
        Press(id);
        EXPECT_FALSE(List_Open()) << id;
    }
    Press(ID_GAME_SPEED);
    Press(ID_ROOM_LATENCY);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Net_Settings().gameSpeed, 128);
    // Its own row is its own.
    Choose(ID_ROW_FACTION + 1, FACTION_TECH1);
    EXPECT_EQ(Net_Row(1).faction, FACTION_TECH1);
    ASSERT_EQ(Sent_Of(NETMSG_CONTROL_VALUE).size(), 1u);
}

TEST_F(NetRoom, AKickedGuestClosesAndLandsBeforeItsJoinScreen) {
    Open_As_Guest();
    Deliver(Room_Kick_Message(GUEST_A), HOST_ID);
    ASSERT_TRUE(Board_Closed());
    EXPECT_EQ(Main_Board()->result, ID_ROOM_BACK);
    EXPECT_EQ(Net_Room.leaveReason, LEAVE_KICKED);
    PanelManagerEndPanel();
    EXPECT_EQ(NextPanelId, SCREEN_ROOM_LEFT);
    EXPECT_EQ(NextPanelArgument, TCPIP_JOIN_SCREEN);
    // The block was cleared behind it.
    EXPECT_EQ(Net_Settings().JoinStatus, 0);
}

TEST_F(NetRoom, ThreeFloodsMuteTheChatForFiveMinutesOfTheDrivenClock) {
    Open_As_Host();
    sent.clear();
    Say("one");
    ASSERT_EQ(Sent_Of(NETMSG_ROOM_CHAT).size(), 1u);
    // Lines in quick succession flood; the third flood mutes.
    for (i32 k = 0; k < 3; ++k) Say("again");
    EXPECT_EQ(Sent_Of(NETMSG_ROOM_CHAT).size(), 1u);
    EXPECT_NE(ChatMuteUntil, 0u);
    Platform_Clock_Advance(ROOM_CHAT_MUTE_MS - 1000);
    Say("still muted");
    EXPECT_EQ(Sent_Of(NETMSG_ROOM_CHAT).size(), 1u);
    Platform_Clock_Advance(2000);
    Say("free again");
    EXPECT_EQ(Sent_Of(NETMSG_ROOM_CHAT).size(), 2u);
}

TEST_F(NetRoom, TheChatListKeepsFewerThanThirtyLinesBeforeEachNewOne) {
    Open_As_Host();
    // A typed line finds at most 29 before it (two go at a time).
    for (i32 k = 0; k < 40; ++k) {
        Platform_Clock_Advance(10000);
        Say(("line " + std::to_string(k)).c_str());
        EXPECT_LE(Chat_Lines().size(), 30u) << k;
    }
    EXPECT_EQ(Chat_Lines().size(), 30u);
    EXPECT_EQ(Chat_Lines().front(), "HOST> line 10");
    EXPECT_EQ(Chat_Lines().back(), "HOST> line 39");
    // Received lines keep at most 29 before they are added.
    for (i32 k = 0; k < 5; ++k) Deliver(Room_Chat_Message("ALICE> hi"), GUEST_A);
    EXPECT_EQ(Chat_Lines().size(), 30u);
}

TEST_F(NetRoom, MapSettingIsRefusedForAHumanOnAComputerStartOrOnASideHeMayNotPlay) {
    using roomtest::PLAYER_START, roomtest::COMPUTER_START;
    using roomtest::Start;
    struct Case {
        std::vector<Start> starts;
        u8 sides;
        std::string shown;
    };
    // Start kinds 0, 1, 2 give MAGIC, POWER, TECH; the guest takes row 1.
    const Case cases[] = {
        {{{PLAYER_START, 1, 0}, {COMPUTER_START, 2, 1}, {PLAYER_START, 3, 2}}, SIDES_ALL, ""},
        {{{PLAYER_START, 1, 0}, {PLAYER_START, 2, 1}, {PLAYER_START, 3, 2}},
         SIDE_TECH,
         "ALICE cannot play POWER1"},
    };
    for (const Case& c : cases) {
        Write_Map("NET.MAP", c.starts);
        Open_As_Host();
        Join(GUEST_A, "ALICE", c.sides);
        ASSERT_EQ(Net_Row(1).playerId, GUEST_A);
        sent.clear();
        Choose(ID_GAME_TYPE, GAMETYPE_MAP_SETTING);
        EXPECT_EQ(Net_Settings().gameType, GAMETYPE_NORMAL) << c.shown;
        EXPECT_EQ(Shown(ID_GAME_TYPE), Game_Type_Names[GAMETYPE_NORMAL]);
        EXPECT_TRUE(Sent_Of(NETMSG_CONTROL_VALUE).empty());
        const std::vector<std::string> chat = Chat_Lines();
        if (c.shown.empty())
            EXPECT_TRUE(chat.empty());
        else
            EXPECT_EQ(chat, std::vector<std::string>{c.shown});
        Close_Panel(Main_Board());
        Flush_State();
    }
}

TEST_F(NetRoom, MapSettingTakesTheStartsAndTellsEveryMachine) {
    using roomtest::PLAYER_START, roomtest::COMPUTER_START;
    using roomtest::Start;
    Write_Map("NET.MAP", {{PLAYER_START, 1, 0}, {PLAYER_START, 2, 1}, {COMPUTER_START, 3, 2}});
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    sent.clear();
    Choose(ID_GAME_TYPE, GAMETYPE_MAP_SETTING);
    EXPECT_EQ(Net_Settings().gameType, GAMETYPE_MAP_SETTING);
    EXPECT_EQ(Net_Row(2).state, SLOT_COMPUTER);
    // Each player takes his start's faction and team.
    EXPECT_EQ(Net_Row(0).faction, FACTION_MAGIC1);
    EXPECT_EQ(Net_Row(1).faction, FACTION_POWER1);
    EXPECT_EQ(Net_Row(1).team, 2);
    ASSERT_FALSE(Sent_Of(NETMSG_CONTROL_VALUE).empty());
    EXPECT_EQ(Sent_Of(NETMSG_CONTROL_VALUE)[0].Half(0), ID_GAME_TYPE);
    EXPECT_EQ(Sent_Of(NETMSG_CONTROL_VALUE)[0].Word(2), GAMETYPE_MAP_SETTING);
    // The whole slot table follows.
    EXPECT_FALSE(Sent_Of(NETMSG_SLOT).empty());
    // The host's row keeps only its name and ready controls.
    EXPECT_EQ(Row_Enabled(0), 2u | 16u);
}

TEST(NetRoomPing, LevelsFollowTheRoundTrip) {
    struct Case {
        u32 ms;
        i32 old, level;
    };
    const Case cases[] = {{0, 0, 1},   {199, 3, 1}, {200, 0, 2},  {399, 0, 2}, {400, 0, 3},
                          {998, 1, 3}, {999, 1, 4}, {1000, 2, 2}, {5000, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(Ping_Level(c.ms, c.old), c.level) << c.ms;
}

}  // namespace

namespace {

i32 starts = 0;

class NetRoomStart : public NetRoomTest {
  protected:
    void SetUp() override {
        NetRoomTest::SetUp();
        starts = 0;
        savedNetwork = Network_Hooks;
        Network_Hooks.netStartGame = [](const NetSession*, i32) { return ++starts, 1; };
    }
    void TearDown() override {
        Network_Hooks = savedNetwork;
        NetRoomTest::TearDown();
    }
    NetworkHooks savedNetwork;
};

TEST_F(NetRoomStart, TheHostStartsOnlyOnceEveryoneHoldsTheMapAndTwoSidesExist) {
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    Choose(ID_ROW_TEAM, 1);
    Get_Net_Slot_Table()[1].team = 1;
    // One side alone: nothing happens.
    Press(ID_ROOM_START);
    EXPECT_FALSE(Board_Closed());
    Get_Net_Slot_Table()[1].team = 2;
    // The guest still lacks the map.
    Press(ID_ROOM_START);
    EXPECT_FALSE(Board_Closed());
    Mark_Player_Map_Present(GUEST_A);
    Press(ID_ROOM_START);
    ASSERT_TRUE(Board_Closed());
    EXPECT_EQ(Main_Board()->result, ID_ROOM_START);
    EXPECT_EQ(Net_Room.open, 0);
    PanelManagerEndPanel();
    EXPECT_EQ(starts, 1);
    // The block survives a start for the game's set-up.
    EXPECT_EQ(Net_Row(1).playerId, GUEST_A);
}

TEST_F(NetRoomStart, MapSettingTurnsUnusedRowsIntoObserverComputers) {
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    Choose(ID_GAME_TYPE, GAMETYPE_MAP_SETTING);
    ASSERT_EQ(Net_Settings().gameType, GAMETYPE_MAP_SETTING);
    Get_Net_Slot_Table()[1].team = 2;
    Mark_Player_Map_Present(GUEST_A);
    Press(ID_ROOM_START);
    ASSERT_TRUE(Board_Closed());
    PanelManagerEndPanel();
    EXPECT_EQ(starts, 1);
    for (i32 row : {2, 3}) {
        EXPECT_EQ(Net_Row(row).state, SLOT_COMPUTER) << row;
        EXPECT_EQ(Net_Row(row).team, SLOT_TEAM_OBSERVER) << row;
    }
    EXPECT_EQ(Net_Row(1).state, SLOT_HUMAN);
}

TEST_F(NetRoomStart, AGuestClosesWithTheGameStartedByTheHost) {
    Open_As_Guest();
    ASSERT_NE(Main_Board(), nullptr);
    Key(SCAN_ENTER);
    EXPECT_FALSE(Board_Closed());
    // The host's game set-up started the game on this machine.
    Net_Session.gameStarted = 1;
    Key(SCAN_ENTER);
    ASSERT_TRUE(Board_Closed());
    EXPECT_EQ(Main_Board()->result, ID_ROOM_STARTED);
    PanelManagerEndPanel();
    // The guest's game began with the host's message, not from here.
    EXPECT_EQ(starts, 0);
}

TEST_F(NetRoomStart, AGuestWhoseMapVanishedStopsWithTheTraceOfIt) {
    Open_As_Guest();
    ASSERT_NE(Main_Board(), nullptr);
    std::filesystem::remove("Map/NET.MAP");
    const ChildResult r = Run_In_Child([] {
        System_Error_Msg_Hook = System_Error_Msg;
        Net_Session.gameStarted = 1;
        Key(SCAN_ENTER);
        PanelManagerEndPanel();
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    const std::string dump = Whole_File("ABORT000.TXT");
    EXPECT_NE(dump.find("#7770112"), std::string::npos) << dump;
    EXPECT_NE(dump.find("NET.MAP)(N/A)"), std::string::npos) << dump;
    std::filesystem::remove("ABORT000.TXT");
}

}  // namespace

namespace {

std::vector<std::vector<u8>> lobbyUpdates;
std::vector<std::string> lobbyCalls;

class NetRoomLobby : public NetRoomStart {
  protected:
    void SetUp() override {
        NetRoomStart::SetUp();
        lobbyUpdates.clear();
        lobbyCalls.clear();
        Room_Front_Hooks.connectionKind = [] { return ROOM_CONNECT_ONLINE; };
        Room_Front_Hooks.sendGameUpdate = [](const u8* record, i32 size) {
            lobbyUpdates.emplace_back(record, record + size);
        };
        Room_Front_Hooks.stopThreads = [] { lobbyCalls.emplace_back("stop threads"); };
        Room_Front_Hooks.sendLobbyChat = [](const char* line) {
            lobbyCalls.emplace_back(std::string("chat ") + line);
        };
        Room_Front_Hooks.addChatLine = [](const char* line) {
            lobbyCalls.emplace_back(std::string("line ") + line);
        };
        Room_Front_Hooks.wordFilter = [](const char* line) {
            return std::string(line).find("rude") != std::string::npos ? 1 : 0;
        };
    }
};

TEST_F(NetRoomLobby, AStartedGameTellsTheLobbyItsPlayersThenStopsItsThreads) {
    Open_As_Host("HOSTWITHALONGNAME");
    Join(GUEST_A, "ALICE");
    Join(GUEST_B, "BOB");
    Get_Net_Slot_Table()[1].team = 2;
    Get_Net_Slot_Table()[2].team = SLOT_TEAM_OBSERVER;
    Mark_Player_Map_Present(GUEST_A);
    Mark_Player_Map_Present(GUEST_B);
    Press(ID_ROOM_START);
    ASSERT_TRUE(Board_Closed());
    PanelManagerEndPanel();
    ASSERT_EQ(lobbyUpdates.size(), 1u);
    const std::vector<u8>& r = lobbyUpdates[0];
    ASSERT_EQ(r.size(), 150u);
    // Two players (the observer is left out), names cut to 15 characters.
    EXPECT_EQ(r[0] | r[1] << 8, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[2])), "HOSTWITHALONGNA");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[2 + 16])), "ALICE");
    EXPECT_EQ(r[2 + 128] | r[2 + 129] << 8, 0);
    EXPECT_EQ(r[2 + 130] | r[2 + 131] << 8, 2);
    EXPECT_EQ(lobbyCalls, std::vector<std::string>{"stop threads"});
}

TEST_F(NetRoomLobby, AFilteredLineIsNeverSentAndTheEleventhMutes) {
    Open_As_Host();
    sent.clear();
    for (i32 k = 0; k < 11; ++k) {
        Platform_Clock_Advance(10000);
        Say("rude words");
    }
    EXPECT_TRUE(Sent_Of(NETMSG_ROOM_CHAT).empty());
    EXPECT_NE(ChatMuteUntil, 0u);
    // The lobby chat mode sends to the lobby instead of the room.
    Platform_Clock_Advance(ROOM_CHAT_MUTE_MS + 1000);
    lobbyCalls.clear();
    Press(ID_ROOM_CHAT_MODE);
    EXPECT_EQ(RoomChatMode, ROOM_CHAT_LOBBY);
    Say("hello lobby");
    EXPECT_EQ(lobbyCalls, (std::vector<std::string>{"chat hello lobby", "line HOST> hello lobby"}));
    EXPECT_TRUE(Sent_Of(NETMSG_ROOM_CHAT).empty());
}

TEST_F(NetRoomStart, LeavingClosesTheSessionAndReturnsToTheCallersScreen) {
    Open_As_Host();
    static i32 closed = 0;
    closed = 0;
    const ShellHooks saved = Shell_Hooks;
    Shell_Hooks.Close_Network_Session = [](i32) { return ++closed, 1; };
    Press(ID_ROOM_BACK);
    ASSERT_TRUE(Board_Closed());
    PanelManagerEndPanel();
    Shell_Hooks = saved;
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(starts, 0);
    // The block is cleared behind a leave.
    EXPECT_EQ(Net_Settings().JoinStatus, 0);
    EXPECT_EQ(Net_Row(0).state, SLOT_OPEN);
    EXPECT_NE(NextPanelId, SCREEN_ROOM_LEFT);
}

}  // namespace

namespace {

TEST_F(NetRoom, PingPicturesShowEachHumansRoundTrip) {
    Open_As_Host();
    Join(GUEST_A, "ALICE");
    Net_Session.transport = TRANSPORT_IPX_DATAGRAM;
    Link_Hooks.pingPlayer = [](i32 id) -> u32 { return id == HOST_ID ? 50 : PING_LOST_MS; };
    Update_Ping_Icons();
    EXPECT_EQ(Room_Ping_Level(0), 1);
    EXPECT_EQ(Room_Ping_Level(1), PING_LEVEL_LOST);
    EXPECT_EQ(Room_Ping_Level(2), PING_LEVEL_NONE);
    // A time the table does not place keeps the level.
    Link_Hooks.pingPlayer = [](i32) -> u32 { return 5000; };
    Update_Ping_Icons();
    EXPECT_EQ(Room_Ping_Level(0), 1);
}

}  // namespace
