// The object that lets a unit fight. A started weapon runs as a scheduler
// task of its own: each step it checks that the target may still be fought,
// asks its owner to close in, turns the owner, plays the attack motion and
// launches a bullet at the motion's fire frame. It reports to the owner's
// attack handlers through its state word.
#pragma once

#include "core/object/k2object.h"
#include "platform/types.h"

struct Task;
struct UnitTarget;

constexpr i32 JOB_WEAPON_STEP = 1900;

// The state word.
enum WeaponState : i32 {
    WEAPON_STOPPED = 0,
    WEAPON_IN_RANGE = 3,      // aiming and firing
    WEAPON_OUT_OF_RANGE = 4,  // the owner closes in
    WEAPON_FLYING_IN_RANGE = 6
};

constexpr i32 WEAPON_UNLIMITED_USES = 2147483647;

class Weapon : public K2Object {
  public:
    // Fatal 87521856 when the definition is missing.
    explicit Weapon(i32 definitionId);
    ~Weapon() override;

    // Game-object operations.
    i32 DoSL(SaveLoadManager* s) override;
    ObjectDef* GetDefinition() override { return definition; }
    void SetDefinition(ObjectDef* d) override { definition = d; }
    // One weapon step: 0 when the weapon stopped itself, else 1.
    i32 Process() override;
    K2Object* GetOwner() override { return owner; }
    // Range + 2, enlarged by the half widths of target and owner.
    i32 GetAttackReach() override;
    // Is the owner's target within reach from a standing point (packed x|y, z)?
    i32 InAttackRange(i32 xy, i32 z) override;
    // The same from the owner's own position.
    i32 IsTargetInRange() override;
    // With the measured distance and the reach.
    i32 InAttackRangeAt(i32 xy, i32 z, i32* distance, i32* reach) override;
    // DoSL; a failing body is fatal 572183.
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_WEAPON; }

    // Family operations.
    virtual i32 SetOwner(K2Object* unit);
    // 1 started, 0 refused (no uses, target under a raised tile, no task).
    virtual i32 Start();
    virtual i32 GetStepInterval() { return stepInterval; }
    virtual void SetStepInterval(i32 n) { stepInterval = n; }
    virtual bool HasUses() { return usesLeft != 0; }
    // (A hero owner, or uses left) and the owner's MP covers the cost.
    virtual bool CanUse();
    virtual void MarkDefault() {}
    virtual void ClearDefault() {}
    virtual i32 IsDefault() { return 0; }

    // Cancels the task (the weapon set's stop).
    void Stop();
    // The owner returns to rest; state 0, not swinging.
    void StopFiring();
    // The rest motion without touching the state, which is returned.
    i32 EndSwing();
    // False only for a ground target under a raised tile and a range above 50.
    bool CanReachTarget();
    // Within the range of the owner's anchor point, when it has one.
    bool InLeashRange();
    i32 GetRange();
    i32 GetReloadTime();
    // The bullet's ground and air damage, each 0 when the target mask
    // excludes that kind of target.
    void GetDamages(i32* ground, i32* air);
    bool IsUsable();
    // The loaded task index back to the task: 0 when it names no task of
    // this weapon.
    i32 RelinkTask();

    i32 GetState() const { return state; }
    void SetState(i32 v) { state = v; }
    i32 GetUsesLeft() const { return usesLeft; }
    void SetUsesLeft(i32 n) { usesLeft = n; }
    u32 GetReadyTick() const { return readyTick; }
    Task* GetTask() const { return task; }

    // The step task's job; its argument is the weapon.
    static i32 WeaponStepJob(Task* t);

  protected:
    // The owner's first target holder, null when it has none.
    UnitTarget* Target();
    // The holder's unit, null for a place or no holder.
    K2Object* Target_Unit();
    // The interval of a step that waits by distance.
    i32 Distance_Interval();
    void Show_Local_Message(i32 message);
    // After a shot of a single-shot weapon: rest and give slot 0 back.
    void Hand_Back();

    ObjectDef* definition = nullptr;
    K2Object* owner = nullptr;
    i32 state = WEAPON_STOPPED;
    i32 stepInterval = 2;
    u8 swinging = 0;
    u32 readyTick = 0;
    i16 shotPosition[3] = {};
    Task* task = nullptr;
    i32 usesLeft = WEAPON_UNLIMITED_USES;
    u8 fired = 0;
    u8 spare1 = 0;
    u8 spare2 = 0;
    u8 shotFlag = 0;
    u8 fireAtHalf = 0;
    i32 savedTask = -1;  // the task's ring position between a load and RelinkTask

    // The steps of Process that a weapon kind with a step of its own
    // shares; the release at the fire frame is the kind's.
    i32 Stop_Step(i32 result);
    i32 Idle_Step();
    i32 Swing_Step();
    virtual i32 Release_Shot(i32 muzzleX, i32 muzzleY);
    i32 After_Shot();

  private:
    bool Target_Forbidden(K2Object* t);
    i32 Carrier_Support(K2Object* t, bool* handled);
    i32 Aim();
    i32 Start_Shot();
    i32 Release_At_Once();
    i32 Motion_Ended();
    i32 Next_Fire_Interval();
    // Bullet set-up; immediate: the release without a fire frame.
    void Set_Up_Bullet(K2Object* bullet, bool immediate);
    void Show_Firing_Effect();
    i32 Pick_Variant();
};

// Fills the attack hooks with the weapons' answers and registers the step
// job: 0 when the job cannot be registered.
i32 Install_Weapon();
