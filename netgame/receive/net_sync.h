// The synchronisation thread: it drains the game socket every 9 ms and
// sends every machine's frame report every 9th pass (the DirectPlay variant
// every 80 ms). Started with the battle, stopped when the session closes.
#pragma once

#include "platform/types.h"

constexpr u32 NET_SYNC_WAIT_MS = 9;
constexpr u32 NET_SYNC_REPORT_PASSES = 9;
constexpr u32 NET_DIRECTPLAY_SYNC_WAIT_MS = 80;
constexpr u32 NET_THREAD_STOP_WAIT_MS = 5000;

// Set by Install_Net_Receive: a process without it (a test of the start
// alone) runs no thread.
extern bool Net_Sync_Thread_Enabled;

// Makes the synchronisation event (once) and starts the transport's
// synchronisation thread: 1, or 0 when not enabled, one runs already, the
// transport has none or its socket is not open. The error reports of the game start again.
i32 NetStartSyncThread();
// Sets the stop flag and waits up to 5000 ms for each thread to end; the
// handles are forgotten. 1.
i32 NetStopThreads();
bool NetSyncThreadRunning();

// One pass of the datagram thread after its wait: drain the socket, and on
// every 9th pass of a running battle report.
void Net_Sync_Pass();
// Sends every live machine its frame report, or resends the last command
// block when a block still holds the command frame back.
void NetReportPass();
u32 Net_Sync_Pass_Count();
