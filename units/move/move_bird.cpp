// Starting a flight, the flyer's step, its plan and the start of each leg
// or manoeuvre.
#include "units/move/move_bird.h"

#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "units/move/flight_math.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"

i32 (*MoveBird_Dock_Point)(K2Object* target, K2Object* flyer, i16* out) = nullptr;

namespace {
// A step length is roughly one tick's flight at full throttle: a leg gets five curve steps for
// each, and the throttle takes up to five a tick.
constexpr float BIRD_STEP_SCALE = 1.3f / 30.0f;
constexpr float SLOW_FLYER_FACTOR = 0.8f;
constexpr i32 SLOW_FLYER_ID = 1002;
// The escort that flies back to its carrier in a loop.
constexpr i32 ESCORT_FLYER_ID = 1105;
constexpr i32 FLIGHT_ACTION_FLY = 2;
constexpr u32 TARGET_CHECK_TICKS = 30;
constexpr float FAR_LEG = 500.0f;
constexpr float FIRST_POINT = 300.0f;
constexpr i32 MIN_LEG_STEPS = 100;
constexpr i32 LAND_STEPS = 50;
constexpr i32 LOOP_STEPS = 600;
constexpr i32 AEROBATIC_STEPS = 1000;
constexpr i32 TURN_STEPS_PER_RADIAN = 40;
constexpr float SIDE_STEP = 30.0f;
constexpr float MAX_THROTTLE = 5.0f;
constexpr i32 MAX_STEPS = 32767;

// The owner's effects that keep it from flying: root, mind link and stun of
// the first mask, possessing and 0x1000 of the second.
constexpr i32 HOLD_EFFECTS1 = 0x40 | 0x800000 | 0x20;
constexpr i32 HOLD_EFFECTS2 = 0x80 | 0x1000;

// The style digit of a definition (its tens digit) as a flight style; -1
// keeps the style the flyer has.
i32 Style_Of_Digit(i32 digit) {
    static const i32 STYLES[] = {0, 2, 1, 3, 4};
    return digit >= 0 && digit <= 4 ? STYLES[digit] : -1;
}

BezierPoint Along(const BezierPoint& p, float angle, float length) {
    return {p.x + length * Game_Cos(angle), p.y + length * Game_Sin(angle), p.z};
}

// steps x 5 for a curve length, saturated: a zero step length (or a
// negative turn radius of a damaged save) gives none.
i32 Leg_Steps(float length, float stepLength) {
    if (!(stepLength > 0.0f) || !std::isfinite(stepLength)) return 0;
    const i32 steps = Round_I32(length / stepLength);
    if (steps <= 0) return 0;
    // The count must fit the 16-bit stepsLeft: 6553 x 5 = 32765 still does, anything above is held
    // at 32767.
    return steps > MAX_STEPS / 5 ? MAX_STEPS : steps * 5;
}
}  // namespace

void MoveBird::Set_Handling() {
    const ObjectDef* def = owner->GetDefinition();
    stepLength = owner->GetSpeed() * BIRD_STEP_SCALE;
    if (owner->ID() == SLOW_FLYER_ID) stepLength *= SLOW_FLYER_FACTOR;
    if (!def) return;
    cruiseThrottle = def->GetParamC() * 0.05f;
    turnRadius = static_cast<float>(def->GetParamD());
    maxBank = def->GetParamE() * FLIGHT_PI / 180.0f;
    acceleration = def->GetParamB() * 0.1f;
    // Three decimal digits in one number: hundreds for landing, tens for the style, units for the
    // pattern that Finish_Leg reads. 123 lands, flies style 1 and uses pattern 7.
    const i32 f = def->GetParamF();
    const i32 s = Style_Of_Digit(f / 10 % 10);
    if (s >= 0) style = static_cast<u8>(s);
    landsAtEnd = f / 100 % 10 != 0 ? 1 : 0;
}

