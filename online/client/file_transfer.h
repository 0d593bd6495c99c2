// Files the service pushes in chunks (message 52), assembled in memory and
// written to the user's data folder once the chunk ending at the file's
// total size has arrived. Nothing pushed is ever made executable or run.
#pragma once

#include "platform/types.h"

constexpr i32 FILE_TRANSFER_SLOTS = 30;
constexpr i32 FILE_TRANSFER_NAME_SIZE = 40;
// The largest pushed file taken; a larger announced total is refused before
// anything is allocated.
constexpr i32 FILE_TRANSFER_MAX_TOTAL = 4 * 1024 * 1024;

struct FileTransferSlot {
    char name[FILE_TRANSFER_NAME_SIZE];
    u8* buffer;
    // The total the first chunk announced (later chunks must agree), a bit
    // per byte of it that arrived, and their count: the file is written
    // once every byte is there, in whatever order the chunks came.
    i32 total;
    u8* arrived;
    i32 arrivedCount;
};

extern FileTransferSlot File_Transfer_Slots[FILE_TRANSFER_SLOTS];

// Applies one chunk message: 1 when it completed and wrote its file, 0 when
// it was taken and the file is still incomplete, or it was refused.
i32 Lobby_OnFileChunk(const u8* message);
// Frees every slot's buffer and empties its name.
void File_Transfer_Reset();
// True for a name a pushed file may take: a plain file name (no folder,
// drive or link part, no control characters, not "." or ".."), that names
// no program, library or script.
bool File_Transfer_Name_Allowed(const char* name);
