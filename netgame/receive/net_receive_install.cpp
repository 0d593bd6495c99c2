/*
 * Turns the synchronisation thread on and makes closing the network session stop it.
 */
#include "netgame/receive/net_receive_install.h"

#include "core/shell/shell_hooks.h"
#include "netgame/receive/net_sync.h"

void Install_Net_Receive() {
    Net_Sync_Thread_Enabled = true;
    Shell_Hooks.Close_Network_Session = [](i32) { return NetStopThreads(); };
}
