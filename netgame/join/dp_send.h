// The send hooks of serial and modem games, which run their battles over
// the session layer: command blocks to every player, every other message to
// one machine's player. Results: 1 sent, 0 not sent.
#pragma once

#include "platform/types.h"

i32 DP_SendToAll(u8* message);
i32 DP_SendToMachine(u8* message, i32 machine);
// Guaranteed delivery: the TCP link for transport 3, the session layer's
// guaranteed send for the others.
i32 Net_Send_Guaranteed_By_Transport(i32 from, i32 to, const u8* message, i32 length);
