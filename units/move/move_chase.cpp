// The chase: a projectile that accelerates toward its target, steering 3
// degrees a step, brakes and loops round in 12-degree turns when the target
// falls behind it, and climbs or sinks toward the target's height. It gives
// up after 250 steps.
#include <cmath>

#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "units/move/flight_math.h"
#include "units/move/move_projectiles.h"

namespace {
constexpr float CHASE_STEP_SCALE = 1.0f / 15.0f;
constexpr i32 CHASE_CRUISE_AFTER = 6;
constexpr i32 CHASE_AIM_ABOVE = 30;
constexpr i16 MAX_CLIMB = 20;
constexpr float TO_DEGREES = 57.29f;
constexpr float TO_RADIANS = 0.01745f;
// Five degrees in radians for each unit of climb, so a climb of 6 pitches the owner by 30 degrees.
constexpr float CLIMB_PITCH = 0.08726646259722222f;
constexpr float LOOP_TURN = 12.0f;
constexpr float STEER_TURN = 3.0f;
constexpr float LOOP_SPEED = 8.0f;
constexpr float TOP_SPEED = 20.0f;
constexpr float BRAKE = 5.0f;
constexpr float STEER_LIMIT = 15.0f;
constexpr float LOOP_NEAR = 130.0f;
constexpr float HIT_DISTANCE = 5.0f;

// fmod keeps the sign of its input, so a negative rest is lifted by a full turn: -390 leaves -30,
// which becomes 330. NaN and infinity become 0, so they cannot stick in chaseHeading.
float Wrap_Degrees(float d) {
    if (!std::isfinite(d)) return 0.0f;
    d = std::fmod(d, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

// Into (-180, 180].
float Signed_Degrees(float d) {
    // 350 becomes -10, the shorter way round, while exactly 180 stays positive.
    d = Wrap_Degrees(d);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace

// Range and mode are ignored. Phase 0 makes the first Step call Start_Chase, and the state turns
// to moving only once Start_Journey accepts, so a refused journey stays idle.
i32 MoveChase::MoveTo(const i16* point, i32, i32) {
    goalX = point[0];
    goalY = point[1];
    goalZ = point[2];
    state = MOVE_STATE_IDLE;
    climb = 0;
    chaseSpeed = 1.0f;
    phase = 0;
    startHeight = 0;
    lastDx = lastDy = 0;
    spare = 0;
    sideValue = 0;
    stepCount = 0;
    turnMode = 0;
    chaseHeading = loopReference = 0.0f;
    if (!Start_Journey(Movement_MoveTask, 0)) return 0;
    // Kept for the saved block; the chase has a speed of its own.
    speed = owner->GetSpeed() * CHASE_STEP_SCALE;
    state = MOVE_STATE_MOVING;
    owner->SetAction(2);
    return 1;
}

void MoveChase::Start_Chase() {
    i16 p[3] = {0, 0, 0};
    owner->GetPosition(p);
    turnMode = 0;
    stepCount = 0;
    // Map y grows downward while chaseHeading counts counterclockwise, hence the negated y. Step
    // flips it back when it turns the heading into a move.
    chaseHeading =
        Wrap_Degrees(Game_Atan2(-static_cast<float>(goalY - p[1]), goalX - p[0]) * TO_DEGREES);
    climb = -5;
    sideValue = 1;
    phase = 1;
    startHeight = p[2];
}

// Takes the signed angle to the goal and changes only heading, speed and loop state; Step does the
// moving. An angle that truncates below 15 degrees ends a loop, so 14.9 steers normally.
void MoveChase::Steer(float turn, float goalDistance) {
    if (std::abs(Trunc_I32(turn)) < STEER_LIMIT) {
        turnMode = 0;
    } else if (turnMode == 0 && phase == 2) {
        if (chaseSpeed > LOOP_SPEED) {
            // A braking step still falls through to the normal steering below, which adds 1 again.
            // From 20 the speed goes 16, 12, 8, and the fourth step starts the loop.
            chaseSpeed -= BRAKE;
        } else {
            turnMode = turn >= STEER_LIMIT ? 1 : 2;
            chaseSpeed = LOOP_SPEED;
            loopReference = chaseHeading;
        }
    }
    if (turnMode != 0) {
        chaseHeading = Wrap_Degrees(chaseHeading + (turnMode == 1 ? LOOP_TURN : -LOOP_TURN));
        // Thirty turns of 12 degrees bring the heading back to where the loop began. If the goal
        // is still near after that full circle, the loop changes sides instead of repeating the
        // same circle.
        if (std::fabs(Signed_Degrees(chaseHeading - loopReference)) < 5.0f &&
            goalDistance < LOOP_NEAR)
            turnMode = turnMode == 1 ? 2 : 1;
        return;
    }
    if (turn > 0.0f) chaseHeading = Wrap_Degrees(chaseHeading + STEER_TURN);
    if (turn < 0.0f) chaseHeading = Wrap_Degrees(chaseHeading - STEER_TURN);
    if (chaseSpeed < TOP_SPEED) chaseSpeed += 1.0f;
}

i32 MoveChase::Step() {
    if (phase == 0) Start_Chase();
    ++stepCount;
    // The goal is read again on each step while there is a target; without one the last goal
    // stays.
    if (target) {
        if (target->GetLifeState() != 0) {
            state = MOVE_STATE_IDLE;
            return 0;
        }
        i16 t[3] = {0, 0, 0};
        target->GetPosition(t);
        goalX = t[0];
        goalY = t[1];
        goalZ = t[2];
        if (!Aimed_At_Position(target->ID())) goalY = static_cast<i16>(goalY - CHASE_AIM_ABOVE);
    }
    if (stepCount >= GIVE_UP_STEPS) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    i16 p[3] = {0, 0, 0};
    owner->GetPosition(p);
    const i16 dz = static_cast<i16>(goalZ - p[2]);
    // Climb shrinks when it points the wrong way or when five times its size exceeds the height
    // left. With 60 left a climb of 12 still grows to 13; with 47 left, 65 is too much and it
    // falls back to 12.
    if ((dz > 0 && climb < 0) || (dz < 0 && climb > 0) || std::abs(5 * climb) > std::abs(dz)) {
        climb = static_cast<i16>(climb > 0 ? climb - 1 : climb < 0 ? climb + 1 : -1);
    } else if (climb > 0 || (climb == 0 && dz > 0)) {
        if (climb < MAX_CLIMB) ++climb;
    } else if (climb > -MAX_CLIMB) {
        --climb;
    }
    const float gx = static_cast<float>(goalX - p[0]);
    const float gy = static_cast<float>(goalY - p[1]);
    const float bearing = Game_Atan2(-gy, gx) * TO_DEGREES;
    Steer(Signed_Degrees(bearing - chaseHeading), std::sqrt(gx * gx + gy * gy));

    const float h = Signed_Degrees(chaseHeading) * TO_RADIANS;
    // Truncation keeps the move in whole pixels: speed 20 at 45 degrees gives 14 and -14.
    lastDx = static_cast<i16>(Trunc_I32(chaseSpeed * Game_Cos(h)));
    lastDy = static_cast<i16>(Trunc_I32(-chaseSpeed * Game_Sin(h)));
    const i32 nx = p[0] + lastDx;
    const i32 ny = p[1] + lastDy;
    // Set after Steer has run, so step 8 is the first that can brake or loop.
    if (stepCount > CHASE_CRUISE_AFTER) phase = 2;
    const float hx = static_cast<float>(goalX - nx);
    const float hy = static_cast<float>(goalY - ny);
    // Close to the goal the height snaps to it, at speed 20 within 10 pixels. The hit test below
    // then depends on the flat distance alone.
    const i32 nz = chaseSpeed * 0.5f > std::sqrt(hx * hx + hy * hy) ? goalZ : p[2] + climb;

    // The owner faces along the truncated move actually made, not along chaseHeading.
    owner->SetHeading(Game_Atan2(static_cast<float>(lastDy), static_cast<float>(lastDx)) -
                      FLIGHT_PI / 2.0f);
    owner->SetPitch(climb * CLIMB_PITCH);
    x = static_cast<float>(nx);
    y = static_cast<float>(ny);
    z = static_cast<float>(nz);
    owner->SetPosition(Pack_XY(nx, ny), nz);
    owner->StepFrame();
    const float hz = static_cast<float>(goalZ - nz);
    if (std::sqrt(hx * hx + hy * hy + hz * hz) < HIT_DISTANCE) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    period = 2;
    return 1;
}
