// The paths of bullets and spell projectiles (movement kinds 5 to 8): a
// thrown arc, a wobbling line, a homing turn and an accelerating, banking
// chase. Their steps come every 2 ticks; a followed target that dies ends
// the journey at the next step.
#pragma once

#include "units/move/movement.h"

// The start the thrown, wobbling and homing paths share: the owner's
// position, the goal and the step count at twice the per-tick speed. A
// projectile that cannot move refuses the journey.
class ProjectileMovement : public Movement {
  public:
    i32 MoveTo(const i16* point, i32 range, i32 mode) override;

  protected:
    // Follows the target: its position, raised 30 unless it is aimed at
    // directly. False when the target has died.
    bool Follow_Target(bool aimAbove);
    // Places the owner at the rounded exact position and advances its
    // animation.
    void Place_Owner();
    virtual void Start_Path() {}
};

// Thrown in an arc whose top is (n + 1)^2 / 2 above the straight line.
class MoveParabola : public ProjectileMovement {
  public:
    i32 DoSL(SaveLoadManager* s) override;
    i32 Step() override;
    i32 SL(SaveLoadManager* s) override;
    // The y of the straight line under the arc, at the current step.
    float GetBaselineY() const { return baselineY; }

  protected:
    void Start_Path() override;

  private:
    i16 arcSteps = 0;
    i32 arcCoefficient = 0;
    float baselineY = 0.0f;
    i32 previousX = 0;
    i32 previousY = 0;
};

// A straight line with a sum of three sines added to y.
class MoveFreeSine : public ProjectileMovement {
  public:
    i32 DoSL(SaveLoadManager* s) override;
    i32 Step() override;
    i32 SL(SaveLoadManager* s) override;

  protected:
    void Start_Path() override;

  private:
    float seed = 0.0f;
    i32 accumulator = 0;
    float degreesPerStep = 0.0f;
};

// Turns a third of the remaining turn toward its target each step.
class MoveHoming : public ProjectileMovement {
  public:
    i32 Step() override;
};

// Accelerates toward its target, brakes and loops round when it
// overshoots, and climbs or sinks toward the target's height.
class MoveChase : public Movement {
  public:
    i32 DoSL(SaveLoadManager* s) override;
    i32 MoveTo(const i16* point, i32 range, i32 mode) override;
    i32 Step() override;
    i32 SL(SaveLoadManager* s) override;

    float GetChaseSpeed() const { return chaseSpeed; }
    float GetChaseHeading() const { return chaseHeading; }
    i32 GetTurnMode() const { return turnMode; }
    i32 GetStepCount() const { return stepCount; }
    i32 GetClimb() const { return climb; }

    // Steps after which a chase gives up; a stored count past it is damaged.
    static constexpr i32 GIVE_UP_STEPS = 250;

  private:
    void Start_Chase();
    void Steer(float turn, float goalDistance);

    u8 spare = 0;
    u8 turnMode = 0;
    u8 phase = 0;
    i32 stepCount = 0;
    float chaseHeading = 0.0f;
    float loopReference = 0.0f;
    i32 startHeight = 0;
    float chaseSpeed = 1.0f;
    i16 lastDx = 0;
    i16 lastDy = 0;
    i16 climb = 0;
    i32 sideValue = 0;
};

// Bytes of each projectile path's own saved block.
constexpr i32 MOVEPARABOLA_SAVED_SIZE = 18;
constexpr i32 MOVEFREESINE_SAVED_SIZE = 12;
constexpr i32 MOVECHASE_SAVED_SIZE = 33;
