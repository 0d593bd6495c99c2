// The receive threads of the session layer and the TCP link. Each waits on
// the transport's receive event and hands every message, with its sender's
// id, to the dispatch under the net-state lock.
#pragma once

#include "platform/types.h"

constexpr u32 NET_DIRECTPLAY_RECEIVE_WAIT_MS = 1000;
constexpr u32 NET_TCP_LINK_RECEIVE_WAIT_MS = 10;

// One message from the session layer, or one frame from the TCP link,
// taken and handled: 1; none waiting or refused: 0.
i32 Net_Receive_DirectPlay_One();
i32 Net_Receive_TcpLink_One();
// Starts the receive thread of the transport (3: the TCP link's, any other
// the session layer's): 1 when one runs.
i32 Net_Start_Transport_Receive_Thread(i32 transport);
// Sets nothing: waits up to 5000 ms for the receive thread to see the stop
// flag and forgets it. 1.
i32 Net_Stop_Receive_Thread();
bool Net_Receive_Thread_Running();
