// A unit's work orders: small timers that carry out one long activity of
// the unit's current order step by step, each on a task of its own. The
// order handler checks, charges and finishes; the work order measures time
// and progress, turns and animates the unit, and clears the activity's
// status bit when it completes.
#pragma once

#include "core/sched/scheduler.h"
#include "platform/types.h"
#include "units/unit/unit_parts.h"

class K2Object;
class SaveLoadManager;

// The job ids of the work orders' tasks.
constexpr i32 JOB_WORK_REPAIR = 2210;
constexpr i32 JOB_SELF_REPAIR = 2220;
constexpr i32 JOB_WORK_BUILD = 2300;
constexpr i32 JOB_RESEARCH = 2400;
constexpr i32 JOB_UPGRADE = 2500;
constexpr i32 JOB_CLONE = 2600;
constexpr i32 JOB_MUTATE = 2700;
constexpr i32 JOB_CHANGE_LEVEL = 3100;

// The states every work order shares; 3 is a further end or signal state
// of the copy, the repair and the follow watcher.
constexpr i32 WORK_IDLE = 0;
constexpr i32 WORK_STARTED = 1;
constexpr i32 WORK_RUNNING = 2;
constexpr i32 WORK_SIGNAL = 3;

// What the work orders share: the owner, the state and the step interval,
// the start and the job that steps them.
class WorkOrderBase : public WorkOrder {
  public:
    WorkOrderBase(Unit* owner, i32 state, i32 interval);
    // 1 when started; 0 when busy or when its task cannot be made.
    i32 Start(i32 arg) override;
    virtual void Step() = 0;
    i32 GetInterval() const { return interval; }
    void SetInterval(i32 n) { interval = static_cast<i16>(n); }
    void SetState(i32 n) { state = n; }
    i32 GetState() override { return state; }
    Unit* Owner() const { return unit; }
    float GetProgress() override { return 0.0f; }
    float GetTotal() override { return 0.0f; }
    i32 GetThirdValue() override { return 0; }
    i32 Remaining() override { return 0; }
    i32 TargetId() override { return 0; }
    // One run of the job: 0 ends the task.
    i32 Run(Task* task);

  protected:
    // The class's own set-up after the common start.
    virtual void Setup(i32 arg) = 0;
    virtual JobFn Job() const = 0;
    // The research neither holds the order nor ends with the order's step,
    // and sees its unit's death in its own step.
    virtual bool Holds_Order() const { return true; }
    // The repair applies an interval its step changed at once.
    virtual bool Interval_After_Step() const { return false; }
    virtual bool Finished() const { return state == WORK_IDLE; }
    // A work order that keeps a value in its task's saved words: written
    // when the task is made and after each step, read before each step.
    virtual void To_Task(Task*) const {}
    virtual void From_Task(const Task*) {}
    // The unit's first target holder's object, or null.
    K2Object* Target() const;
    bool Selected() const;
    void Panel(i32 event) const;
    // Whether the owner was saved under its own index, and the saved
    // state lies in [0, last].
    bool Loaded_Valid(i32 index, i32 last) const;

    Unit* unit;
    i32 state;
    i16 interval;
};

// The job of a work order's task: one run of the work order it names.
template <class T>
i32 Work_Job(Task* task);

// A work order whose task runs the job of its own class.
template <class Self>
class WorkOrderOf : public WorkOrderBase {
  public:
    using WorkOrderBase::WorkOrderBase;

  protected:
    JobFn Job() const final { return Work_Job<Self>; }
};

// A work order that counts its steps toward a total.
template <class Self>
class ProgressWork : public WorkOrderOf<Self> {
  public:
    ProgressWork(Unit* owner, i32 interval, i16 firstTotal)
        : WorkOrderOf<Self>(owner, WORK_IDLE, interval), total(firstTotal) {}
    float GetProgress() override { return progress; }
    float GetTotal() override { return total; }

  protected:
    i16 total;
    i16 progress = 0;
};

// A research or an upgrade: progress toward the id it works on.
template <class Self>
class IdProgressWork : public ProgressWork<Self> {
  public:
    IdProgressWork(Unit* owner, i32 interval) : ProgressWork<Self>(owner, interval, 60) {}
    i32 GetThirdValue() override { return id; }
    i32 TargetId() override { return id; }

  protected:
    u16 id = 0;
};