// Only sets the journey up: with no plan and no steps left, the first Step has to plan.
// segmentKind is not reset, so a landing flyer that is down takes off before its first leg.
i32 MoveBird::MoveTo(const i16* point, i32 r, i32 m) {
    const float ownerSpeed = owner->GetSpeed();
    // A flyer that cannot move refuses the journey: its legs would take an
    // endless number of steps.
    if (!(ownerSpeed > 0.0f) || !std::isfinite(ownerSpeed)) return 0;
    mode = static_cast<i16>(m);
    range = static_cast<i16>(r);
    state = MOVE_STATE_IDLE;
    spare = 0;
    planned = 0;
    Set_Handling();
    Take_Owner_Position();
    goalX = point[0];
    goalY = point[1];
    goalZ = point[2];
    if (!Start_Journey(Movement_MoveTask, 2)) return 0;
    // Escort mode is cleared here, so a caller that wants it must set it after MoveTo and before
    // the plan is made.
    escortMode = 0;
    sideStepping = 0;
    planCount = planIndex = 0;
    stepsLeft = 0;
    turning = 0;
    segmentLength = 1;
    scaleDivisor = 1.0f;
    lastTargetCheck = 0;
    state = MOVE_STATE_MOVING;
    if (owner->GetSubKind() != FLIGHT_ACTION_FLY) owner->SetAction(FLIGHT_ACTION_FLY);
    if (!owner->GetMovementFlag()) {
        owner->SetMovementFlag(1);
        if (Unit_Place_Hooks.createSFX)
            Unit_Place_Hooks.createSFX(GetSFXDefByUnitId(owner->ID()), owner);
    }
    return 1;
}

bool MoveBird::Held_By_Effects() {
    return owner->TestEffect(HOLD_EFFECTS1, 0) || owner->TestEffect(0, HOLD_EFFECTS2) ||
           owner->GetMotionFlag();
}

void MoveBird::Target_Point(i16* out) {
    if (dockMode && MoveBird_Dock_Point && MoveBird_Dock_Point(target, owner, out)) return;
    target->GetPosition(out);
}

// Looks at the target at most once in 30 ticks: in range the plan is cut short, out of range a
// moved target gets a new plan.
void MoveBird::Refresh_Target() {
    if (!target || GameTick - lastTargetCheck < TARGET_CHECK_TICKS) return;
    lastTargetCheck = GameTick;
    i16 p[3] = {0, 0, 0};
    Target_Point(p);
    bool inRange;
    if (owner->IsAttacking()) {
        K2Object* weapon = owner->GetCurrentWeapon();
        inRange = weapon && weapon->IsTargetInRange();
    } else {
        inRange = Distance2D(p[0], p[1]) <= static_cast<float>(range);
    }
    if (inRange) {
        if (owner->ID() != ESCORT_FLYER_ID) {
            // With planCount 0 NextLeg starts nothing, not even a landing, while planned stays
            // set, so Step goes on to the side step or ends the journey.
            planCount = 0;
            stepsLeft = 0;
        }
    } else if (p[0] != goalX || p[1] != goalY || p[2] != goalZ) {
        sideStepping = 0;
        PlanFlight();
    }
}

i32 MoveBird::Step() {
    if (Held_By_Effects() || (target && target->GetLifeState() != 0 && !sideStepping)) {
        state = MOVE_STATE_IDLE;
        return 0;
    }
    if (state == MOVE_STATE_STOP && owner->IsAttacking()) {
        planCount = 0;
        stepsLeft = 0;
        state = MOVE_STATE_MOVING;
    }
    Refresh_Target();
    // A leg is run down before the next is started. With none left, an unplanned journey gets its
    // plan, and a finished one ends unless the flyer must move aside.
    if (stepsLeft <= 0 && !NextLeg()) {
        if (!planned) {
            PlanFlight();
            // A turn of under one radian gets 0 steps though NextLeg returns 1, so the steps are
            // tested as well.
            if (!NextLeg() || stepsLeft <= 0) {
                speed = 1.0f;
                escortMode = 0;
                state = MOVE_STATE_IDLE;
                return 0;
            }
        } else {
            escortMode = 0;
            speed = 1.0f;
            if (dockMode || !SideStep()) {
                sideStepping = 0;
                state = MOVE_STATE_IDLE;
                return 0;
            }
        }
    }
    Fly();
    period = 1;
    return 1;
}

