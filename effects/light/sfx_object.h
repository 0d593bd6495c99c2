// What the light, fade and flicker effects share: a game object that keeps
// its row's start record, steps on its own job and, once its state is 0,
// lets go of its owner and of itself.
#pragma once

#include "core/object/k2objchild.h"
#include "core/sched/scheduler.h"
#include "effects/sfx/sfx_def.h"

enum SFXObjectState : i32 { SFX_STATE_FINISHED = 0, SFX_STATE_BUILT = 1, SFX_STATE_RUNNING = 2 };

constexpr i32 SFX_STEP_TICKS = 2;
constexpr float SFX_CHANNEL_MAX = 255.0f;

// Colour channels stay within 0..255 whatever the ramp; intensities do not.
inline float SFX_Clamp_Channel(float v) {
    return v < 0.0f ? 0.0f : (v > SFX_CHANNEL_MAX ? SFX_CHANNEL_MAX : v);
}

// Counters that a damaged save left at the top of their range wrap rather
// than overflow.
inline i32 SFX_Count_Up(i32 value, i32 by) {
    return static_cast<i32>(static_cast<u32>(value) + static_cast<u32>(by));
}

class SFXObjectBase : public K2ObjChild {
  public:
    ~SFXObjectBase() override;

    K2Object* GetOwner() override { return owner; }
    // Whether the effect holds a reference on its owner.
    bool Holds_Owner() const { return owner && ownerHeld; }
    i32 State() const { return state; }
    const SFXStartInfo& Info() const { return info; }

  protected:
    // Registered in the instance table unless told otherwise; the loader's
    // empty object takes its index from the saved fields.
    SFXObjectBase(u16 definitionId, bool registered);
    // The job's first argument is the object; 0 when nothing was scheduled.
    i32 Schedule(JobFn job, u32 delay);
    // Takes the one owner reference the job gives back at the end.
    void Hold_Owner();
    // The body of every job of the family: the next run one period on,
    // Process, and at state 0 the end.
    static i32 Run_Job(Task* task, SFXObjectBase* self);
    // The job of class T: ends at once on an argument that is not a T.
    template <class T>
    static i32 Job_Of(Task* task) {
        T* self = Task_Arg_As<T, K2Object>(task);
        return self ? Run_Job(task, self) : 0;
    }
    // Gives back the owner reference (if it took one), ends the class's
    // part, gives back its own.
    void Finish();
    virtual void On_Finish() {}
    const SFXDef& Row() const { return info.Row(); }
    // The owner dead: only an owner can die.
    bool Owner_Dead();
    // The owner out of the row's status effects; no owner holds none.
    bool Owner_Lost_State();

    // The owner as an instance index; the start record, which a load must
    // find a list for.
    i32 SL_Owner(SaveLoadManager* s);
    i32 SL_Info(SaveLoadManager* s);
    // K2ObjChild's part, then the class's own; saving failures are fatal with
    // the class's texts, a load that fails returns 0.
    i32 SL_Parts(SaveLoadManager* s, i32 code0, const char* text0, i32 code1, const char* text1);

    K2Object* owner = nullptr;
    SFXStartInfo info{};
    i32 state = SFX_STATE_BUILT;
    i32 period = SFX_STEP_TICKS;
    u8 ownerHeld = 0;
};
