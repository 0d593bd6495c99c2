/*
 * Keeps packed command lists in a ring from the moment they are queued until the tick that runs
 * them. Equal read and write indices mean empty. Lists are cancelled in place by voiding, which
 * moves no index, and void ones can then be trimmed off the end.
 */
#include "netgame/machine/machine_queue.h"

#include <cstring>

#include "core/defs/le_bytes.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

std::recursive_mutex Machine_Queue_Lock;

namespace {
i32 Next(i32 i) {
    return (i + 1) % MACHINE_QUEUE_ENTRIES;
}
}  // namespace

i32 Entry_Is_Void(const u8* entry) {
    return CmdList_Code(entry) == CMD_LIST_VOID_CODE;
}

MachineCmdQueue::MachineCmdQueue() {
    std::memset(entries, 0, sizeof entries);
    for (u8* e : entries) CmdList_SetVoid(e);
}

void MachineCmdQueue::Enqueue(const u8* list) {
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    if (!valid || full) Report_System_Error(2173421, "MachineCmdQueue::Enqueue FULL!!!!!\n");
    valid = 0;
    i32 at = writeIndex;
    writeIndex = Next(writeIndex);
    // Full is set with one slot still free, since a write index that caught up with the read index
    // would look empty: with read at 0, the 299th list moves write to 299 and Next gives 0.
    full = Next(writeIndex) == readIndex ? 1 : 0;
    valid = 1;
    std::memcpy(entries[at], list, CMD_LIST_ROOM);
}

u8* MachineCmdQueue::Peek() {
    return valid && readIndex != writeIndex ? entries[readIndex] : nullptr;
}

// The pointer leads into the ring, so the caller copies the list before later enqueues reuse the
// slot.
u8* MachineCmdQueue::Pop() {
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    if (!valid || readIndex == writeIndex) return nullptr;
    full = 0;
    u8* e = entries[readIndex];
    readIndex = Next(readIndex);
    return e;
}

void MachineCmdQueue::VoidAfter(i32 frame) {
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    if (!valid) return;
    valid = 0;
    // The entry at the read index is visited even when the queue is empty;
    // the walk then covers all entries.
    i32 i = readIndex;
    do {
        if (CmdList_Tick(entries[i]) > frame)
            Poke_I32(entries[i] + CMD_LIST_CODE, CMD_LIST_VOID_CODE);
        i = Next(i);
    } while (i != writeIndex);
    valid = 1;
}

void MachineCmdQueue::TrimVoidTail() {
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    if (!valid) return;
    while (writeIndex != readIndex) {
        // Adding the size first keeps the step back from going negative: write 0 gives 299.
        const i32 last = (writeIndex + MACHINE_QUEUE_ENTRIES - 1) % MACHINE_QUEUE_ENTRIES;
        if (!Entry_Is_Void(entries[last])) break;
        writeIndex = last;
        full = 0;
    }
}

i32 MachineCmdQueue::SL(SaveLoadManager* s) {
    i32 words[4] = {valid, readIndex, writeIndex, full};
    for (i32& w : words)
        if (!s->SL4(&w)) return 0;
    // The header stays in locals until the entries are read too, so a refused load leaves the
    // indices alone. Read 0 with write 299, for example, demands full 1.
    if (s->IsLoading()) {
        i32 read = words[1];
        i32 write = words[2];
        if (words[0] != 1 || read < 0 || read >= MACHINE_QUEUE_ENTRIES || write < 0 ||
            write >= MACHINE_QUEUE_ENTRIES || words[3] != (Next(write) == read ? 1 : 0))
            return 0;
    }
    if (!s->SLBytes(entries, sizeof entries)) return 0;
    valid = words[0];
    readIndex = words[1];
    writeIndex = words[2];
    full = words[3];
    return 1;
}