void MoveBird::PlanFlight() {
    planned = 0;
    stepsLeft = 0;
    planIndex = planCount = 0;
    const i16 from[3] = {static_cast<i16>(Trunc_I32(x)), static_cast<i16>(Trunc_I32(y)),
                         static_cast<i16>(Trunc_I32(z))};
    // A side step has put its own point in the goal, and the target's position must not overwrite
    // it.
    if (target && !sideStepping) {
        i16 p[3] = {0, 0, 0};
        Target_Point(p);
        goalX = p[0];
        goalY = p[1];
        goalZ = p[2];
    }
    const i16 to[3] = {goalX, goalY, goalZ};
    i32 kind = 1;
    if (owner->ID() == ESCORT_FLYER_ID && escortMode) {
        kind = 2;
        oneWay = 0;
    } else if (range == -1) {
        kind = 3;
    } else {
        oneWay = 1;
    }
    planned = static_cast<u8>(BuildFlightPlan(from, to, kind));
}

i32 MoveBird::BuildFlightPlan(const i16* from, const i16* to, i32 kind) {
    if (!from || !to) return 0;
    planCount = 0;
    const float dx = static_cast<float>(to[0] - from[0]);
    const float dy = static_cast<float>(to[1] - from[1]);
    if (kind == 3) {
        // The bearing is stored in hundredths of a radian: dx 0 and dy 100 give 1.5708, kept as
        // 157.
        const float a = Wrap_Positive(Game_Atan2(dy, dx));
        plan[planCount++] = {FLIGHT_PLAN_MANOEUVRE, FLIGHT_PLAN_TURN,
                             static_cast<i16>(Trunc_I32(a * 100.0f))};
        return 1;
    }
    const float dz = static_cast<float>(to[2] - from[2]);
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A far goal gets a first point 300 along the line: from 0,0 to 600,0 f is 0.5 and the point
    // 300,0. Entries hold no height, because Apply_Step takes it from the ground.
    if (d > FAR_LEG) {
        const float f = FIRST_POINT / d;
        plan[planCount++] = {static_cast<i16>(Trunc_I32(from[0] + dx * f)),
                             static_cast<i16>(Trunc_I32(from[1] + dy * f)), 0};
    }
    plan[planCount++] = {to[0], to[1], 0};
    if (kind == 2) {
        plan[planCount++] = {FLIGHT_PLAN_MANOEUVRE, FLIGHT_PLAN_LOOP, 0};
        plan[planCount++] = {FLIGHT_PLAN_AHEAD, 1, 200};
        plan[planCount++] = {from[0], from[1], 0};
    }
    return 1;
}

// A manoeuvre has no curve: Apply_Step adds the pattern's offset to origin, so the caller must set
// origin before the next Fly.
i32 MoveBird::Start_Manoeuvre(i32 kind, i32 newPattern, i32 steps) {
    onCurve = 0;
    inManoeuvre = 1;
    pattern = newPattern;
    segmentKind = kind;
    stepsLeft = static_cast<i16>(steps);
    segmentLength = steps;
    return 1;
}