class WorkBuild final : public WorkOrderOf<WorkBuild> {
  public:
    explicit WorkBuild(Unit* owner) : WorkOrderOf(owner, WORK_IDLE, 1) {}
    void Step() override;
    i32 SL(SaveLoadManager* s) override;

  private:
    void Setup(i32) override;
    u8 facing = 0;
};

class Research final : public IdProgressWork<Research> {
  public:
    explicit Research(Unit* owner) : IdProgressWork(owner, 4) {}
    void Step() override;
    i32 SL(SaveLoadManager* s) override;
    // The steps left, 0 when none runs.
    i32 Remaining() override;

  private:
    void Setup(i32 researchId) override;
    bool Holds_Order() const override { return false; }
    void Complete();
};

class Upgrade final : public IdProgressWork<Upgrade> {
  public:
    explicit Upgrade(Unit* owner) : IdProgressWork(owner, 16) {}
    void Step() override;
    i32 SL(SaveLoadManager* s) override;

  private:
    void Setup(i32 upgradeId) override;
};

class Clone final : public ProgressWork<Clone> {
  public:
    explicit Clone(Unit* owner) : ProgressWork(owner, 8, 0) {}
    void Step() override;
    i32 SL(SaveLoadManager* s) override;

  private:
    void Setup(i32) override;
    bool Finished() const override { return state == WORK_IDLE || state == WORK_SIGNAL; }
};

class Mutate final : public WorkOrderOf<Mutate> {
  public:
    explicit Mutate(Unit* owner) : WorkOrderOf(owner, WORK_IDLE, 16) {}
    void Step() override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetTargetKind() const { return targetKind; }
    void SetTargetKind(i32 kind) { targetKind = static_cast<u16>(kind); }
    void SetTargetId(i32 kind) override { SetTargetKind(kind); }
    i32 TargetId() override { return GetTargetKind(); }
    float GetProgress() override { return elapsed; }
    float GetTotal() override { return total; }
    // The ticks left, 0 when none runs.
    i32 Remaining() override;

  private:
    void Setup(i32) override;
    i16 total = 0;
    i16 elapsed = 0;
    u16 targetKind = 0;
};

class ChangeLevel final : public ProgressWork<ChangeLevel> {
  public:
    explicit ChangeLevel(Unit* owner) : ProgressWork(owner, 16, 0) {}
    void Step() override;
    i32 SL(SaveLoadManager* s) override;

  private:
    void Setup(i32) override;
};

class WorkRepair final : public WorkOrderOf<WorkRepair> {
  public:
    explicit WorkRepair(Unit* owner) : WorkOrderOf(owner, WORK_IDLE, 6) {}
    void Step() override;
    i32 SL(SaveLoadManager* s) override;

  private:
    void Setup(i32) override;
    bool Interval_After_Step() const override { return true; }
    // The last repair's tick lives in the task's first word, which the
    // saved game keeps.
    void To_Task(Task* task) const override { task->word0 = static_cast<i32>(lastRepair); }
    void From_Task(const Task* task) override { lastRepair = static_cast<u32>(task->word0); }
    bool In_Reach(K2Object* target) const;
    void Repair(K2Object* target);
    u8 facing = 0;
    u32 lastRepair = 0;
};

// The follow watcher: it remembers where the followed unit stood and
// signals when it has moved away.
class SelfRepairWatch final : public SelfRepair {
  public:
    explicit SelfRepairWatch(Unit* owner) : unit(owner) {}
    // 1 when started, 0 when already running or its task cannot be made.
    i32 Start();
    void Step();
    i32 GetInterval() const { return interval; }
    void SetInterval(i32 n) { interval = static_cast<i16>(n); }
    i32 GetState() const { return state; }
    Unit* Owner() const { return unit; }
    i32 SL(SaveLoadManager* s) override;
    i32 Run(Task* task);

  private:
    Unit* unit;
    i16 interval = 6;
    i16 remembered[3] = {};
    i32 firstStep = 0;
    i32 state = WORK_IDLE;
};

// Whether a finished research of the id is recorded on its unit: the
// trades pay out and the item researches add an item instead.
bool Research_Records_Id(i32 id);

// Turns the unit toward a point by at most its turn rate: 1 once it faces
// it.
i32 Turn_Toward(Unit* unit, const i16* target);

// Fills the unit hooks that make the work orders and the follow watcher
// with the units, the follow order's hooks, and registers the jobs; 0 when
// a job cannot be registered.
i32 Install_Work_Orders();
