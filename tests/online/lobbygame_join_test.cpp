// Joining and hosting lobby games against the test lobby: the way into the
// game room, and each failure's message, the lobby told that the player
// left, and every descriptor opened for the attempt closed again.
#include "control/text/text_tables.h"
#include "tests/online/lobbygame_fixture.h"
#include "tests/support/state_wait.h"
#include "tools/demo/demo_net4_map.h"

namespace lobbygametest {

// Each test puts a game or a filled form into the lobby state, makes one call,
// Lobby_Join_Selected_Game or Lobby_Host_Form_Game, and reads the outcome from both ends: the
// screen asked for and the link mode here, the recorded messages at the test lobby. A join asks
// the lobby first and opens the link to the host only when the lobby agrees. Hosting checks the
// map, opens the link, then announces it, so a failure at a later step has more to undo. The
// failure tests end by checking the descriptors.
TEST_F(LobbyGameTest, JoinsTheListedGameAtItsLinkPortAndOpensTheRoom) {
    FakeHost host;
    ASSERT_TRUE(host.Start(Address(2), 4990, FakeHost::Admission(2)));
    List_Game(LISTED_GAME, Address(2), 4990);
    Select_Game(LISTED_GAME);

    Lobby_Join_Selected_Game();

    EXPECT_EQ(Requested(), std::make_pair(SCREEN_LOBBY_GAME_ROOM, SCREEN_LOBBY_MAIN));
    EXPECT_TRUE(popups.empty()) << popups.front().text;
    const std::string& request = host.Request();
    // The size is checked first because the next line reads bytes 14 to 19: the five letters of
    // "alice" and the zero that ends them.
    ASSERT_GT(request.size(), 14u + 5u);
    EXPECT_EQ(request.substr(14, 6), std::string("alice") + '\0');
    EXPECT_EQ(TcpLink_Mode(), LINK_JOINED);
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_JOIN_GAME), 1);
    EXPECT_TRUE(Leaves().empty());
}

TEST_F(LobbyGameTest, AGameTheLobbyRefusesOpensNothing) {
    // The lobby was never given this id, so the refusal comes from the lobby's answer and no link
    // is tried.
    Select_Game(LISTED_GAME + 1);

    Lobby_Join_Selected_Game();

    EXPECT_EQ(Requested(), std::make_pair(SCREEN_LOBBY_MESSAGE, SCREEN_LOBBY_MAIN));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, GetErrorMsg(TEXT_LOBBY_GAME_FAILED));
    EXPECT_EQ(popups[0].button, "OK");
    EXPECT_TRUE(Leaves().empty());
    EXPECT_TRUE(Descriptors_Back());
}

// Each failure after the lobby's join: the message, and the lobby told twice
// that the player left, the second time naming no game.
TEST_F(LobbyGameTest, AFailedLinkJoinClosesEverythingAndLeavesTheLobbyGame) {
    struct Case {
        const char* what;
        bool hostAnswers;
        i32 text;
    };
    const Case cases[] = {
        {"the host refuses the join", true, TEXT_LOBBY_JOIN_REFUSED},
        {"no host at the listed address", false, TEXT_LOBBY_GAME_FAILED},
    };
    // Raised before each use, so every case has its own game id and its leave message cannot be
    // taken for the other's.
    i32 id = LISTED_GAME;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        const std::string address = Address(c.hostAnswers ? 2 : 3);
        if (c.hostAnswers) ASSERT_TRUE(host.Start(address, 4991, Link_Refusal()));
        List_Game(++id, address, 4991);
        Select_Game(id);
        popups.clear();
        // The lobby's record runs on through both cases: the first starts at 0 leaves, the second
        // at 2.
        const size_t leavesBefore = Leaves().size();

        Lobby_Join_Selected_Game();

        EXPECT_EQ(Requested(), std::make_pair(SCREEN_LOBBY_MESSAGE, SCREEN_LOBBY_MAIN));
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].text, GetErrorMsg(c.text));
        // The messages arrive on the lobby's side in their own time, so the test waits for the
        // running total, 2 in the first case and 4 in the second, before it reads the list.
        ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_LEAVE_GAME, STATE_WAIT_MS, nullptr,
                                       static_cast<int>(leavesBefore) + 2));
        const std::vector<i32> leaves = Leaves();
        EXPECT_EQ(std::vector<i32>(leaves.begin() + static_cast<long>(leavesBefore), leaves.end()),
                  (std::vector<i32>{id, 0}));
        EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
        // The fake host lives in this process too, so its sockets must be closed before the
        // descriptors are checked.
        host.Close();
        EXPECT_TRUE(Descriptors_Back());
    }
}

