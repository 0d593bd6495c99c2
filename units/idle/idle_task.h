// A unit's idle behaviour: a scheduler task that looks at its unit about
// once a second, notices when it stops moving or fighting, lets a ground
// unit idle on the spot with small turns and short animations, keeps a
// flyer in its moving pose, clears the wounded mark once the unit has
// healed, and hands a waiting stand order back to the order code when a new
// order arrives.
#pragma once

#include "platform/types.h"
#include "units/unit/unit_parts.h"

struct Task;

constexpr i32 JOB_IDLE = 1000;

enum IdleState : i32 { IDLE_STOPPED = 0, IDLE_BUSY = 1, IDLE_IDLING = 2 };

class UnitIdleTask final : public IdleTask {
  public:
    UnitIdleTask() = default;

    void SetOwner(Unit* unit) override { owner = unit; }
    i32 IsRunning() override { return task ? 1 : 0; }
    // Adds the idle job's task (delay 2), state busy, one reference on the
    // owner: 0 when no task can be added.
    i32 Restart() override;
    void Stop() override;
    i32 GetState() override { return state; }
    // The task's next run moves to the next even tick, which is returned.
    u32 NextEvenTick() override;
    i32 SL(SaveLoadManager* s) override;
    // The loaded task position back to the task: 0 when it is not this
    // object's idle task.
    i32 RelinkTask() override;
    i32 GetMotionCounter() override { return counterB; }
    void SetMotionCounter(i32 b) override { counterB = static_cast<u8>(b); }

    void SetPeriod(i32 n) { period = n; }
    i32 GetPeriod() const { return period; }
    // Set while the owner's stand order waits for a new one.
    void SetOrderWatch(i32 v) { orderWatch = static_cast<u8>(v); }
    Unit* Owner() const { return owner; }

    // One look at the owner; 0 when the owner is dead.
    i32 Process();
    // The idle job: its argument is the idle object.
    static i32 Job(Task* t);

  private:
    void Idle_On_Ground();

    i32 state = IDLE_STOPPED;
    Unit* owner = nullptr;
    i32 period = 30;
    Task* task = nullptr;
    u8 spare1 = 0;
    u8 orderWatch = 0;
    u8 spare2 = 0;
    u8 animating = 0;
    u8 spare3 = 0;
    u8 countdown = 0;
    u8 spare4 = 0;
    u8 patience = 0;
    u8 counterA = 1;
    u8 counterB = 1;
    i32 savedTask = -1;
};

// Fills the unit hooks that make the idle object and set its order watch,
// and registers the idle job: 0 when the job cannot be registered.
i32 Install_Idle_Task();
