// A machine's command queue: a ring of 300 packed command lists waiting for
// their execute tick. An entry whose code is the void code is skipped.
#pragma once

#include <mutex>

#include "control/command/cmd_list.h"
#include "platform/types.h"

class SaveLoadManager;

constexpr i32 MACHINE_QUEUE_ENTRIES = 300;
constexpr u32 MACHINE_QUEUE_SIZE = 16 + MACHINE_QUEUE_ENTRIES * CMD_LIST_ROOM;

// Guards every queue change: the receivers, the issuing of the local
// player and the execution each tick. Taken again by nested calls.
extern std::recursive_mutex Machine_Queue_Lock;

class MachineCmdQueue {
  public:
    // Valid, empty, every entry void.
    MachineCmdQueue();
    // A full or unusable queue is fatal: the lockstep cannot go on.
    void Enqueue(const u8* list);
    // The entry at the read index, or null when empty.
    u8* Peek();
    u8* Pop();
    // Voids every queued list whose execute tick is above frame, in a full
    // queue too: a dropped machine's later lists run nowhere.
    void VoidAfter(i32 frame);
    // Frees the void entries at the end of the queue, which would only be
    // skipped.
    void TrimVoidTail();
    // The whole queue, header and entries; a load whose indices or full flag
    // cannot occur fails.
    i32 SL(SaveLoadManager* s);

    i32 valid = 1;
    i32 readIndex = 0;
    i32 writeIndex = 0;
    i32 full = 0;
    u8 entries[MACHINE_QUEUE_ENTRIES][CMD_LIST_ROOM];
};

i32 Entry_Is_Void(const u8* entry);
