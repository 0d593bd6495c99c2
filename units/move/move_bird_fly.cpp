// One step of flight: along the leg's curve or through a manoeuvre, with
// the motion pattern on top, then height, bank and pitch.
#include <cmath>

#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "units/move/flight_math.h"
#include "units/move/move_bird.h"
#include "world/map/map.h"

namespace {
constexpr float FLIGHT_HEIGHT = 120.0f;
constexpr float BIRD_MAX_THROTTLE = 5.0f;
constexpr float FAST_THROTTLE = 7.0f;
constexpr float BANK_GAIN = 18.0f;
constexpr float SMOOTHING = 0.95f;
constexpr float LOOP_RADIUS = 120.0f;
constexpr float AEROBATIC_SIZE = 150.0f;
constexpr float AEROBATIC_STRETCH = 1.5f;
constexpr float PERSPECTIVE = 350.0f;
constexpr float TURN_RATE = 0.025f;
constexpr i32 BOB_PERIOD = 300;
constexpr i32 DOCK_BLEND_STEPS = 100;
constexpr i32 BIRD_ACTION_STAND = 1;
constexpr i32 BIRD_ACTION_FLY = 2;

float Clamp(float v, float limit) {
    return v > limit ? limit : v < -limit ? -limit : v;
}

// Within k radians: the wrapped difference, truncated to whole radians.
bool Within(float a, float b, i32 k) {
    return std::abs(Trunc_I32(Wrap_Signed(a - b))) < k;
}

// The throttle changes of the aerobatic loops.
void Throttle_Toward(float* throttle, bool gain, float up, float upLimit, bool lose,
                     float downLimit) {
    if (gain && *throttle < upLimit) *throttle += up;
    if (lose && *throttle > downLimit) *throttle -= 0.1f;
}
}  // namespace

void MoveBird::Fly() {
    // A segment can start with 0 steps, such as a turn of under one radian; the flyer then stays
    // put for this tick and Step asks for the next leg.
    if (stepsLeft <= 0) {
        Take_Owner_Position();
        inManoeuvre = 0;
        return;
    }
    float bankTarget = 0.0f;
    float pitchTarget = 0.0f;
    if (onCurve) {
        Step_Curve(&bankTarget);
    } else {
        i32 taken = 0;
        // Takes as many steps as the throttle, rounded up: 2.5 takes 3, as Step_Curve also does.
        while (speed > 0.0f && static_cast<float>(taken) < speed && stepsLeft > 0) {
            --stepsLeft;
            ++taken;
        }
    }
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    if (!sideStepping) Motion_Pattern(&dx, &dy, &dz, &pitchTarget, &bankTarget);
    Apply_Step(dx, dy, dz, pitchTarget, bankTarget);
}

void MoveBird::Step_Curve(float* bankTarget) {
    float px = x, py = y, pz = z;
    for (float counter = BIRD_MAX_THROTTLE - speed; counter < BIRD_MAX_THROTTLE && stepsLeft > 0;
         counter += 1.0f) {
        --stepsLeft;
        curve.Step(&px, &py, &pz);
    }
    // Without movement there is no bearing to steer by, so heading and throttle are left as they
    // are.
    if (px != x || py != y) {
        const float b = Wrap_Positive(Game_Atan2(py - y, px - x));
        const float oldHeading = owner->GetHeading();
        const float turn = Wrap_Signed(b - (oldHeading + FLIGHT_PI / 2.0f));
        if (style == 0) {
            // Style 0 does not face its flight; it spins once in 100 moving ticks.
            owner->SetHeading(Wrap_Positive(oldHeading + FLIGHT_TWO_PI / 100.0f));
        } else if (!sideStepping) {
            owner->SetHeading(b - FLIGHT_PI / 2.0f);
        }
        *bankTarget = Clamp(turn * BANK_GAIN, maxBank);
        if (segmentKind == FLIGHT_SEGMENT_ARC)
            *bankTarget = patternParameter == 1 ? -maxBank : maxBank;
        // Brakes in the last 40 steps of the last leg, or when the curve swings a radian or more
        // from the heading; arcs do not brake. Braking is four times as strong as gaining and
        // never takes the throttle below 1.
        const bool brake = segmentKind == FLIGHT_SEGMENT_LEG &&
                           ((lastLeg && stepsLeft < 40) ||
                            (style != 0 && !dockMode && std::abs(Trunc_I32(turn)) >= 1));
        if (brake) {
            if (speed - 4.0f * acceleration >= 1.0f) speed -= 4.0f * acceleration;
        } else if (speed < BIRD_MAX_THROTTLE) {
            speed += acceleration;
        }
    }
    // An aerobatic loop can leave the throttle above 5; it is cut back after the first tick on a
    // curve.
    if (speed > BIRD_MAX_THROTTLE) speed = BIRD_MAX_THROTTLE;
    if (style == 0) *bankTarget = 0.0f;
    if (sideStepping) speed = 1.0f;
    // pz is dropped: z comes from the ground height in Apply_Step.
    x = px;
    y = py;
}

