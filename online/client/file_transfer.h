// Files the service pushes in chunks (message 52), assembled in memory and
// written to a folder of their own in the user's data folder once every
// byte has arrived, so that no pushed name ever replaces the game's own
// files there (saves, the quick save). Nothing pushed is ever made
// executable or run.
#pragma once

#include <string>

#include "platform/types.h"

constexpr i32 FILE_TRANSFER_SLOTS = 30;
constexpr i32 FILE_TRANSFER_NAME_SIZE = 40;
// The largest pushed file taken; a larger announced total is refused before
// anything is allocated.
constexpr i32 FILE_TRANSFER_MAX_TOTAL = 4 * 1024 * 1024;
// Incomplete files hold at most this much memory together: a new file that
// would pass it pushes out those whose last chunk came longest ago.
constexpr i32 FILE_TRANSFER_MEMORY_MAX = 4 * FILE_TRANSFER_MAX_TOTAL;
// An incomplete file whose last chunk came this long ago is given up.
constexpr u32 FILE_TRANSFER_STALE_MS = 60000;

struct FileTransferSlot {
    char name[FILE_TRANSFER_NAME_SIZE];
    u8* buffer;
    // The total the first chunk announced (later chunks must agree), a bit
    // per byte of it that arrived, and their count: the file is written
    // once every byte is there, in whatever order the chunks came.
    i32 total;
    u8* arrived;
    i32 arrivedCount;
    // When its last chunk came (File_Transfer_Clock), and the count of
    // chunks taken by then, which orders the files by their last chunk.
    u32 touched;
    u32 chunkOrder;
};

extern FileTransferSlot File_Transfer_Slots[FILE_TRANSFER_SLOTS];

// Applies one chunk message: 1 when it completed and wrote its file, 0 when
// it was taken and the file is still incomplete, or it was refused.
i32 Lobby_OnFileChunk(const u8* message);
// Frees every slot's buffer and empties its name.
void File_Transfer_Reset();
// Milliseconds of real time, wrapping: files age as the network keeps time,
// whatever a test does with the platform clock.
u32 File_Transfer_Clock();
// Gives up the incomplete files whose last chunk came FILE_TRANSFER_STALE_MS
// or longer before now (File_Transfer_Clock); the receive thread calls it on
// each turn.
void File_Transfer_Age(u32 now);
// The bytes the incomplete files hold.
i32 File_Transfer_Memory();
// The folder pushed files are written to.
std::string File_Transfer_Folder();
// True for a name a pushed file may take: a plain file name (no folder,
// drive or link part, no control characters, not "." or ".."), that names
// no program, library or script.
bool File_Transfer_Name_Allowed(const char* name);
