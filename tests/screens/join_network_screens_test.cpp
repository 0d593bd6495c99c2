// The join screens on real connections over loopback (127.112.B.x, B this
// process's own block): screen
// 40 finds a session that the session layer hosts and joins it, keeps the
// marked session across a refresh and closes everything when left; 42
// searches the dialled machine's session and joins it; 40 and
// 43 show no board when their connection cannot open; screen 44's join
// leads to the room, or (refused) to the popup and the network menu, or to
// the error box, the transport closed and no descriptor left open.
#include <atomic>
#include <chrono>
#include <thread>

#include "core/shell/shell_hooks.h"
#include "engine/base/engine_clock.h"
#include "netgame/join/net_join.h"
#include "netgame/session/net_session.h"
#include "tests/netgame/dplay_fixture.h"
#include "tests/netgame/link_fixture.h"
#include "tests/screens/join_screens_fixture.h"
#include "tests/support/loopback_block.h"

using namespace jointest;

namespace {

constexpr i16 NET_KEY_RETURN = 28;
const std::string JOIN_IPX_SELF = Loopback_Address(112, 1);
const std::string JOIN_IPX_PEER = Loopback_Address(112, 2);
const std::string JOIN_IPX_OTHER_PEER = Loopback_Address(112, 3);
constexpr u16 JOIN_IPX_PORT = 24871;
const std::string JOIN_TCP_SELF = Loopback_Address(112, 11);
const std::string JOIN_TCP_HOST = Loopback_Address(112, 12);

class JoinNetworkScreens : public JoinScreensTest {
  protected:
    void SetUp() override {
        JoinScreensTest::SetUp();
        // The base set-up has run by now, so this copy holds the shell hooks as they were just
        // before Install_Net_Join.
        savedShell = Shell_Hooks;
        Install_Net_Join();
        GetGameInfoManager()->gameType = GAME_NETWORK;
    }
    void TearDown() override {
        // The base tear-down closes board, session, search and transport first, while the shell
        // hooks of the test are still in place; only then are the session record cleared and the
        // hooks put back.
        JoinScreensTest::TearDown();
        Net_Session = {};
        Shell_Hooks = savedShell;
    }