void MoveBird::Motion_Pattern(float* dx, float* dy, float* dz, float* pitch, float* bank) {
    // The progress; a damaged loaded length stays far from the i32 limits.
    const i64 progress = static_cast<i64>(segmentLength) - stepsLeft;
    const i32 n = static_cast<i32>(progress < -(1 << 30)  ? -(1 << 30)
                                   : progress > (1 << 30) ? (1 << 30)
                                                          : progress);
    switch (pattern) {
        case 1:
        case 6: {
            const float amplitude = pattern == 1 ? 10.0f : 5.0f;
            // Only whole bob periods are flown, centred in the leg, so the bob starts and ends at
            // zero offset. A leg of 1000 steps leaves 1000 % 300 = 100 over, c is 50, and the bob
            // runs from step 51 to 949.
            const i32 c = (segmentLength % BOB_PERIOD) / 2;
            if (c < n && c < stepsLeft) {
                const float phase = static_cast<float>((n - c) % BOB_PERIOD) / BOB_PERIOD;
                *dy = *dz =
                    static_cast<float>(Trunc_I32(-Game_Sin(phase * FLIGHT_TWO_PI) * amplitude));
            }
            break;
        }
        case 7:
            // Now and then a barrel roll: the bank jumps a full turn away and
            // the smoothing rolls it back to the normal target.
            if (n % 400 == 0 && stepsLeft > 200 && GameRandom() % 9 == 0)
                owner->SetRoll(GameRandom() % 2 == 0 ? *bank - FLIGHT_TWO_PI
                                                     : FLIGHT_TWO_PI - *bank);
            break;
        case 2: {
            // c falls from 1 to 0, so the sink grows from 0 through 15 halfway to 30.
            const float c = static_cast<float>(stepsLeft) / segmentLength;
            *pitch = (Game_Cos(c * FLIGHT_PI) - Game_Cos((c + 1.0f) * FLIGHT_PI)) * 0.1f;
            *dy = *dz = static_cast<float>(Trunc_I32((Game_Cos(c * FLIGHT_PI) + 1.0f) * 15.0f));
            break;
        }
        case 3: {
            const float c = static_cast<float>(n) / segmentLength;
            *pitch = (Game_Cos(c * FLIGHT_PI) - Game_Cos((c - 1.0f) * FLIGHT_PI)) * 0.1f;
            *dy = *dz = static_cast<float>(Trunc_I32((Game_Cos(c * FLIGHT_PI) + 1.0f) * 15.0f));
            break;
        }
        case 4: {
            const float a = static_cast<float>(n) / segmentLength * FLIGHT_TWO_PI;
            *pitch = stepsLeft == 0 ? 0.0f : a;
            // Pitch and its target are equal, so the smoothing in Apply_Step changes nothing and
            // the loop is followed exactly. The last step sets 0 in place of a full turn, which
            // would otherwise be smoothed back through a whole loop.
            owner->SetPitch(*pitch);
            if (a > 1.5f * FLIGHT_PI) {
                if (speed < BIRD_MAX_THROTTLE) speed += 0.05f;
                oneWay = 0;
            } else if (a > 1.1f * FLIGHT_PI) {
                if (speed < BIRD_MAX_THROTTLE) speed += 0.1f;
            } else if (a < 0.6f * FLIGHT_PI) {
                if (speed >= 1.05f) speed -= 0.1f;
                oneWay = a < 0.3f * FLIGHT_PI ? 1 : 0;
            }
            // This makes the cosine of e sin a and its sine cos a. At a = pi / 2 the offset is 120
            // forward and 60 up; at the top, a = pi, it is 0 forward and 120 up.
            const float e = FLIGHT_PI / 2.0f - a;
            const float r = Game_Cos(e) * LOOP_RADIUS;
            const float h = owner->GetHeading() + FLIGHT_PI / 2.0f;
            *dx = static_cast<float>(Trunc_I32(r * Game_Cos(h)));
            *dy = static_cast<float>(Trunc_I32(r * Game_Sin(h)));
            *dz = static_cast<float>(Trunc_I32(LOOP_RADIUS * (1.0f - Game_Sin(e)) * -0.5f));
            *dy += *dz;
            break;
        }
        case 5:
            Turn_Pattern(n, dx, dy);
            break;
        case 8:
        case 9:
            // The roll set by the loop becomes the bank target, so the smoothing leaves it alone.
            Loop_Pattern(n, dx, dy, dz, pitch);
            *bank = owner->GetRoll();
            break;
        default:
            break;
    }
    if (pattern == 4 || pattern == 8 || pattern == 9) {
        // A raised flyer is drawn larger: dz -120 gives 350 / 230 = 1.52. Dividing by the last
        // factor first keeps the factors from piling up tick after tick.
        const float f = PERSPECTIVE / (*dz + PERSPECTIVE);
        if (std::isfinite(f) && scaleDivisor != 0.0f)
            owner->SetScaleUniform(owner->GetScaleX() / scaleDivisor * f);
        scaleDivisor = f;
    } else {
        scaleDivisor = 1.0f;
    }
}

