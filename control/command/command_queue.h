// The ring every input thread and the game code push user commands into; the
// main thread drains it once a frame through the executor installed in it.
#pragma once

#include <atomic>
#include <mutex>

#include "control/command/user_cmd.h"
#include "platform/types.h"

class SaveLoadManager;

// Drains the ring: 0 when it ran empty, 1 when a command asked to stop.
using UserCmdExecutor = i32 (*)();

constexpr u32 COMMAND_QUEUE_SLOTS = 256;
// The saved object: four words, the slots and the executor's word.
constexpr u32 COMMAND_QUEUE_SAVED_SIZE = 16 + COMMAND_QUEUE_SLOTS * USER_CMD_SIZE + 4;

class CommandQueue {
  public:
    // With a non-zero flag the pointer state of the battle is reset as well.
    // The ring stays closed until the caller opens it (Open).
    void Reset(i32 flag);
    void Open() { ready.store(1, std::memory_order_release); }
    void Close() { ready.store(0, std::memory_order_release); }
    // The next record, or null when the ring is closed or empty. The record
    // stays valid until the next Pop.
    UserCmd* Pop();
    // 1, or 0 when the ring is closed or full. Push takes the pointer and
    // the last key from the input layer; PushParam stores param and no key.
    i32 Push(i32 code);
    i32 PushParam(i32 code, i32 param);
    // 0 for a null executor.
    i32 SetExecutor(UserCmdExecutor fn);
    UserCmdExecutor Executor() const { return executor; }
    // Runs the installed executor; 0 when none is installed.
    i32 Run();

    i32 IsOpen() const { return ready.load(std::memory_order_acquire) != 0; }
    u32 ReadIndex() const { return readIndex; }
    u32 WriteIndex() const { return writeIndex; }
    u32 IsFull() const { return full; }
    UserCmd& Slot(u32 i) { return slots[i]; }

    // The whole object, field by field; a loaded ring runs under the battle
    // executor. A load with indices or a full flag that cannot occur fails.
    i32 SL(SaveLoadManager* s);

  private:
    i32 Claim(i32 code, i32 withKey, i32 param);
    UserCmd* Take();

    // Pushes come from several threads: the lock serialises them and the
    // pop; ready is published with release so a reader that sees it open
    // sees the ring as the last push left it.
    std::atomic<u32> ready{0};
    u32 readIndex = 0;
    u32 writeIndex = 0;
    u32 full = 0;
    UserCmd slots[COMMAND_QUEUE_SLOTS] = {};
    UserCmdExecutor executor = nullptr;
    UserCmd popped = {};
    std::mutex lock;
};

extern CommandQueue gCommandQueue;

// Where a recorded or replayed run sees each pop: the record popped (null
// for none) and the slot it lies in; returns what the pop gives, which a
// replay writes into the slot.
using CommandPopSeam = UserCmd* (*)(UserCmd* live, UserCmd* slot);
extern CommandPopSeam Command_Pop_Seam;

// Pending pointer movements since the executor last handled one, and the
// pointer position as last handled.
extern std::atomic<i32> PendingMoveCount;
extern i16 LastPointerX;
extern i16 LastPointerY;
// The map point under the pointer (0x8000 in both halves: none).
extern i16 MapPointX;
extern i16 MapPointY;
constexpr i16 MAP_POINT_NONE = static_cast<i16>(0x8000);

// The producers of the codes raised by the game.
void QueueMouseMove();
i32 QueueNetWait();
i32 QueueOpenItemShop();
i32 QueueEscape();
i32 QueueHeroDuelRequest(i32 machine);
i32 QueueGameOver(i32 won);

// The save part of the ring.
i32 SLCommandQueue(SaveLoadManager* s);
