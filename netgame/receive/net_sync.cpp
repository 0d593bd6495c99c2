#include "netgame/receive/net_sync.h"

i32 NetStartSyncThread() {
    return 0;
}

i32 NetStopThreads() {
    return 1;
}

bool NetSyncThreadRunning() {
    return false;
}

void Net_Sync_Pass() {}

void NetReportPass() {}

u32 Net_Sync_Pass_Count() {
    return 0;
}
