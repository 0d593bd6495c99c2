// The link's one instance: mode, sockets, player table, session copy, ping
// table, queue, threads and locks. Internal to netgame/link/ and its tests.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/shell/net_calls.h"
#include "netgame/link/link_frame.h"
#include "netgame/link/link_queue.h"
#include "netgame/link/link_records.h"
#include "netgame/link/tcp_link.h"
#include "platform/sync.h"

constexpr i32 LINK_PEERS = 8;
constexpr i32 LINK_LISTEN_BACKLOG = 5;
constexpr u32 LINK_SERVICE_WAIT_MS = 1000;
constexpr u32 LINK_PING_WAIT_MS = 5000;
constexpr u32 LINK_ABORT_WAIT_MS = 3000;
// A host that does not answer a join request in this time fails the join.
constexpr u32 LINK_ANSWER_WAIT_MS = 10000;
// A host that takes nothing for this long fails a joined machine's send.
constexpr u32 LINK_SEND_TIMEOUT_MS = 2000;
// A joined machine that takes nothing for this long is dropped by the host:
// every send to it, and every other sender behind the table lock, would
// wait as long again.
constexpr u32 LINK_PEER_SEND_TIMEOUT_MS = 500;
constexpr i32 LINK_PING_PAYLOAD = 32;
constexpr u32 LINK_PING_UNKNOWN = 999;

struct TcpLinkState {
    std::atomic<i32> mode{LINK_CLOSED};
    std::atomic<i32> mainSocket{-1};
    i32 peers[LINK_PEERS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    LinkFrameReader readers[LINK_PEERS];
    LinkFrameReader mainReader;
    // The table, the session copy and the ping table are read by every
    // thread; each change and each read takes the table lock.
    LinkSlot slots[LINK_SLOTS] = {};
    NetSessionDesc session = {};
    u16 pings[LINK_SLOTS] = {};
    i32 nextPlayerId = 1;
    NetPlayerRecord localPlayer = {};
    NetConnection connection = {};
    LinkQueue queue;
    std::thread service;
    std::thread ping;
    std::atomic<bool> stop{false};
    // Wakes the service thread's wait (stop) and the ping thread's.
    i32 wake = -1;
    std::mutex pingMutex;
    std::condition_variable pingEvent;
    // The queue lock guards every push and pop; the join lock admission
    // against a change of the maximum.
    CRITICAL_SECTION queueLock;
    CRITICAL_SECTION joinLock;
    std::recursive_mutex tableLock;
    // Taken, inside the table lock, by every change of a peer entry and by
    // a stop's shutting down of the peers, which takes no other lock.
    std::mutex peerLock;
};
extern TcpLinkState Tcp_Link;

// Shorter waits for tests: the service thread's wait and the ping period.
extern u32 Link_Service_Wait_Ms;
extern u32 Link_Ping_Wait_Ms;

// Hosting's steps and the service thread's work on the host.
i32 TcpLink_Listen(const NetSessionDesc& desc);
i32 TcpLink_AddSlot(const NetPlayerRecord& record, i32 flags, i32 connection, u32 address, u16 port,
                    const OnlineProfile& profile);
i32 TcpLink_AddLocalPlayer();
void TcpLink_AcceptJoin(i32 entry, const u8* frame);
void TcpLink_RouteFromPeer(u8* frame, i32 entry);
i32 TcpLink_DropPeer(i32 entry);
// A frame read from peer entry: dispatched by type.
void Link_Host_Frame(i32 entry, u8* frame);
// A frame read from the host on a joined machine.
void Link_Joined_Frame(const u8* frame);
void TcpLink_HostLost();
void Link_Host_Service();
void Link_Joined_Service();
void Link_Ping_Thread();
// Stops the threads and closes every socket (Close and Abort's work).
void Link_Stop(bool abort);
// Starts the service and ping threads for the current mode: 0 when their
// wake-up event cannot be made.
i32 Link_Start_Threads();
// Copies of the table and of one slot's ping, under the table lock.
void Link_Copy_Table(LinkSlot* out);
// Sets a peer entry under the peer lock, closing the socket it held.
void Link_Set_Peer(i32 entry, i32 socket);
// Sends a frame to every used slot with a connection, but the one given.
void Link_Send_To_Connected(const u8* frame, i32 exceptEntry);
// Sends a frame to peer entry, with the table lock held: 1, or 0. A send
// that failed, timed out or went out in part leaves the peer's stream
// corrupt, so its connection is shut down; the service thread's read then
// fails and drops the player like any lost connection.
i32 Link_Send_To_Peer(i32 entry, const u8* frame);