// Landing and take-off leave planIndex alone, as they are not entries of the plan.
i32 MoveBird::NextLeg() {
    inManoeuvre = 0;
    onCurve = 1;
    const i16 here[3] = {Round_Position(x), Round_Position(y), Round_Position(z)};
    if (planIndex >= planCount) {
        // segmentKind stops a second landing once the first has run out, and a plan emptied by
        // Refresh_Target ends without one.
        if (!landsAtEnd || segmentKind == FLIGHT_SEGMENT_LANDING || planCount == 0) return 0;
        origin[0] = here[0];
        origin[1] = here[1];
        origin[2] = here[2];
        return Start_Manoeuvre(FLIGHT_SEGMENT_LANDING, 2, LAND_STEPS);
    }
    if (landsAtEnd && segmentKind == FLIGHT_SEGMENT_LANDING) {
        origin[0] = here[0];
        // The take-off pattern begins with dy at 30, so an origin 30 less starts the flyer where
        // its landing left it.
        origin[1] = static_cast<i16>(here[1] - 30);
        origin[2] = here[2];
        return Start_Manoeuvre(FLIGHT_SEGMENT_TAKE_OFF, 3, LAND_STEPS);
    }
    const FlightPlanEntry e = plan[planIndex];
    if (e.x == FLIGHT_PLAN_MANOEUVRE && (e.y == FLIGHT_PLAN_LOOP || e.y == FLIGHT_PLAN_TURN)) {
        if (e.y == FLIGHT_PLAN_LOOP) {
            Start_Manoeuvre(FLIGHT_SEGMENT_MANOEUVRE, 4, LOOP_STEPS);
        } else {
            patternParameter = e.parameter;
            const float d =
                Wrap_Signed(e.parameter / 100.0f - (owner->GetHeading() + FLIGHT_PI / 2.0f));
            // Turn_Pattern turns 0.025 a tick, so 40 steps at throttle 1 make one radian. A
            // difference of 2.6 counts as 2 whole radians and gets 80 steps.
            const i32 whole = Trunc_I32(d);
            Start_Manoeuvre(FLIGHT_SEGMENT_MANOEUVRE, 5,
                            (whole < 0 ? -whole : whole) * TURN_STEPS_PER_RADIAN);
            speed = 1.0f;
        }
        origin[0] = here[0];
        origin[1] = here[1];
        origin[2] = here[2];
        ++planIndex;
        return 1;
    }
    return Start_Arc_Or_Leg(e);
}

// Flies a leg to an entry within a quarter turn, else first bends toward it with an arc. Only the
// leg moves planIndex on: after an arc or an aerobatic loop the same entry is tried again from the
// new heading.
i32 MoveBird::Start_Arc_Or_Leg(const FlightPlanEntry& e) {
    const float h = owner->GetHeading() + FLIGHT_PI / 2.0f;
    float px = e.x;
    float py = e.y;
    if (e.x == FLIGHT_PLAN_AHEAD && e.y == 1) {
        px = x + e.parameter * Game_Cos(h);
        py = y + e.parameter * Game_Sin(h);
    }
    const float b = Wrap_Positive(Game_Atan2(py - y, px - x));
    const float turn = Wrap_Signed(b - h);
    const float length = Distance2D(px, py);
    const i32 wholeTurn = std::abs(Trunc_I32(turn));
    const BezierPoint p0{x, y, z};
    const BezierPoint p3{px, py, z};
    BezierPoint p1, p2;
    i32 steps;
    if (std::fabs(turn) <= FLIGHT_PI / 2.0f || style == 0 || sideStepping) {
        segmentKind = FLIGHT_SEGMENT_LEG;
        // p1 lies on the heading, so the curve leaves the way the flyer faces and then bends to
        // the goal line. Style 0 puts both points on that line at its thirds, which gives a
        // straight, even flight.
        p1 = Along(p0, style == 0 ? b : h, length / 3.0f);
        p2 = Along(p0, b, 2.0f * length / 3.0f);
        ++planIndex;
        // Adds steps for the bend: length 400 and a turn of 1.2 count as 400 x (1 + 1 / pi) = 527,
        // and with a step length of 1.3 that is 406 x 5 = 2030 steps.
        steps = Leg_Steps(length * (1.0f + wholeTurn / FLIGHT_PI), stepLength);
    } else {
        patternParameter = turn <= 0.0f ? 1 : 0;
        // wholeTurn is a whole number, so passing 2.8274 means 3: the goal lies almost straight
        // behind. One chance in five then swaps the arc for a loop that leaves the flyer facing
        // back.
        if ((style == 3 || style == 4) && length > 1000.0f && wholeTurn > 2.8274f &&
            GameRandom() % 5 == 0) {
            patternParameter = Trunc_I32(h * 100.0f);
            origin[0] = Round_Position(x);
            origin[1] = Round_Position(y);
            origin[2] = Round_Position(z);
            return Start_Manoeuvre(FLIGHT_SEGMENT_MANOEUVRE, style == 3 ? 8 : 9, AEROBATIC_STEPS);
        }
        speed = cruiseThrottle;
        segmentKind = FLIGHT_SEGMENT_ARC;
        // The control points lie 1/4, 1/2 and 1/2 of the radius apart: 50, 100 and 100 for 200.
        // The second is set off at half the turn, and the last aims at the goal from there.
        const float m = turnRadius / 4.0f;
        p1 = Along(p0, h, m);
        p2 = Along(p1, h + turn / 2.0f, 2.0f * m);
        const BezierPoint end = Along(p2, Game_Atan2(py - p2.y, px - p2.x), 2.0f * m);
        steps = Leg_Steps(turnRadius * 1.3f, stepLength);
        return Finish_Leg(steps, p0, p1, p2, end);
    }
    return Finish_Leg(steps, p0, p1, p2, p3);
}

