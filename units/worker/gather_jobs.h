// A worker's three gathering jobs: each runs on a scheduler task of its own
// once the worker's order has brought it to its site, and reports back to
// the order handler through its state.
#pragma once

#include "core/sched/scheduler.h"
#include "platform/types.h"

class K2Object;
class SaveLoadManager;
class Worker;

// The jobs' scheduler ids.
constexpr i32 JOB_ORE = 2000;
constexpr i32 JOB_KI = 2100;
constexpr i32 JOB_FOOD = 2200;

// A worker kind's effect and sound at a stroke of its job.
struct WorkerLook {
    i32 kind, effect, sound;
};

class GatherJob {
  public:
    virtual ~GatherJob() = default;
    // Starts the job for the worker: 0 when it is busy or has no task.
    i32 Start(Worker* w);
    virtual void Step() = 0;
    i32 GetInterval() const { return interval; }
    void SetInterval(i32 n) { interval = n; }
    void SetState(i32 n) { state = n; }
    i32 GetState() const { return state; }
    u32 GetDeadline() const { return deadline; }
    Worker* GetWorker() const { return worker; }
    void SetWorker(Worker* w) { worker = w; }
    // The hold and the reference Start took, given back.
    void Release_Worker();
    // The fields of the save, in the job's own order; on load 0 when a
    // value is one the job cannot hold.
    virtual i32 SL(SaveLoadManager* s) = 0;

  protected:
    virtual JobFn Job() const = 0;
    virtual void Set_Up() = 0;
    // The worker's index, saved; on load it must be the owner's.
    i32 SL_Worker(SaveLoadManager* s);
    // The worker kind's look, played once until the stroke is over.
    void Play_Look(const WorkerLook (&looks)[3]);

    Worker* worker = nullptr;
    i32 state = 0;
    i32 interval = 6;
    u32 deadline = 0;
    u8 facing = 0;
    u8 facingDropOff = 0;
    u8 loadTaken = 0;
    u8 thrown = 0;
    u8 played = 0;

    friend class Worker;
};

class OreJob final : public GatherJob {
  public:
    void Step() override;
    i32 SL(SaveLoadManager* s) override;
    static i32 Run(Task* task);

  private:
    JobFn Job() const override { return Run; }
    void Set_Up() override;
};

class KiJob final : public GatherJob {
  public:
    void Step() override;
    i32 SL(SaveLoadManager* s) override;
    static i32 Run(Task* task);

  private:
    JobFn Job() const override { return Run; }
    void Set_Up() override;
    void Throw(K2Object* dropOff);
};

class FoodJob final : public GatherJob {
  public:
    void Step() override;
    i32 SL(SaveLoadManager* s) override;
    static i32 Run(Task* task);

  private:
    JobFn Job() const override { return Run; }
    void Set_Up() override;
};

// The jobs' ids in the registry, with their owner.
i32 Install_Gather_Jobs();
