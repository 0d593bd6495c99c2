#include "netgame/receive/net_dispatch.h"

NetDispatchHooks Net_Dispatch_Hooks;

void Net_Dispatch_Message(const u8*, i32, NetReceivePath, i32) {}

void Net_Receive_Reset() {}