    // Screen 40 on this machine's IPX address, asking the peers.
    static void Open_Ipx_Join(const std::string& peers) {
        // The four settings last only until this function returns. That is enough because screen
        // 40 opens its connection while it is being opened, not when a session is picked.
        dplay_test::ScopedVariable self("TORV_NET_ADDRESS", JOIN_IPX_SELF);
        dplay_test::ScopedVariable address("TORV_DPLAY_ADDRESS", JOIN_IPX_SELF);
        dplay_test::ScopedVariable port("TORV_DPLAY_PORT", std::to_string(JOIN_IPX_PORT));
        dplay_test::ScopedVariable discovery("TORV_DISCOVERY", peers);
        Open(SCREEN_JOIN_IPX);
    }
    // A peer of the session layer hosting a session of this game.
    static std::unique_ptr<DirectPlay> Peer_Hosting(const std::string& address, const char* name) {
        // The caller owns the returned peer and must hold it for as long as the session should be
        // found. Any failed step gives nullptr, which the tests assert on before they go further.
        auto peer = dplay_test::Udp_Machine(address, JOIN_IPX_SELF, JOIN_IPX_PORT);
        if (!peer) return nullptr;
        DPSESSIONDESC2 desc = dplay_test::Session_Desc(name, 4);
        DPID id = 0;
        // The session has to exist before a player can be created in it; the short-circuit skips
        // CreatePlayer when Open fails.
        if (peer->Open(&desc, DPOPEN_CREATE) != DP_OK ||
            peer->CreatePlayer(&id, "host", nullptr, nullptr, 0, 0) != DP_OK)
            return nullptr;
        return peer;
    }
    // About a second of frames passes; the screen's input runs.
    static void Next_Second() {
        // Moves the clock's seconds stamp by hand and runs the input callback once, so a timed
        // refresh falls due without real waiting.
        EngineClock.stamp.seconds += 2;
        JoinList_Input_Callback();
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it covers the
    // closing of the session too.
    dplay_test::QuickProtocol quick;

  private:
    ShellHooks savedShell;
};

TEST_F(JoinNetworkScreens, ASessionHostedOnTheSessionLayerIsFoundAndJoinedOnScreen40) {
    auto peer = Peer_Hosting(JOIN_IPX_PEER, "peer room");
    ASSERT_TRUE(peer);
    std::strcpy(Setup_Buffers.playerName, "Guest");
    Open_Ipx_Join(JOIN_IPX_PEER);
    ASSERT_EQ(Showing(), SCREEN_JOIN_IPX);
    ASSERT_EQ(Lines(), std::vector<std::string>{"peer room"});
    EXPECT_EQ(Marked(), "") << "nothing is marked before the player picks";
    EXPECT_EQ(waits, (std::vector<i32>{TEXT_WAIT_IPX, 0}))
        << "the box stops once the connection is open";

    // The click only marks the row; Enter is what joins the marked session.
    Click(Line("peer room"));
    Key(NET_KEY_RETURN);
    ASSERT_TRUE(Board_Closed());
    EXPECT_STREQ(Setup_Buffers.selectedSession.name, "peer room");
    EXPECT_STREQ(Setup_Buffers.gameName, "peer room");
    Turn();
    ASSERT_FALSE(opened.empty());
    // The fields are the screen opened, the argument it was given (here the screen the player came
    // from) and the status text, which is still empty on this path.
    EXPECT_EQ(opened.back(), (Opened{SCREEN_NET_GAME_ROOM, SCREEN_JOIN_IPX, ""}));
    EXPECT_STREQ(Net_Joined_Session.name, "peer room");
    EXPECT_STREQ(Net_Local_Player.name, "Guest");
    const dplay_test::Received created = dplay_test::Wait_System(*peer, DPSYS_CREATEPLAYERORGROUP);
    EXPECT_EQ(dplay_test::System_Player(created), Net_Session.localPlayerId)
        << "the host learns of the joined player";
}

TEST_F(JoinNetworkScreens, TheRefreshKeepsTheMarkedSessionMarked) {
    auto first = Peer_Hosting(JOIN_IPX_PEER, "alpha");
    ASSERT_TRUE(first);
    // Both addresses are asked from the start, although nothing hosts on the second one yet; that
    // lets beta turn up later without reopening the screen.
    Open_Ipx_Join(JOIN_IPX_PEER + "," + JOIN_IPX_OTHER_PEER);
    ASSERT_EQ(Lines(), std::vector<std::string>{"alpha"});
    Click(Line("alpha"));
    auto second = Peer_Hosting(JOIN_IPX_OTHER_PEER, "beta");
    ASSERT_TRUE(second);
    // The search runs on; a refresh a second later shows what it found.
    for (int i = 0; i < 100 && Lines().size() < 2; ++i) {
        // The search needs real time for its answers, while the refresh follows the game clock, so
        // each pass supplies both. The loop gives up after 100 passes of 30 ms, about 3 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Next_Second();
    }
    // Sorted because the order in which the sessions are listed is not part of what is tested.
    std::vector<std::string> lines = Lines();
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines, (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(Marked(), "alpha");
    Key(NET_KEY_RETURN);
    EXPECT_STREQ(Setup_Buffers.selectedSession.name, "alpha");
}

TEST_F(JoinNetworkScreens, TheDialledMachinesSessionIsSearchedForAndJoinedOnScreen42) {
    auto peer = Peer_Hosting(JOIN_IPX_PEER, "dial room");
    ASSERT_TRUE(peer);
    // The "modem" line is the session layer over loopback.
    Network_Hooks.netTransportConnect = [](NetConnection c) {
        // Any other connection kind or number fails to connect, so the join succeeds only if the
        // screen dials the book entry's own number.
        if (c.kind != CONNECT_MODEM || std::strcmp(c.text, "555-0100") != 0) return 0;
        return NetTransport_Connect(CONNECT_IPX, "");
    };
    PhoneEntry entry{};
    std::strcpy(entry.name, "Club");
    std::strcpy(entry.number, "555-0100");
    // The entry goes in before the screen opens, so that the board has it to offer when Enter is
    // pressed.
    PhoneList_Add(&entry);
    std::strcpy(Setup_Buffers.playerName, "Dialler");
    Open(SCREEN_JOIN_MODEM);
    // Unlike on screen 40, the connection is made on Enter, so these are set after Open and stay
    // in force until the test ends.
    dplay_test::ScopedVariable self("TORV_NET_ADDRESS", JOIN_IPX_SELF);
    dplay_test::ScopedVariable address("TORV_DPLAY_ADDRESS", JOIN_IPX_SELF);
    dplay_test::ScopedVariable port("TORV_DPLAY_PORT", std::to_string(JOIN_IPX_PORT));
    dplay_test::ScopedVariable discovery("TORV_DISCOVERY", JOIN_IPX_PEER);
    Key(NET_KEY_RETURN);
    ASSERT_TRUE(Board_Closed());
    Turn();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(),
              (Opened{SCREEN_NET_GAME_ROOM, SCREEN_JOIN_MODEM, GetErrorMsg(TEXT_STATUS_MODEM)}));
    EXPECT_STREQ(Net_Joined_Session.name, "dial room");
    EXPECT_EQ(waits, (std::vector<i32>{TEXT_WAIT_MODEM, 0}));
    EXPECT_STREQ(Net_Local_Player.name, "Dialler");
}

TEST_F(JoinNetworkScreens, LeavingScreen40WithoutAJoinClosesSearchSessionAndTransport) {
    // The exit button goes back to the network menu; the frame's skirmish
    // button is a main-menu command, which leads on to its own screen.
    const struct {
        i32 button;
        i32 next;
    } ways[] = {{ID_CONNECT_EXIT, SCREEN_NET_CONNECT}, {CMD_SKIRMISH, SCREEN_CUSTOM_GAME}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.button);
        // The count includes the directory entries "." and ".." and the descriptor used for
        // reading the directory. These add the same amount each time, so only the comparison with
        // a later count means anything.
        const i32 before = Open_Descriptors();
        Open_Ipx_Join(JOIN_IPX_PEER);
        ASSERT_EQ(Showing(), SCREEN_JOIN_IPX);
        // Proves the transport was really open, without which the zero expected after leaving
        // would show nothing.
        ASSERT_EQ(Net_Transport.ready, 1);
        const Control* button = Find(static_cast<u16>(way.button));
        ASSERT_NE(button, nullptr);
        Click(button);
        ASSERT_TRUE(Board_Closed());
        Turn();
        EXPECT_EQ(Showing(), way.next);
        EXPECT_EQ(Net_Transport.ready, 0);
        EXPECT_EQ(Net_Transport.directPlay, nullptr);
        EXPECT_EQ(Open_Descriptors(), before);
        Close_Panel(Main_Board());
    }
}

TEST_F(JoinNetworkScreens, AConnectionThatCannotOpenShowsNoBoardAndTheManagerFallsBack) {
    Network_Hooks.netTransportConnect = [](NetConnection) {
        // The failed attempt also uses up time on the platform clock, as a real one would.
        Platform_Clock_Advance(1000);
        return 0;
    };
    for (i32 screen : {SCREEN_JOIN_IPX, SCREEN_JOIN_SERIAL}) {
        SCOPED_TRACE(screen);
        // Opening and closing the network menu first gives the manager an earlier screen to return
        // to.
        Open(SCREEN_NET_CONNECT);
        Close_Panel(Main_Board());
        SetNextPanel(screen, 0);
        // The result is 1 although the requested screen fails, because the fallback screen did
        // start.
        ASSERT_EQ(PanelManagerStartPanel(), 1);
        EXPECT_EQ(Showing(), SCREEN_NET_CONNECT) << "the screen that was open comes back";
        EXPECT_EQ(Net_Transport.ready, 0);
        EXPECT_EQ(Net_Transport.directPlay, nullptr);
        ASSERT_EQ(waits.size(), 2u);
        EXPECT_EQ(waits[1], 0) << "the box stops";
        waits.clear();
        Close_Panel(Main_Board());
    }
}

// What the fake host answers a join: refused, admitted, or nothing (it
// closes the connection).
std::string Join_Refused() {
    return Link_Refusal();
}
std::string Join_Admitted() {
    // Slot 0 is the host as player 1 and slot 1 the joiner as player 2; the test later expects
    // that 2 as the local player's id.
    LinkSlot table[LINK_SLOTS] = {};
    table[0].used = 1;
    table[0].flags = LINK_SLOT_HOST;
    table[0].connection = -1;
    table[0].player.playerId = 1;
    table[1].used = 1;
    table[1].player.playerId = 2;
    std::snprintf(table[1].player.name, sizeof table[1].player.name, "%s", "Guest");
    return Link_Join_Answer(LINK_ADMITTED, NetSessionDesc{}, table[1].player, table);
}
std::string Join_Unanswered() {
    // The empty frame is the signal for the answering thread to drop the connection instead of
    // sending.
    return "";
}

TEST_F(JoinNetworkScreens, ATcpJoinLeadsToTheRoomTheRefusalPopupOrTheErrorBox) {
    dplay_test::ScopedVariable link("TORV_LINK_ADDRESS", JOIN_TCP_SELF);
    dplay_test::ScopedVariable net("TORV_NET_ADDRESS", JOIN_TCP_SELF);
    AddressEntry entry{};
    std::strcpy(entry.name, "Host");
    std::strcpy(entry.address, JOIN_TCP_HOST.c_str());
    AddressList_Add(&entry);
    std::strcpy(Setup_Buffers.playerName, "Guest");
    const struct {
        const char* name;
        std::string (*answer)();
        bool popup;
        Opened next;
    } cases[] = {
        // Every step sets the status text before it tries.
        {"refused",
         Join_Refused,
         true,
         {SCREEN_JOIN_POPUP, SCREEN_NET_CONNECT, GetErrorMsg(TEXT_STATUS_TCPIP)}},
        {"unanswered",
         Join_Unanswered,
         false,
         {SCREEN_ERROR_BOX, SCREEN_NET_CONNECT, GetErrorMsg(TEXT_STATUS_TCPIP)}},
        {"admitted",
         Join_Admitted,
         false,
         {SCREEN_NET_GAME_ROOM, SCREEN_JOIN_TCPIP, GetErrorMsg(TEXT_STATUS_TCPIP)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        popups.clear();
        waits.clear();
        link_test::TcpPeer host;
        ASSERT_TRUE(host.Listen(JOIN_TCP_HOST.c_str()));
        std::atomic<bool> asked{false};
        // The host answers on its own thread because the test thread is busy driving the join. It
        // reads the request before replying, and asked records that a frame really came.
        std::thread answer([&] {
            if (!host.Accept(5000)) return;
            asked = !host.Read_Frame().empty();
            const std::string frame = c.answer();
            if (frame.empty())
                host.Drop();
            else
                host.Send(frame);
        });
        // A failed ASSERT returns early, and destroying a std::thread that is still joinable ends
        // the process. Declared after host and answer, this guard is destroyed before them, so the
        // thread never outlives the host it uses.
        struct Joiner {
            std::thread& t;
            ~Joiner() {
                if (t.joinable()) t.join();
            }
        } joiner{answer};
        Open(SCREEN_JOIN_TCPIP);
        ASSERT_EQ(Marked(), "Host");
        // Taken with the host already listening but not yet connected, so the listening socket is
        // in the count and the accepted one is not.
        const i32 before = Open_Descriptors();

        Key(NET_KEY_RETURN);
        ASSERT_TRUE(Board_Closed());
        Turn();
        // Waits for the thread to finish before asked is read and before this thread touches host
        // again; the guard then finds nothing left to join.
        answer.join();
        EXPECT_TRUE(asked);
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), c.next);
        EXPECT_STREQ(Setup_Buffers.workingAddress.value, JOIN_TCP_HOST.c_str());
        EXPECT_EQ(waits, (std::vector<i32>{TEXT_WAIT_TCPIP, 0}));
        if (c.next.screen == SCREEN_NET_GAME_ROOM) {
            EXPECT_EQ(TcpLink_Mode(), LINK_JOINED) << "the room takes over the link";
            EXPECT_EQ(Net_Local_Player.playerId, 2);
            Close_Network_Session();
            NetTransport_Close();
        } else {
            host.Drop();  // the fake host's end is the test's own
            EXPECT_EQ(Net_Transport.ready, 0) << "the transport is closed";
            EXPECT_EQ(TcpLink_Mode(), LINK_CLOSED);
            EXPECT_EQ(Open_Descriptors(), before) << "no socket is left open";
        }
        // Asserted rather than expected, since popups[0] is read next.
        ASSERT_EQ(popups.size(), c.popup ? 1u : 0u);
        if (c.popup) {
            EXPECT_EQ(popups[0].text, GetErrorMsg(TEXT_JOIN_REFUSED));
            EXPECT_EQ(popups[0].button, "OK");
            // OK on the popup leads on to the network menu.
            Main_Board()->SetState(STATE_CLOSED, CODE_CLOSED);
            Turn();
            EXPECT_EQ(Showing(), SCREEN_NET_CONNECT);
        }
        Close_Panel(Main_Board());
    }
}

}  // namespace