i32 MoveBird::Finish_Leg(i32 steps, const BezierPoint& p0, const BezierPoint& p1,
                         const BezierPoint& p2, const BezierPoint& p3) {
    // A leg of no length (a zero step length) starts nothing.
    if (steps <= 0) return 0;
    if (steps < MIN_LEG_STEPS) steps = MIN_LEG_STEPS;
    // planIndex has already moved on for a leg but not for an arc, so an arc toward the last entry
    // is not the last leg.
    lastLeg = planIndex >= planCount ? 1 : 0;
    curve.Setup(steps, p0, p1, p2, p3);
    segmentLength = steps;
    stepsLeft = static_cast<i16>(steps);
    pattern = 0;
    if (segmentKind == FLIGHT_SEGMENT_LEG) {
        const ObjectDef* def = owner->GetDefinition();
        const i32 digit = def ? def->GetParamF() % 10 : 0;
        pattern = digit == 1 ? 1 : digit == 2 ? 6 : digit == 3 ? 7 : 0;
    }
    return 1;
}

i32 MoveBird::SideStep() {
    const i32 px = Trunc_I32(x);
    const i32 py = Trunc_I32(y);
    if (!Map_HasStandingUnitNear(owner, px, py)) return 0;
    auto taken = [&](float a) {
        return Map_HasStandingUnitNear(owner, Trunc_I32(x + SIDE_STEP * Game_Cos(a)),
                                       Trunc_I32(y + SIDE_STEP * Game_Sin(a))) != 0;
    };
    // A flyer already moving aside keeps its angle while some way is free, so repeated side steps
    // do not wander.
    float dir = sideStepAngle;
    if (owner->IsAttacking()) {
        i16 p[3] = {goalX, goalY, goalZ};
        if (target) target->GetPosition(p);
        const float bearing = Game_Atan2(p[1] - y, p[0] - x);
        // An attacker goes square to the line to its target, to a side picked by chance, which
        // hardly changes its distance. With both sides taken it uses the second.
        const float a = bearing + (GameRandom() % 2 ? FLIGHT_PI / 2.0f : -FLIGHT_PI / 2.0f);
        const float b = a + FLIGHT_PI;
        if (!taken(a)) {
            if (!sideStepping) dir = a;
        } else if (!taken(b)) {
            if (!sideStepping) dir = b;
        } else {
            dir = b;
        }
    } else {
        const float start = (GameRandom() % 628) * 0.01f;
        float offset = 0.0f;
        bool found = false;
        // Tries 21 directions 0.3 apart from a random start. If all are taken the offset ends near
        // 6.3, about a full turn, so the flyer leaves close to the start angle.
        while (offset < 6.28f) {
            if (!taken(start + offset)) {
                found = true;
                if (!sideStepping) dir = start + offset;
                break;
            }
            offset += 0.3f;
        }
        if (!found) dir = start + offset;
    }
    sideStepAngle = dir;
    goalX = static_cast<i16>(Trunc_I32(x + SIDE_STEP * Game_Cos(dir)));
    goalY = static_cast<i16>(Trunc_I32(y + SIDE_STEP * Game_Sin(dir)));
    // Must be set before PlanFlight, which would otherwise put the target's position back in the
    // goal.
    sideStepping = 1;
    PlanFlight();
    NextLeg();
    return 1;
}
