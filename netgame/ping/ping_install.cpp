/*
 * Connects the ping functions to the link's hooks and the dispatcher's type 29 hook.
 */
#include "netgame/link/tcp_link.h"
#include "netgame/ping/ping_state.h"
#include "netgame/receive/net_dispatch.h"

void Install_Ping() {
    Link_Hooks.pingSendEcho = Ping_Link_Echo;
    Link_Hooks.pingPlayer = Ping_Player;
    Net_Dispatch_Hooks.pingEcho = Ping_OnEcho;
}