TEST_F(LobbyGameTest, HostsTheFormGameAnnouncingItsNameAndPasswordCut) {
    // 25 letters, of which the announcement carries 20; the password's 12 digits are cut to 10 in
    // the same way.
    Setup_Copy(Lobby_View.gameName, LOBBY_TEXT_SIZE - 1, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    Setup_Copy(Lobby_View.gamePassword, LOBBY_TEXT_SIZE - 1, "123456789012");
    Setup_Copy(Lobby_View.gameMapPath, LOBBY_TEXT_SIZE - 1, DEMO_NET4_MAP);

    Lobby_Host_Form_Game();

    EXPECT_EQ(Requested(), std::make_pair(SCREEN_LOBBY_GAME_ROOM, SCREEN_LOBBY_MAIN));
    EXPECT_TRUE(popups.empty()) << popups.front().text;
    EXPECT_EQ(TcpLink_Mode(), LINK_HOSTING);
    testlobby::Bytes frame;
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_ANNOUNCE_GAME, STATE_WAIT_MS, &frame));
    // The last byte read below is frame[47], hence at least 48 bytes.
    ASSERT_GE(frame.size(), 48u);
    const u16 linkPort = static_cast<u16>(TcpLink_GetLocalPort() & 0xFFFF);
    // Without this check a link with no port would still match two zero bytes in the frame.
    EXPECT_NE(linkPort, 0);
    // The port is sent low byte first: 4990, which is 0x137E, would be 0x7E and then 0x13.
    EXPECT_EQ(frame[13] | frame[14] << 8, linkPort);
    // Bytes 15 to 35 hold 20 letters and their zero, bytes 36 to 46 the 10 digits and their zero,
    // which leaves byte 47 for the teams.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&frame[15]), 21),
              std::string("ABCDEFGHIJKLMNOPQRST") + '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&frame[36]), 11),
              std::string("1234567890") + '\0');
    EXPECT_EQ(frame[47], DEMO_NET4_TEAMS);
    // The game room finds the game and its map in the network set-up.
    EXPECT_STREQ(Setup_Buffers.gameName, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(Setup_Buffers.mapPath, DEMO_NET4_MAP);
    EXPECT_STREQ(Setup_Buffers.mapName, "NET4.MAP");
    // The lobby lists the game at the address this machine's lobby
    // connection comes from.
    u32 listedAt = 0;
    lobby.Configure([&](testlobby::World& w, testlobby::Behaviour&) {
        if (!w.games.empty()) listedAt = w.games.back().host;
    });
    EXPECT_EQ(listedAt, link_test::Ipv4(Address(1).c_str()));
}

TEST_F(LobbyGameTest, HostingAnInvalidMapShowsTheErrorBoxAndAnnouncesNothing) {
    Setup_Copy(Lobby_View.gameName, LOBBY_TEXT_SIZE - 1, "Duel");
    Setup_Copy(Lobby_View.gameMapPath, LOBBY_TEXT_SIZE - 1, "Map/NOWHERE.MAP");

    Lobby_Host_Form_Game();

    EXPECT_EQ(Requested(), std::make_pair(SCREEN_ERROR_BOX, SCREEN_LOBBY_MAIN));
    ASSERT_NE(PanelManager.pendingErrorText, nullptr);
    EXPECT_STREQ(PanelManager.pendingErrorText, GetErrorMsg(TEXT_LOBBY_MAP_INVALID));
    // The map is checked before anything is announced, so the lobby has no game to take back.
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_ANNOUNCE_GAME), 0);
    EXPECT_TRUE(Descriptors_Back());
}

TEST_F(LobbyGameTest, AnAnnouncementTheLobbyNeverAnswersUndoesTheHost) {
    Setup_Copy(Lobby_View.gameName, LOBBY_TEXT_SIZE - 1, "Duel");
    Setup_Copy(Lobby_View.gameMapPath, LOBBY_TEXT_SIZE - 1, DEMO_NET4_MAP);
    // The lobby still receives and records the announcement but sends nothing back, so the host is
    // already open when the attempt fails.
    lobby.SetDropAnswers(true);

    Lobby_Host_Form_Game();

    EXPECT_EQ(Requested(), std::make_pair(SCREEN_LOBBY_MESSAGE, SCREEN_LOBBY_MAIN));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, LOBBY_CREATE_GAME_ERROR);
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_ANNOUNCE_GAME), 1);
    EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
    EXPECT_TRUE(Descriptors_Back());
}

}  // namespace lobbygametest
