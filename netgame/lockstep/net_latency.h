// Latency levels: the network delay, in frames, for a level on the session's
// transport at the game's frame rate. Latency_Level_To_Delay lives with the
// session (netgame/session/net_session.h).
#pragma once

#include "platform/types.h"

constexpr i32 LATENCY_LEVEL_UNKNOWN = 128;
constexpr i32 CMD_NETWORK_DELAY = 5017;

// The level whose delay is the current one; 128 when none is.
i32 Get_Latency_Level();
// Asks every machine to take the level's delay (command 5017) when it
// differs from the current one.
void Issue_Latency_Change(i32 level);
// Command 5017 executing: the new delay and the line of its level. A delay
// that is no level's is refused (0).
i32 Set_Network_Delay(u32 delay);
