// The receive threads of the session layer and the TCP link. Each waits on
// the transport's receive event and hands every message, with its sender's
// id, to the dispatch under the net-state lock.
#pragma once

#include "platform/types.h"

constexpr u32 NET_DIRECTPLAY_RECEIVE_WAIT_MS = 1000;
constexpr u32 NET_TCP_LINK_RECEIVE_WAIT_MS = 10;

// What a session notice does to the game room, which owns the player rows
// and its own lock. Empty, the notice changes nothing.
struct NetSessionNoticeHooks {
    // A player left (or its session-layer player was destroyed) before the
    // game started.
    void (*playerGone)(i32 playerId) = nullptr;
    // The session or the link to the host was lost before the game
    // started: an open room closes (result 1002, close reason 2).
    void (*sessionLost)() = nullptr;
};
extern NetSessionNoticeHooks Net_Session_Notice_Hooks;

// One message from the session layer, or one frame from the TCP link,
// taken and handled: 1; none waiting or refused: 0.
i32 Net_Receive_DirectPlay_One();
i32 Net_Receive_TcpLink_One();
// Starts the receive thread of the transport (3: the TCP link's, any other
// the session layer's): 1 when one runs. A thread that ended is forgotten
// first; one that still runs is kept.
i32 Net_Start_Transport_Receive_Thread(i32 transport);
// Waits up to waitMs for the receive thread to end (the stop flag, or the
// battle it gives way to) and forgets it: 1 when it ended, 0 when it still
// ran and was forgotten all the same.
i32 Net_Stop_Receive_Thread(u32 waitMs);
bool Net_Receive_Thread_Running();
