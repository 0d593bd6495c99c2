/*
 * Fills the hook tables of the shell, the link and the receive code with the join module's
 * functions, so that their callers need not know the transport. It only stores pointers and starts
 * nothing, so it has to run before the first hosting, joining or closing call goes through the
 * tables.
 */
#include "netgame/join/join_install.h"

#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "netgame/join/dp_send.h"
#include "netgame/join/net_close.h"
#include "netgame/join/net_join.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/session/net_send.h"
#include "netgame/transport/net_transport.h"

void Install_Net_Join() {
    // The hook carries kind and text in one record, which is unpacked here.
    Network_Hooks.netTransportConnect = [](NetConnection c) {
        return NetTransport_Connect(c.kind, c.text);
    };
    Network_Hooks.netConnect = NetConnect;
    Network_Hooks.netHostSession = NetHostSession;
    Network_Hooks.netJoinSession = NetJoinSession;
    Net_Link_Hooks.sendGuaranteed = Net_Send_Guaranteed_By_Transport;
    Net_Receive_Hooks.receiveDirectPlay = Net_Receive_DirectPlay_One;
    Net_Receive_Hooks.receiveTcpLink = Net_Receive_TcpLink_One;
    Net_Receive_Hooks.startReceiveThread = Net_Start_Transport_Receive_Thread;
    // The shell hooks share a form with one integer argument; these lambdas ignore it and supply a
    // 1 where the function called gives no result of its own.
    Shell_Hooks.Close_Network_Session = [](i32) { return Close_Network_Session(); };
    Shell_Hooks.Close_Start_Transport = [](i32) { return Close_Start_Transport(); };
    Shell_Hooks.NetTransport_Close = [](i32) {
        NetTransport_Close();
        return 1;
    };
    Shell_Hooks.TcpLink_InitLocks = [](i32) {
        TcpLink_InitLocks();
        return 1;
    };
    // At exit the link stops before its locks go.
    Shell_Hooks.TcpLink_DeleteLocks = [](i32) {
        TcpLink_Close();
        TcpLink_DeleteLocks();
        return 1;
    };
}
