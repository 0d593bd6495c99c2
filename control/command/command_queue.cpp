/*
 * Carries user commands from the code that raises them to the code that takes them, through a ring
 * of slots under one mutex. The Queue functions reach Claim by way of Push or PushParam, and it
 * fills a slot with the code and the mouse state of that moment; Pop gets the oldest one back
 * through Take. The ready flag gates both ends: while it is 0, as Reset leaves it, pushes are
 * refused and Take returns null.
 */
#include "control/command/command_queue.h"

#include "control/command/user_cmd_hooks.h"
#include "engine/input/keyboard_api.h"
#include "engine/input/mouse_status.h"

CommandQueue gCommandQueue;
CommandPopSeam Command_Pop_Seam = nullptr;
std::atomic<i32> PendingMoveCount{0};
i16 LastPointerX = 0;
i16 LastPointerY = 0;
i16 MapPointX = MAP_POINT_NONE;
i16 MapPointY = MAP_POINT_NONE;

namespace {
u32 Next_Slot(u32 i) {
    return (i + 1) % COMMAND_QUEUE_SLOTS;
}
}  // namespace

void CommandQueue::Reset(i32 flag) {
    {
        std::lock_guard<std::mutex> hold(lock);
        ready.store(0, std::memory_order_release);
        readIndex = 0;
        writeIndex = 0;
        full = 0;
    }
    // The lock is already released here, so a hook may use the queue without deadlocking on the
    // mutex.
    if (!flag) return;
    MapPointX = MAP_POINT_NONE;
    MapPointY = MAP_POINT_NONE;
    PendingMoveCount.store(0);
    if (User_Cmd_Hooks.clearDragSelection) User_Cmd_Hooks.clearDragSelection();
    if (User_Cmd_Hooks.resetDoubleClicks) User_Cmd_Hooks.resetDoubleClicks();
}

// The seam is called even when nothing was taken, so it must accept a null live; what it returns
// replaces the result.
UserCmd* CommandQueue::Pop() {
    UserCmd* live = Take();
    return Command_Pop_Seam ? Command_Pop_Seam(live, &popped) : live;
}

// The result points at the single popped member and holds only until the next successful Take.
// Null can also mean that a push is filling a slot just now, not that the queue is empty.
UserCmd* CommandQueue::Take() {
    if (!ready.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard<std::mutex> hold(lock);
    // Tested again because a Reset may have run between the first test and the lock.
    if (!ready.load(std::memory_order_relaxed) || readIndex == writeIndex) return nullptr;
    // A copy: a push may refill the slot as soon as the read index passes it.
    popped = slots[readIndex];
    readIndex = Next_Slot(readIndex);
    full = 0;
    return &popped;
}

i32 CommandQueue::Claim(i32 code, i32 withKey, i32 param) {
    std::lock_guard<std::mutex> hold(lock);
    if (!ready.load(std::memory_order_acquire) || full) return 0;
    ready.store(0, std::memory_order_relaxed);
    UserCmd& slot = slots[writeIndex];
    writeIndex = Next_Slot(writeIndex);
    // One slot stays unused so that equal indexes mean empty. With 4 slots and readIndex 0, the
    // third push moves writeIndex to 3, the slot after it is 0, and full is set.
    if (Next_Slot(writeIndex) == readIndex) full = 1;
    slot.code = code;
    slot.cursorShown = MouseStatus.shown.load();
    slot.mouseX = static_cast<i16>(MouseStatus.x.load());
    slot.mouseY = static_cast<i16>(MouseStatus.y.load());
    slot.buttons = static_cast<i16>(MouseStatus.buttons.load());
    if (withKey) {
        u16 modifiers = 0;
        slot.keyCode = static_cast<i16>(Keyboard_Peek_Key(&modifiers));
        slot.modifiers = static_cast<i16>(modifiers);
    } else {
        slot.keyCode = 0;
        slot.modifiers = 0;
        slot.param = param;
    }
    ready.store(1, std::memory_order_release);
    return 1;
}

i32 CommandQueue::Push(i32 code) {
    return Claim(code, 1, 0);
}

i32 CommandQueue::PushParam(i32 code, i32 param) {
    return Claim(code, 0, param);
}

// A null fn is refused and the old executor stays. Zeroing the count lets the next mouse move be
// queued again.
i32 CommandQueue::SetExecutor(UserCmdExecutor fn) {
    if (!fn) return 0;
    executor = fn;
    PendingMoveCount.store(0);
    return 1;
}

i32 CommandQueue::Run() {
    return executor ? executor() : 0;
}

// Only a move that finds the count at 0 is pushed; later ones just raise it, so a burst of moves
// takes one slot.
void QueueMouseMove() {
    if (PendingMoveCount.fetch_add(1) == 0) gCommandQueue.Push(UC_MOUSE_MOVE);
}

i32 QueueNetWait() {
    return gCommandQueue.Push(UC_NET_WAIT);
}

i32 QueueOpenItemShop() {
    return gCommandQueue.Push(UC_ITEM_SHOP);
}

i32 QueueEscape() {
    return gCommandQueue.Push(UC_ESCAPE);
}

i32 QueueHeroDuelRequest(i32 machine) {
    return gCommandQueue.PushParam(UC_DUEL_REQUEST, machine);
}

i32 QueueGameOver(i32 won) {
    return gCommandQueue.PushParam(UC_GAME_OVER, won);
}