void MoveBird::Turn_Pattern(i32 n, float* dx, float* dy) {
    const float wanted = patternParameter / 100.0f;
    float dir = owner->GetHeading() + FLIGHT_PI / 2.0f;
    const float diff = Wrap_Signed(wanted - dir);
    if (diff > 0.0f) dir += TURN_RATE;
    if (diff < 0.0f) dir -= TURN_RATE;
    owner->SetHeading(dir - FLIGHT_PI / 2.0f);
    // Swings back by up to 10 halfway through the turn and returns to the origin at its end.
    const float back = Game_Sin(static_cast<float>(n) / segmentLength * FLIGHT_PI) * 10.0f;
    *dx = static_cast<float>(Round_I32(-back * Game_Cos(dir)));
    *dy = static_cast<float>(Round_I32(-back * Game_Sin(dir)));
}

// Flies out from origin along the entry direction and back, ending turned around. Pattern 8
// climbs, crosses the top and dives; pattern 9 climbs, turns on its side and dives. Each phase
// takes up the height where the one before left it, so the flyer does not jump.
void MoveBird::Loop_Pattern(i32 n, float* dx, float* dy, float* dz, float* pitch) {
    const float entry = patternParameter / 100.0f;
    float dir = owner->GetHeading() + FLIGHT_PI / 2.0f;
    float lift = 0.0f;
    float forward = 0.0f;
    bool flatDrop = false;
    if (pattern == 8) {
        if (n < 400) {
            const float g = n * 0.0025f;
            *pitch = g * FLIGHT_PI / 2.0f;
            lift = 1.0f - Game_Sin((1.0f - g) * FLIGHT_PI / 2.0f);
            forward = Game_Cos((1.0f - g) * FLIGHT_PI / 2.0f);
            Throttle_Toward(&speed, g<0.5f, 0.1f, BIRD_MAX_THROTTLE, g> 0.8f, 2.0f);
            if (g > 0.7f) owner->SetRoll(1.5f * FLIGHT_PI);
        } else if (n < 600) {
            const float g = (n - 400) * 0.005f;
            *pitch = FLIGHT_PI / 2.0f - g * FLIGHT_PI;
            owner->SetRoll(3.0f * FLIGHT_PI);
            forward = 1.0f;
            *dz = static_cast<float>(
                Trunc_I32((Game_Sin(g * FLIGHT_PI) * 0.4f + 1.0f) * -AEROBATIC_SIZE));
            // This phase sets dz itself, from -150 to -210 and back, so the lift formula below
            // must not replace it.
            flatDrop = true;
        } else {
            // Passes once: the new heading lies pi from entry and fails the test from then on.
            if (Within(dir, entry, 1)) {
                dir = entry - FLIGHT_PI;
                owner->SetRoll(0.0f);
            }
            const float g = (n - 600) * 0.0025f;
            *pitch = -(1.0f - g) * FLIGHT_PI / 2.0f;
            lift = 1.0f - Game_Sin(g * FLIGHT_PI / 2.0f);
            forward = Game_Cos(g * FLIGHT_PI / 2.0f);
            Throttle_Toward(&speed, g<0.8f, 0.2f, FAST_THROTTLE, g> 0.8f, BIRD_MAX_THROTTLE);
        }
    } else if (n <= 499) {
        const float f = n * 0.002f;
        *pitch = f * FLIGHT_PI / 2.0f;
        lift = 1.0f - Game_Sin((1.0f - f) * FLIGHT_PI / 2.0f);
        forward = Game_Cos((1.0f - f) * FLIGHT_PI / 2.0f);
        Throttle_Toward(&speed, f<0.5f, 0.1f, BIRD_MAX_THROTTLE, f> 0.7f, 1.0f);
    } else {
        const float g = (n - 500) * 0.002f;
        lift = 1.0f - Game_Sin(g * FLIGHT_PI / 2.0f);
        forward = Game_Cos(g * FLIGHT_PI / 2.0f);
        float k;
        if (n < 650) {
            if (Within(dir, entry, 1)) dir = entry - FLIGHT_PI / 2.0f;
            owner->SetRoll(-FLIGHT_PI / 2.0f);
            k = (n - 500) / 150.0f;
            *pitch = k * FLIGHT_PI + FLIGHT_PI / 2.0f;
        } else {
            // The quarter turn of the phase before counts as 1 and passes; after the change the
            // difference is pi, which counts as 3 and fails.
            if (Within(dir, entry, 3)) {
                dir = entry - FLIGHT_PI;
                owner->SetRoll(0.0f);
            }
            // Pitch goes on from -pi / 2, the same attitude as the 1.5 pi that the phase before
            // ended on.
            k = (n - 650) / 350.0f;
            *pitch = -(1.0f - k) * FLIGHT_PI / 2.0f;
        }
        Throttle_Toward(&speed, k<0.8f, 0.2f, FAST_THROTTLE, k> 0.8f, BIRD_MAX_THROTTLE);
    }
    owner->SetPitch(*pitch);
    owner->SetHeading(dir - FLIGHT_PI / 2.0f);
    // The offsets go along entry, not the current heading, so the way back runs over the way out.
    const float r = forward * AEROBATIC_SIZE * AEROBATIC_STRETCH;
    *dx = static_cast<float>(Trunc_I32(r * Game_Cos(entry)));
    *dy = static_cast<float>(Trunc_I32(r * Game_Sin(entry)));
    if (!flatDrop) *dz = static_cast<float>(Trunc_I32(-(lift * AEROBATIC_SIZE)));
    *dy += *dz;
}

