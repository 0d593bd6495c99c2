// Hosting from the host screens on the real network layer, on loopback
// addresses of this process's own block (127.111.B.x): the TCP/IP host's session is
// hosted on the link, where a guest is admitted; the IPX host's session is
// one the session layer of another machine finds.
#include <cstdlib>

#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "tests/netgame/dplay_fixture.h"
#include "tests/netgame/link_fixture.h"
#include "tests/screens/connect_screens_fixture.h"
#include "tests/support/loopback_block.h"

using namespace connecttest;
using customtest::Opened;
using customtest::opened;

namespace {

constexpr i16 HOSTING_TEST_ENTER = 28;
constexpr u16 HOSTING_TEST_DPLAY_PORT = 24911;

class ConnectHosting : public ConnectScreensTest {
  protected:
    void SetUp() override {
        ConnectScreensTest::SetUp();
        savedReceive = Net_Receive_Hooks;
        savedLink = Net_Link_Hooks;
        savedNotice = Net_Session_Notice_Hooks;
        Install_Net_Join();
        TcpLink_InitLocks();
        Net_Session = {};
        std::strcpy(Setup_Buffers.playerName, "Hal");
    }
    void TearDown() override {
        Close_Network_Session();
        TcpLink_Close();
        NetTransport_Close();
        TcpLink_DeleteLocks();
        Link_Service_Wait_Ms = LINK_SERVICE_WAIT_MS;
        for (const char* name :
             {"TORV_LINK_ADDRESS", "TORV_NET_ADDRESS", "TORV_DPLAY_PORT", "TORV_DISCOVERY"})
            unsetenv(name);
        Net_Receive_Hooks = savedReceive;
        Net_Link_Hooks = savedLink;
        Net_Session_Notice_Hooks = savedNotice;
        Net_Session = {};
        ConnectScreensTest::TearDown();
    }
    // Hosts "Hosted" on the screen and checks that the room was asked for.
    void Host_On(i32 screen) {
        Open(screen);
        Set_Field_Text(ID_CONNECT_GAME_NAME, "Hosted");
        Key(HOSTING_TEST_ENTER);
        Close_And_Turn();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].screen, SCREEN_NET_GAME_ROOM);
        EXPECT_EQ(opened[0].argument, screen);
        EXPECT_EQ(Net_Setup.hosting, 1);
        EXPECT_EQ(Net_Session.host, 1);
    }

  private:
    NetReceiveHooks savedReceive;
    NetLinkHooks savedLink;
    NetSessionNoticeHooks savedNotice;
};

TEST_F(ConnectHosting, TheTcpHostHostsOnTheLinkAndAGuestIsAdmitted) {
    const std::string host = Loopback_Address(111, 1);
    setenv("TORV_LINK_ADDRESS", host.c_str(), 1);
    setenv("TORV_NET_ADDRESS", host.c_str(), 1);
    // Short service waits keep the link's stop quick.
    Link_Service_Wait_Ms = 50;
    Network_Hooks = NetworkHooks{};
    Install_Net_Join();
    Host_On(SCREEN_HOST_TCPIP);
    link_test::TcpPeer guest;
    ASSERT_TRUE(guest.Connect(Loopback_Address(111, 2).c_str(), host.c_str()));
    ASSERT_TRUE(guest.Send(Link_Join_Request("Guest", "", 0x1234, OnlineProfile{})));
    const std::string answer = guest.Read_Frame();
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(link_test::Answer_Result(answer), LINK_ADMITTED);
    EXPECT_EQ(link_test::Answer_Id(answer), 2);
}

TEST_F(ConnectHosting, TheIpxHostsSessionIsFoundByAnotherMachine) {
    const std::string host = Loopback_Address(111, 11);
    const std::string other = Loopback_Address(111, 12);
    setenv("TORV_NET_ADDRESS", host.c_str(), 1);
    setenv("TORV_DPLAY_PORT", std::to_string(HOSTING_TEST_DPLAY_PORT).c_str(), 1);
    setenv("TORV_DISCOVERY", other.c_str(), 1);
    Network_Hooks = NetworkHooks{};
    Install_Net_Join();
    Host_On(SCREEN_HOST_IPX);
    dplay_test::QuickProtocol quick;
    auto finder = dplay_test::Udp_Machine(other, host, HOSTING_TEST_DPLAY_PORT);
    ASSERT_TRUE(finder);
    const std::vector<DPSESSIONDESC2> found =
        dplay_test::Find_Sessions(*finder, dplay_test::APP_GUID, dplay_test::ENUM_FLAGS);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].name, "Hosted");
    // The demo map has two player starts.
    EXPECT_EQ(found[0].dwMaxPlayers, 2u);
}

}  // namespace
