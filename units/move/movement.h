// The movement controller: the geometry of an object's journey (where it
// starts, where it goes, how many steps are left and how far one goes) and
// the scheduler task that drives it. Order handlers, unit commands and
// bullets start journeys, poll the controller or stop it; they never move
// the object themselves. The base class walks a straight line at constant
// speed; each movement kind with a path of its own derives from it.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
struct Task;

constexpr i32 MOVE_STATE_IDLE = 0;
constexpr i32 MOVE_STATE_MOVING = 3;
constexpr i32 MOVE_STATE_STOP = 4;  // the journey ends at the next task run

constexpr i32 JOB_MOVE_TASK = 1400;
constexpr i32 JOB_APPROACH_TASK = 1401;

constexpr i32 MOVEMENT_KIND_NONE = 255;

class Movement {
  public:
    Movement();
    // A running journey holds a reference on the owner, so the controller
    // goes only after its journey or with the whole task ring (a reset).
    virtual ~Movement() = default;
    Movement(const Movement&) = delete;
    Movement& operator=(const Movement&) = delete;

    virtual i32 DoSL(SaveLoadManager* s);
    // A wait, not a move: the journey lasts until the owner (moved by
    // something else, typically its carrier) is within range of the point.
    // Points are x, y, z.
    virtual i32 Approach(const i16* point, i32 range);
    virtual i32 MoveToObject(K2Object* target, i32 range, i32 mode);
    virtual i32 MoveTo(const i16* point, i32 range, i32 mode);
    virtual void OnEnd() {}
    // One step of the journey: 0 when it is over.
    virtual i32 Step();
    virtual i32 ApproachStep();
    virtual i32 GetPeriod() { return period; }
    virtual void SetPeriod(i32 n) { period = n; }
    virtual void SetState(i32 v) { state = v; }
    virtual void Stop();
    virtual void SetHoldAtEnd() {}
    virtual void ClearHoldAtEnd() {}
    virtual i32 GetHoldAtEnd() { return 0; }
    virtual i32 GetPlanned() { return 0; }
    virtual K2Object* GetTargetObject() { return target; }
    virtual i32 GetTargetNoBlock() { return 0; }
    virtual void SetTargetNoBlock(i32) {}
    virtual i32 GetMovingBlock() { return 0; }
    virtual void SetMovingBlock(i32) {}
    virtual i32 GetUseRidePoint() { return 0; }
    virtual void SetUseRidePoint(i32) {}
    virtual i32 TestAndSetGroupMode() { return 0; }
    // A load of a damaged block answers 0; saving with no owner or a
    // failed field is fatal.
    virtual i32 SL(SaveLoadManager* s);
    // Turns the loaded task position into the task: 0 when none is there.
    virtual i32 AfterLoad();
    virtual i32 GetDockMode() { return 0; }
    virtual void SetDockMode(i32) {}
    virtual void SetEscortMode(i32) {}
    virtual i32 GetEscortMode() { return 0; }
    virtual i32 GetSegmentKind() { return 0; }
    virtual i32 GetOneWayFlag() { return 0; }
    // Non-zero while a flight manoeuvre must finish before a journey ends.
    virtual i32 GetInManoeuvre() { return 0; }
    virtual i32 GetStepsLeft() { return stepsLeft; }
    virtual i32 GetTurning() { return turning; }
    virtual i32 GetSideStepping() { return 0; }
    // The bits of the escorts flying back to dock on the owner.
    virtual i32 GetReturningParts() { return 0; }
    virtual void SetReturningParts(i32) {}

    // Set by the owner when it attaches the controller.
    void SetOwner(K2Object* o) { owner = o; }
    K2Object* GetOwner() const { return owner; }
    // 0 idle, 3 moving, 4 stop requested.
    i32 GetState() const { return state; }
    Task* GetTask() const { return task; }

    friend i32 Movement_MoveTask(Task* t);
    friend i32 Movement_ApproachTask(Task* t);

  protected:
    // Adds the journey's task with the job and delay, or, when a journey
    // already runs, moves its task to the new due tick. A new journey takes
    // the owner's order hold and one reference. 0 when no task can be added.
    i32 Start_Journey(i32 (*job)(Task*), u32 delay);
    // Gives back what a journey holds: the order hold when asked, the
    // owner's and the target's references; the task is forgotten.
    void End_Journey(bool releaseOrder);
    void Drop_Target();
    void Take_Owner_Position();
    // The distance from the exact position to a point.
    float Distance2D(float px, float py) const;

    i32 state = MOVE_STATE_IDLE;
    K2Object* owner = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    i16 goalX = 0;
    i16 goalY = 0;
    i16 goalZ = 0;
    K2Object* target = nullptr;
    i16 range = 0;
    i16 stepsLeft = 0;
    i16 turning = 0;
    // Both start at 0 so that a save never holds stray bytes and runs repeat.
    float desiredHeading = 0.0f;  // set before every turn; not saved
    float speed = 0.0f;           // pixels per step
    i32 period = 1;
    Task* task = nullptr;
    i32 savedTask = -1;  // the task's ring position between a load and AfterLoad
};

// The jobs of a journey's task (ids 1400 and 1401); the task's argument is
// the controller.
i32 Movement_MoveTask(Task* t);
i32 Movement_ApproachTask(Task* t);

// A new controller of a movement kind with no owner; null for kind 255 or
// when memory runs out. An unknown kind is fatal.
Movement* Create_Movement(i32 kind);

// The journey jobs under their ids, and the unit's controller factory.
i32 Register_Movement_Jobs();
void Install_Movement();

// Rounds half away from zero into the i16 range (NaN gives 0), the way a
// moving object's exact position becomes its map position.
i16 Round_Position(float v);
// A step count: the quotient rounded half away from zero, saturated to
// 0..32767; a zero or non-finite divisor gives 0.
i16 Step_Count(float distance, float perStep);
// Kinds a straight move or a particle aims at directly; any other is aimed at
// 30 pixels above its position, where its body is drawn.
bool Aimed_At_Position(i32 kind);