void MoveBird::Apply_Step(float dx, float dy, float dz, float pitchTarget, float bankTarget) {
    // A manoeuvre adds its offset to the fixed origin, because x and y already hold the last
    // tick's offset there and would add it up. On a curve x and y carry none.
    const float baseX = onCurve ? x : origin[0];
    const float baseY = onCurve ? y : origin[1];
    const i16 px = Round_Position(baseX + dx);
    const i16 py = Round_Position(baseY + dy);
    // The ground is read at the base point, so a pattern's sideways offset does not make the
    // height jump.
    const i32 ground = Map_GroundHeight(Trunc_I32(baseX), Trunc_I32(baseY));
    // A positive dz sinks: over ground 40 a landed flyer with dz 30 sits at 130.
    const float height = ground + FLIGHT_HEIGHT - dz;
    patternHeight = -dz;
    owner->SetMovementLink(Round_I32(-dz));
    if (sideStepping) pitchTarget = bankTarget = 0.0f;
    // Each tick moves 5% toward the target: from 0 toward 1 it goes to 0.05, then 0.0975.
    float pitch = owner->GetPitch() * SMOOTHING + pitchTarget * (1.0f - SMOOTHING);
    float roll = owner->GetRoll() * SMOOTHING + bankTarget * (1.0f - SMOOTHING);
    if (dockMode && lastLeg && stepsLeft < DOCK_BLEND_STEPS && target) {
        // The docking flyer settles into its carrier's attitude.
        const float k = segmentLength < DOCK_BLEND_STEPS
                            ? static_cast<float>(stepsLeft) / segmentLength
                            : static_cast<float>(stepsLeft) / DOCK_BLEND_STEPS;
        // With 50 of 100 steps left k is 0.5 and w 0.25, so three quarters come from the target;
        // at 0 steps the attitude is the target's own.
        const float w = k * k;
        pitch = target->GetPitch() * (1.0f - w) + pitch * w;
        roll = target->GetRoll() * (1.0f - w) + roll * w;
        owner->SetHeading(target->GetHeading() * (1.0f - w) + owner->GetHeading() * w);
    }
    owner->SetRoll(roll);
    owner->SetPitch(pitch);
    owner->SetPosition(Pack_XY(px, py), Round_Position(height));
    if (onCurve) {
        z = height;
    } else {
        // x, y and z follow the placed owner, so the next leg starts where the pattern left it.
        Take_Owner_Position();
    }
    if (owner->GetSubKind() == BIRD_ACTION_STAND) owner->SetAction(BIRD_ACTION_FLY);
    owner->StepFrame();
}
