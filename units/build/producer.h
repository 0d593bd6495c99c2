// The production queue of a structure that trains units (and of the
// mobile producer 1104): up to 30 definition ids, paid when queued, built
// one after the other by one task (job 1500) that runs every 10 ticks
// while the queue holds anything.
#pragma once

#include "platform/types.h"
#include "units/unit/unit_parts.h"

class SaveLoadManager;
struct Task;
class Unit;

constexpr i32 PRODUCER_QUEUE_SIZE = 30;
constexpr i32 PRODUCER_SAME_ID_LIMIT = 5;
constexpr i32 JOB_PRODUCTION = 1500;
// The saved block: queue, count, remaining, total, two spares, state,
// rate, owner and task.
constexpr i32 PRODUCER_SAVE_SIZE = 85;

enum ProducerState : i32 {
    PRODUCER_IDLE = 0,
    PRODUCER_FETCH = 1,
    PRODUCER_START = 2,
    PRODUCER_BUILDING = 3
};

class ProductionRecord final : public Producer {
  public:
    // The record of a producing kind, null for every other id.
    static ProductionRecord* Create(i32 id);

    void SetOwner(Unit* unit) override { owner = unit; }
    i32 Make(i32 id) override;
    i32 CancelProduce(i32 id) override;
    i32 RemoveAt(i32 index);
    i32 CancelAt(i32 index);
    i32 CountQueued(i32 id) override;
    i32 RemainingTime() override;
    i32 QueuedCost(i32* population, i32* large, i32* towers) override;
    i32 GetQueue(i32* outCount, u16* buffer, i32 length);
    i32 NextItem();
    i32 CurrentItem();
    i32 ReleaseQueue();
    void StopTask() override;
    // One run of the queue: 0 while it waits or when it emptied.
    i32 Process();
    // The finished unit of the id, or null when no spot is free for it.
    Unit* Complete(i32 id);
    static i32 Job(Task* task);

    i32 CurrentId() override { return CurrentItem(); }
    i32 StepRemaining() override { return remaining; }
    i32 StepTotal() override { return total; }
    i32 SL(SaveLoadManager* s) override;
    i32 ResolveTask() override;
    // Between a load and the task's resolution: whether the saved task
    // position names this record's task in the ring.
    bool HasSavedTask() const { return savedTask != -1; }
    bool SavedTaskValid() const;

    u16 queue[PRODUCER_QUEUE_SIZE] = {};
    u8 count = 0;
    i16 remaining = 0;
    i16 total = 0;
    i16 spare[2] = {};
    i32 state = PRODUCER_IDLE;
    Unit* owner = nullptr;
    i32 rate = 10;
    Task* task = nullptr;

  private:
    void Panel_Progress();
    bool Owner_Is_Local() const;
    void Start_Item();
    void Finish_Item();
    i32 savedTask = -1;
};

// Registers job 1500 and makes the units' producers records; 0 when the
// job cannot be registered.
i32 Install_Production();
