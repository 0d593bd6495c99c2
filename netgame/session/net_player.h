// The local player's record of the session: its transport id, its name (at
// most 20 characters) and its flags.
#pragma once

#include "platform/types.h"

constexpr i32 NET_PLAYER_NAME_LENGTH = 20;

// The last three fields belong to the DirectPlay path; the TCP link writes
// flags 0 for the local player and only the id and name of joined players.
struct NetPlayerRecord {
    i32 playerId;
    char name[NET_PLAYER_NAME_LENGTH + 1];
    u32 flags;
    i32 dataPointer;
    i32 dataSize;
};
// On the wire: i32 id, char name[21], i32 flags, i32 data pointer, i32 size.
constexpr i32 NET_PLAYER_RECORD_SIZE = 37;
extern NetPlayerRecord Net_Local_Player;

// Stores the local player. A longer name is cut to 20 characters, never in
// the middle of a double-byte character of the system's code page.
void Net_Set_Local_Player(i32 playerId, const char* name, u32 flags);

void Write_Net_Player_Record(const NetPlayerRecord& record, u8* out);
// Reads the 37 bytes; the name always ends within its 21 bytes.
void Read_Net_Player_Record(const u8* in, NetPlayerRecord* record);
