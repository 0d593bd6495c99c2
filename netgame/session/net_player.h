// The local player's record of the session: its transport id, its name (at
// most 20 characters) and its flags.
#pragma once

#include "platform/types.h"

constexpr i32 NET_PLAYER_NAME_LENGTH = 20;

struct NetPlayerRecord {
    i32 playerId;
    char name[NET_PLAYER_NAME_LENGTH + 1];
    u32 flags;
};
extern NetPlayerRecord Net_Local_Player;

// Stores the local player. A longer name is cut to 20 characters, never in
// the middle of a double-byte character of the system's code page.
void Net_Set_Local_Player(i32 playerId, const char* name, u32 flags);
