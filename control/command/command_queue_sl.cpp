// The ring in a saved game: its four words, every slot field by field and a
// placeholder word where the executor stood (a function address means
// nothing in another run).
#include "control/command/command_queue.h"
#include "control/command/user_cmd_exec.h"
#include "core/save/save_load_manager.h"

namespace {

// Writes or reads one record without the struct's padding: 4 + 1 + 5 * 2 + 4 bytes make the 19 of
// USER_CMD_SIZE. The order of the fields is the saved format.
i32 SL_UserCmd(SaveLoadManager* s, UserCmd* c) {
    return s->SL4(&c->code) && s->SL1(&c->cursorShown) && s->SL2(&c->mouseX) &&
           s->SL2(&c->mouseY) && s->SL2(&c->buttons) && s->SL2(&c->keyCode) &&
           s->SL2(&c->modifiers) && s->SL4(&c->param);
}

}  // namespace

i32 CommandQueue::SL(SaveLoadManager* s) {
    // Held to the end, so no push or pop changes the ring halfway through.
    std::lock_guard<std::mutex> hold(lock);
    u32 words[4] = {ready.load(std::memory_order_acquire), readIndex, writeIndex, full};
    for (u32& w : words)
        if (!s->SL4(&w)) return 0;
    if (!s->IsLoading()) {
        for (UserCmd& c : slots)
            if (!SL_UserCmd(s, &c)) return 0;
        u32 placeholder = 0;
        return s->SL4(&placeholder);
    }
    u32 loadedReady = words[0], read = words[1], write = words[2], loadedFull = words[3];
    // The full flag must agree with the indices: write 255 and read 0 give (255 + 1) % 256 == 0,
    // so only a flag of 1 is accepted.
    if (loadedReady > 1 || read >= COMMAND_QUEUE_SLOTS || write >= COMMAND_QUEUE_SLOTS ||
        loadedFull != ((write + 1) % COMMAND_QUEUE_SLOTS == read ? 1u : 0u))
        return 0;
    // Read into a copy first, so that a load failing halfway leaves the live ring as it was.
    UserCmd loaded[COMMAND_QUEUE_SLOTS];
    for (UserCmd& c : loaded)
        if (!SL_UserCmd(s, &c)) return 0;
    u32 placeholder = 0;
    if (!s->SL4(&placeholder)) return 0;
    for (u32 i = 0; i < COMMAND_QUEUE_SLOTS; ++i) slots[i] = loaded[i];
    readIndex = read;
    writeIndex = write;
    full = loadedFull;
    executor = RunUserCommands;
    PendingMoveCount.store(0);
    // Stored last, so a reader that sees the ring open also sees the loaded slots.
    ready.store(loadedReady, std::memory_order_release);
    return 1;
}

i32 SLCommandQueue(SaveLoadManager* s) {
    return gCommandQueue.SL(s);
}
