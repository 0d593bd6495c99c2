// The host's side of the map transfer: every request (message 26) joins one
// queue, and one sender thread serves it, a transfer at a time, in chunks
// of message 27 with progress lines in the room chat. A player has at most
// one transfer waiting; further requests while it waits are ignored.
#pragma once

#include "platform/types.h"

constexpr i32 MAP_SEND_NAME_SIZE = 257;
// The block a request carries to the sender, from the engine heap.
struct MapSendBlock {
    i32 playerId;
    char name[MAP_SEND_NAME_SIZE];
};

// The pause after each chunk (ms): about 5 KB a second per host.
constexpr u32 MAPXFER_CHUNK_PAUSE_MS = 200;
// A progress line at every further 10 percent.
constexpr i32 MAPXFER_PROGRESS_STEP = 10;
constexpr i32 CODE_PAGE_KOREAN = 949;

// Message 26 on the host: the settings' map to the player.
void Send_Map_To_Player(i32 playerId);
// Queues the map file for the player and makes sure the sender runs; 1
// (0 when no block could be had).
i32 MapXfer_SendFile(i32 playerId, const char* mapFile);
// One transfer of the block's file to its player; frees the block. 1 when
// the whole file went.
i32 MapXfer_SenderThread(MapSendBlock* block);
// Requests still waiting to be served, the running one included.
i32 MapXfer_Pending_Count();
// Drops what waits, stops the running transfer and waits for the sender
// (the program's end and tests; the room's exit does not wait).
void MapXfer_Stop_Senders();
