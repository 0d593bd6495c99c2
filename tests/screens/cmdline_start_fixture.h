// The command-line start in this process: the custom game's front end (the
// demo's menu art, texts and maps), the network layer on loopback addresses
// of this process's own block (127.113.B.x: .1 a host, .2 this machine), the
// command-line screens and stand-ins for the TCP/IP host screen (39) and
// the game room (20), which record how they were opened. The board's input
// route is kept here so that a test can run screen 88's input handler.
#pragma once

#include <cstdlib>
#include <string>

#include "core/shell/command_line.h"
#include "core/shell/net_calls.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "netgame/cmdline/cmdline_net.h"
#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/room/net_room.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_state.h"
#include "platform/net_socket.h"
#include "screens/install/cmdline_front_hooks.h"
#include "tests/screens/custom_game_fixture.h"
#include "tests/support/loopback_block.h"

namespace cmdlinetest {

inline InputExecutor routed = nullptr;
inline i32 connects = 0;

inline i32 Counting_Connect(NetConnection c) {
    ++connects;
    return NetConnect(c);
}

inline const std::string HOST_ADDRESS = Loopback_Address(113, 1);
inline const std::string OWN_ADDRESS = Loopback_Address(113, 2);
// No one listens there.
inline const std::string ABSENT_ADDRESS = Loopback_Address(113, 9);

class CmdLineTest : public customtest::CustomGameTest {
  protected:
    void SetUp() override {
        CustomGameTest::SetUp();
        savedNetwork = Network_Hooks;
        savedShell = Shell_Hooks;
        savedReceive = Net_Receive_Hooks;
        savedNotices = Net_Session_Notice_Hooks;
        savedLinks = Net_Link_Hooks;
        setenv("TORV_LINK_ADDRESS", OWN_ADDRESS.c_str(), 1);
        setenv("TORV_NET_ADDRESS", OWN_ADDRESS.c_str(), 1);
        Net_Session = {};
        Install_Net_Join();
        Install_Tcp_Link();
        TcpLink_InitLocks();
        Network_Hooks.netConnect = Counting_Connect;
        Install_Panel_Manager();
        Install_CmdLine_Net();
        Install_CmdLine_Front_Hooks();
        using customtest::Open_Stand_In;
        Register_Screen(39, Open_Stand_In<39>, customtest::Leave_Stand_In);
        Register_Screen(SCREEN_NET_GAME_ROOM, Open_Stand_In<SCREEN_NET_GAME_ROOM>,
                        customtest::Leave_Stand_In);
        routed = nullptr;
        connects = 0;
        Ui_Hooks.setExecutor = [](InputExecutor fn) { routed = fn; };
        Ui_Hooks.executor = [] { return routed; };
        Cmd_Line_Start = CmdLineStart{};
        AutoJoin_Timer = AutoJoinTimer{};
        Net_Room = NetRoomState{};
        SystemErrorText[0] = 0;
        Base_Folder[0] = 0;
    }
    void TearDown() override {
        Close_Network_Session();
        TcpLink_Close();
        NetCloseSocket();
        Network_Hooks = savedNetwork;
        Shell_Hooks = savedShell;
        Net_Receive_Hooks = savedReceive;
        Net_Session_Notice_Hooks = savedNotices;
        Net_Link_Hooks = savedLinks;
        CmdLine_Front_Hooks = CmdLineFrontHooks{};
        Front_End_Hooks = FrontEndHooks{};
        Cmd_Line_Start = CmdLineStart{};
        Net_Room = NetRoomState{};
        Net_Session = {};
        SystemErrorText[0] = 0;
        unsetenv("TORV_LINK_ADDRESS");
        unsetenv("TORV_NET_ADDRESS");
        CustomGameTest::TearDown();
    }

    // The open board's input route until it has nothing more to do.
    static void Pump() {
        while (routed && Main_Board() && Main_Board()->state != STATE_CLOSED && routed()) {
        }
    }
    static void Join_From_Command_Line(const char* id, const char* address) {
        Cmd_Line_Start.netStart = Cmd_Line_Start.joinGame = 1;
        Cmd_Line_Start.playerId = id;
        Cmd_Line_Start.address = address;
    }

    NetworkHooks savedNetwork;
    ShellHooks savedShell;
    NetReceiveHooks savedReceive;
    NetSessionNoticeHooks savedNotices;
    NetLinkHooks savedLinks;
};

}  // namespace cmdlinetest
