// A network game whose session is hosted on the TCP link at an address of
// the test's own: the join layer installed, the link's locks made, and on
// tear-down the session and link closed and every hook put back.
#pragma once

#include <cstdlib>

#include "core/shell/net_calls.h"
#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "tests/netgame/net_session_fixture.h"

namespace net_test {

class NetLinkGame : public NetGame {
  protected:
    // From SetUp: the link's and the game socket's address.
    void Open_Link_Game(const char* host) {
        savedNetwork = Network_Hooks;
        savedReceive = Net_Receive_Hooks;
        savedLink = Net_Link_Hooks;
        savedNotice = Net_Session_Notice_Hooks;
        Install_Net_Join();
        setenv("TORV_NET_ADDRESS", host, 1);
        setenv("TORV_LINK_ADDRESS", host, 1);
        TcpLink_InitLocks();
    }
    void TearDown() override {
        Close_Network_Session();
        TcpLink_Close();
        TcpLink_DeleteLocks();
        unsetenv("TORV_LINK_ADDRESS");
        unsetenv("TORV_NET_ADDRESS");
        Network_Hooks = savedNetwork;
        Net_Receive_Hooks = savedReceive;
        Net_Link_Hooks = savedLink;
        Net_Session_Notice_Hooks = savedNotice;
        NetGame::TearDown();
    }

  private:
    NetworkHooks savedNetwork;
    NetReceiveHooks savedReceive;
    NetLinkHooks savedLink;
    NetSessionNoticeHooks savedNotice;
};

}  // namespace net_test
