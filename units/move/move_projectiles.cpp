// The thrown, wobbling and homing projectile paths.
#include "units/move/move_projectiles.h"

#include <cmath>

#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/tables/angles.h"
#include "units/move/flight_math.h"

namespace {
// Twice the per-tick share of 1/30, because each step stands for two ticks. A speed of 300 gives
// 20 per step, so a distance of 600 takes 30 steps.
constexpr float PROJECTILE_STEP_SCALE = 1.0f / 15.0f;
constexpr i32 PROJECTILE_PERIOD = 2;
constexpr i32 PROJECTILE_AIM_ABOVE = 30;
constexpr i32 ACTION_PROJECTILE = 2;
constexpr float DEGREE = 0.017453292519444445f;
}  // namespace

i32 ProjectileMovement::MoveTo(const i16* point, i32, i32) {
    const float ownerSpeed = owner->GetSpeed();
    // A projectile that cannot move refuses the journey instead of dividing
    // its distance by nothing.
    if (!(ownerSpeed > 0.0f) || !std::isfinite(ownerSpeed)) return 0;
    state = MOVE_STATE_IDLE;
    Take_Owner_Position();
    goalX = point[0];
    goalY = point[1];
    goalZ = point[2];
    if (!Start_Journey(Movement_MoveTask, 0)) return 0;
    speed = ownerSpeed * PROJECTILE_STEP_SCALE;
    const float dx = goalX - x;
    const float dy = goalY - y;
    const float dz = goalZ - z;
    stepsLeft = Step_Count(std::sqrt(dx * dx + dy * dy + dz * dz), speed);
    state = MOVE_STATE_MOVING;
    owner->SetAction(ACTION_PROJECTILE);
    // Comes after the position and step count are set, because the overrides derive their arc and
    // wobble from them.
    Start_Path();
    return 1;
}

// Without a target the goal stays at the point given to MoveTo, and the flight goes on.
bool ProjectileMovement::Follow_Target(bool aimAbove) {
    if (!target) return true;
    if (target->GetLifeState() != 0) return false;
    i16 p[3] = {0, 0, 0};
    target->GetPosition(p);
    goalX = p[0];
    goalY = p[1];
    goalZ = p[2];
    if (aimAbove && !Aimed_At_Position(target->ID()))
        goalY = static_cast<i16>(goalY - PROJECTILE_AIM_ABOVE);
    return true;
}

void ProjectileMovement::Place_Owner() {
    owner->SetPosition(Pack_XY(Round_Position(x), Round_Position(y)), Round_Position(z));
    owner->StepFrame();
    // Set again at every step, so a period changed from outside lasts no longer than the next
    // step.
    period = PROJECTILE_PERIOD;
}

void MoveParabola::Start_Path() {
    arcSteps = static_cast<i16>(stepsLeft - 2);
    previousX = Trunc_I32(x);
    previousY = Trunc_I32(y);
    baselineY = y;
    // Start_Path and Step share this parabola. With 10 steps arcSteps is 8 and the coefficient
    // -18; k runs from 0 to 9, and the offset (-18 + 2k)k is 0 at both ends and -40 at k 4 and 5.
    arcCoefficient = -2 * (arcSteps + 1);
}

i32 MoveParabola::Step() {
    if (stepsLeft <= 0 || !Follow_Target(true)) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    const float d = stepsLeft;
    const i64 k = static_cast<i64>(arcSteps) - stepsLeft + 2;
    --stepsLeft;
    // Dividing what remains by the steps left lets a moving goal be followed and still reached, as
    // the last step divides by 1. The straight line's y is kept apart in baselineY so the arc
    // offset never accumulates.
    x += (goalX - x) / d;
    baselineY += (goalY - baselineY) / d;
    z += (goalZ - z) / d;
    // Zero at both ends, -(n + 1)^2 / 2 at the middle: up on the screen.
    y = baselineY + static_cast<float>((arcCoefficient + 2 * k) * k);
    const i32 nx = Round_Position(x);
    const i32 ny = Round_Position(y);
    // Points along the actual change of position, arc included, so the projectile tilts as it
    // rises and falls.
    owner->SetHeading(Game_Atan2(static_cast<float>(i64{ny} - previousY),
                                 static_cast<float>(i64{nx} - previousX)) -
                      FLIGHT_PI / 2.0f);
    previousX = nx;
    previousY = ny;
    Place_Owner();
    return 1;
}

void MoveFreeSine::Start_Path() {
    seed = 0.05f;
    // Integer division gives whole degrees, so 7 steps turn 51 degrees each and the sum stops at
    // 357.
    degreesPerStep = stepsLeft > 0 ? static_cast<float>(360 / stepsLeft) : 360.0f;
}

i32 MoveFreeSine::Step() {
    if (stepsLeft <= 0 || !Follow_Target(true)) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    const float n = stepsLeft;
    x += (goalX - x) / n;
    y += (goalY - y) / n;
    z += (goalZ - z) / n;
    const i32 e = Trunc_I32(accumulator + degreesPerStep);
    accumulator = e;
    const float deg = static_cast<float>(e) * DEGREE;
    // The amplitudes 2, 3 and 4 limit the wobble to 9 pixels either way in one step.
    const float w = 2.0f * Game_Sin(8.0f * deg + 4.0f * seed) + 3.0f * Game_Sin(deg + 0.5f * seed) +
                    4.0f * Game_Sin(4.0f * deg + seed);
    // The wobble stays in the exact position and fades as the later steps
    // pull toward the goal.
    y += static_cast<float>(Round_I32(w));
    --stepsLeft;
    Place_Owner();
    return 1;
}

// Turns the heading gradually but keeps the length of a straight step, so the path curves. The
// length is worked out anew from the remaining distance, which makes up for the detour.
i32 MoveHoming::Step() {
    if (stepsLeft <= 0 || !Follow_Target(false)) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    const float facing = Game_Atan2(goalY - y, goalX - x) - FLIGHT_PI / 2.0f;
    const float h = owner->GetHeading();
    const long double down = Angle_Turn_Down(h, facing);
    const long double up = Angle_Turn_Up(h, facing);
    // Takes the shorter way round, downward on a tie. With 90 degrees to go it turns 30, then 20
    // of the remaining 60 if the target's direction holds.
    const float turned = static_cast<float>(up >= down ? h - down / 3 : h + up / 3);
    // The gradual turn may leave the projectile off the line, so the final step puts it exactly on
    // the goal.
    if (stepsLeft == 1) {
        x = goalX;
        y = goalY;
        z = goalZ;
        owner->SetHeading(facing);
    } else {
        const float n = stepsLeft;
        const float sx = (goalX - x) / n;
        const float sy = (goalY - y) / n;
        const float length = std::sqrt(sx * sx + sy * sy);
        x += length * Game_Cos(turned + FLIGHT_PI / 2.0f);
        y += length * Game_Sin(turned + FLIGHT_PI / 2.0f);
        z += (goalZ - z) / n;
        owner->SetHeading(turned);
    }
    --stepsLeft;
    Place_Owner();
    return 1;
}
