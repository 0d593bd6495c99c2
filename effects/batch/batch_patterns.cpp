// The six patterns that place a batch's particles at the start of each
// cycle, and what every particle takes from the row.
#include <cmath>
#include <cstring>

#include "core/math/game_trig.h"
#include "core/shell/game_random.h"
#include "effects/batch/batch_fximg.h"
#include "engine/memory/heap.h"
#include "units/move/movement.h"

namespace {
// Places every particle at the start of a cycle. Init_Particles walks the array: Init_Common sets
// delay and lifetime, the row's pattern then chooses motion, origin, target and number of steps,
// and Finish_Particle resets the counters, copies the row's look and builds the trail. The order
// matters, because flower and jet take their step count from the lifetime and Finish_Particle
// copies the origin. The patterns share info.position and info.z as the base point, which
// Take_Base_Point moves to the owner.
constexpr i32 FULL_TURN_STEPS = 628;
// The largest draw, 155, gives 1.55 radians, just short of a quarter turn, where the tangent used
// by the arc would grow without bound.
constexpr i32 FOUNTAIN_ANGLE_STEPS = 156;
// Radians per step; 628 steps make 6.28, about one full turn.
constexpr float ANGLE_STEP = 0.01f;
constexpr i32 SMOKE_AIM_LIFT = 30;

// A draw centred on zero: n = 10 gives -5 to 4, n = 7 gives -3 to 3.
i32 Particle_Spread(i32 n) {
    return Game_Random_Below(n) - n / 2;
}

u32 Pack_Colour(i32 r, i32 g, i32 b) {
    return static_cast<u32>(r & 0xFF) | static_cast<u32>(g & 0xFF) << 8 |
           static_cast<u32>(b & 0xFF) << 16;
}

// The draw is in hundredths of a radian and the range in radians, both ends included: 157 lies
// within 1.0 to 2.0.
bool In_Range(i32 draw, float start, float end) {
    const float d = static_cast<float>(draw);
    return d >= start * 100.0f && d <= end * 100.0f;
}

// Whether a draw of 0..627 can ever lie in the range; one that cannot keeps
// the first draw instead of drawing forever.
bool Range_Can_Hold(float start, float end) {
    // Tries every possible draw, so a true answer guarantees that the redraw loop in Init_Sunlight
    // can end.
    for (i32 r = 0; r < FULL_TURN_STEPS; ++r)
        if (In_Range(r, start, end)) return true;
    return false;
}

// The straight distance over the speed, rounded half away from zero; a
// speed below 1 gives no path.
i32 Path_Steps(const BatchParticle& q, i32 speed) {
    const double dx = q.target[0] - q.origin[0];
    const double dy = q.target[1] - q.origin[1];
    const double dz = q.target[2] - q.origin[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d == 0.0 || speed < 1) return 0;
    // Offsets of 30 and 40 make a distance of 50: speed 8 gives 6 steps, speed 20 gives 2.5 and so
    // 3. A distance under half the speed rounds to 0 steps, and the particle finishes without
    // moving.
    return static_cast<i32>(std::lround(d / speed));
}

void Set3(i16* to, i32 px, i32 py, i32 pz) {
    to[0] = static_cast<i16>(px);
    to[1] = static_cast<i16>(py);
    to[2] = static_cast<i16>(pz);
}
}  // namespace

void BatchFXImg::Take_Base_Point(bool withOwner) {
    // Without an owner the base point stays as the start record gave it.
    if (!withOwner || !owner) return;
    const SFXDef& row = info.Row();
    i16 p[3];
    owner->GetPosition(p);
    // Set from the owner's place rather than added to, so calling this for every particle does not
    // pile up the row's offset.
    info.position = Pack_XY(p[0] + row.Pos_X, p[1] + row.Pos_Y);
    // Stored unsigned; the patterns cast it back to i16, which restores a negative height: -5 is
    // kept as 65531 and read as -5.
    info.z = static_cast<u16>(p[2] + row.Pos_Z);
}

void BatchFXImg::Init_Common(BatchParticle& q, i32 restart) {
    const SFXDef& row = info.Row();
    // Smoke starts at once; the other patterns spread their particles over 0 to batchTerm - 1
    // ticks.
    q.startDelay = row.batchType == SFX_BATCH_TYPE_SMOKE
                       ? 0
                       : static_cast<u32>(Game_Random_Below(row.batchTerm));
    // In a state loop timeValue carries effect masks, so the lifetime comes from Tex_Cut instead.
    q.lifetime = info.loopType == SFX_LOOP_STATE ? row.Tex_Cut
                                                 : static_cast<i32>(info.timeValue & 0xFFFFFFFF);
    // Draw_Images skips particles with no step taken, so 1 keeps a restarted particle visible
    // during its delay.
    q.stepsTaken = restart ? 1 : 0;
}

// Current place, speed, look, colours and trail.
void BatchFXImg::Finish_Particle(BatchParticle& q) {
    const SFXDef& row = info.Row();
    // The origin must be final by now; Make_Trail below also starts from it.
    std::memcpy(q.current, q.origin, sizeof q.current);
    q.stepsDone = 0;
    q.speed = row.batchSpeed;
    q.heading = row.DST_Dir;
    q.pitch = row.DST_Slp;
    q.roll = row.DST_Tlt;
    q.sizeStart = row.Size_S;
    q.sizeEnd = row.Size_E;
    // A row without a second size uses the first for both directions.
    q.size2Start = row.SizeY_S != 0 ? row.SizeY_S : row.Size_S;
    q.size2End = row.SizeY_E != 0 ? row.SizeY_E : row.Size_E;
    q.colourStart = Pack_Colour(row.Color_SR, row.Color_SG, row.Color_SB);
    q.colourEnd = Pack_Colour(row.Color_ER, row.Color_EG, row.Color_EB);
    // Process divides by the interval, so 0 becomes 1.
    q.frameInterval = row.cutDelay != 0 ? row.cutDelay : 1;
    q.frame = 0;
    q.finished = 0;
    q.fade = 0;
    Make_Trail(q);
}

void BatchFXImg::Make_Trail(BatchParticle& q) {
    // A restart comes through here again, and the last cycle's trail is freed before a new one is
    // made.
    if (q.trail) Free_Mem(q.trail);
    q.trail = nullptr;
    const u8 variety = info.Row().Class_Vt;
    if (variety != SFX_BATCH_BLUR_EXPLOSION && variety != SFX_TRAIL_BLUR) return;
    const i32 n = Trail_Points();
    if (n < 2) return;
    // A trail the heap cannot hold is left out.
    q.trail = static_cast<i16*>(New_Mem(static_cast<u32>(n) * 6));
    // The code that steps and draws trails tests for null, so the particle still runs without one.
    if (!q.trail) return;
    // All points start on the origin, so the ribbon has no length until Step_Trail moves the head.
    // A point is three i16 values, 6 bytes.
    for (i32 k = 0; k < n; ++k) std::memcpy(&q.trail[k * 3], q.origin, 6);
}

namespace {
void Add_Hotspot(K2Object* owner, const SFXDef& row, i16* origin) {
    if (!owner || row.hotspotFlag != BATCH_ON_HOTSPOT) return;
    // Zeros leave the origin in place if ShapeTest writes nothing.
    i32 h[3] = {0, 0, 0};
    owner->ShapeTest(0, &h[0], &h[1], &h[2]);
    Set3(origin, origin[0] + h[0], origin[1] + h[1], origin[2] + h[2]);
}
}  // namespace

void BatchFXImg::Init_Sunlight(BatchParticle& q, bool redraw) {
    const SFXDef& row = info.Row();
    q.motion = PARTICLE_STRAIGHT;
    Set3(q.origin, Packed_X(info.position), Packed_Y(info.position), static_cast<i16>(info.z));
    Add_Hotspot(owner, row, q.origin);
    i32 r = Game_Random_Below(FULL_TURN_STEPS);
    // Ends because Init_Particles sets redraw only when Range_Can_Hold has found a draw that fits.
    if (redraw)
        while (!In_Range(r, row.randomdir_S, row.randomdir_E))
            r = Game_Random_Below(FULL_TURN_STEPS);
    const float a = static_cast<float>(r) * ANGLE_STEP;
    const float half = static_cast<float>(row.randomSize / 2);
    // The target lies on a circle of radius randomSize / 2 round the origin, at the same height:
    // with a randomSize of 200 and a draw of 0 it is 100 further along x. Sine is negated, so
    // growing angles first turn toward smaller y.
    Set3(q.target, q.origin[0] + static_cast<i32>(Game_Cos(a) * half),
         q.origin[1] + static_cast<i32>(-Game_Sin(a) * half), q.origin[2]);
    q.arcAngle = row.randomdir_S;
    q.stepsTotal = Path_Steps(q, row.batchSpeed);
    Finish_Particle(q);
    // The first particle keeps the runner's place; the others start at the
    // owner.
    Take_Base_Point(true);
}

// The origin may be shifted to the hotspot, but the target is measured from the base point.
void BatchFXImg::Init_Fountain(BatchParticle& q) {
    const SFXDef& row = info.Row();
    q.motion = PARTICLE_ARC;
    Take_Base_Point(true);
    const i32 bx = Packed_X(info.position);
    const i32 by = Packed_Y(info.position);
    const i32 bz = static_cast<i16>(info.z);
    Set3(q.origin, bx, by, bz);
    Add_Hotspot(owner, row, q.origin);
    const i32 r = row.randomSize;
    if (r != 0) {
        // y spreads to one side only and x to both: for a spread of 40, dy is 0 to 19 and dx is
        // -20 to 19.
        const i32 dy = Game_Random_Below(row.randomSizeY != 0 ? row.randomSizeY : r) / 2;
        const i32 dx = Particle_Spread(r);
        Set3(q.target, bx + dx, by + dy, bz);
    } else {
        Set3(q.target, bx, by, bz);
    }
    q.arcAngle = static_cast<float>(Game_Random_Below(FOUNTAIN_ANGLE_STEPS)) * ANGLE_STEP;
    // StepParticle multiplies the slope by the x distance from the origin. Giving the slope the
    // opposite sign to that distance makes the arc bend toward smaller y whichever side the target
    // is on.
    if (q.origin[0] < q.target[0]) q.arcAngle = -q.arcAngle;
    q.stepsTotal = Path_Steps(q, row.batchSpeed);
    Finish_Particle(q);
}

void BatchFXImg::Init_Rain(BatchParticle& q) {
    const SFXDef& row = info.Row();
    q.motion = PARTICLE_STRAIGHT;
    Take_Base_Point(true);
    i32 o[3] = {Packed_X(info.position), Packed_Y(info.position), static_cast<i16>(info.z)};
    const i32 r = row.randomSize;
    if (r != 0) {
        // Without a second spread the drops keep the base height.
        o[2] += Game_Random_Below(row.randomSizeY);
        o[1] += Particle_Spread(r);
        o[0] += Particle_Spread(r);
    }
    Set3(q.origin, o[0], o[1], o[2]);
    Add_Hotspot(owner, row, q.origin);
    // Every drop gets the same displacement, PosE minus Pos, so the paths are parallel. With Pos_Z
    // 200, PosE_Z 0 and no other difference, a drop falls 200, in 20 steps at speed 10.
    Set3(q.target, q.origin[0] + row.PosE_X - row.Pos_X, q.origin[1] + row.PosE_Y - row.Pos_Y,
         q.origin[2] + row.PosE_Z - row.Pos_Z);
    q.arcAngle = 0.0f;
    q.stepsTotal = Path_Steps(q, row.batchSpeed);
    Finish_Particle(q);
}

void BatchFXImg::Init_Flower(BatchParticle& q) {
    const SFXDef& row = info.Row();
    q.motion = PARTICLE_STILL;
    Take_Base_Point(true);
    i32 o[3] = {Packed_X(info.position), Packed_Y(info.position), static_cast<i16>(info.z)};
    const i32 r = row.randomSize;
    const i32 ry = row.randomSizeY;
    // Two spreads scatter the origins over a flat rectangle. One spread makes the area square and
    // also lifts each origin by 0 up to half the spread.
    if (r != 0 && ry != 0) {
        o[1] += Particle_Spread(ry);
        o[0] += Particle_Spread(r);
    } else if (r != 0) {
        o[2] += Game_Random_Below(r) / 2;
        o[1] += Particle_Spread(r);
        o[0] += Particle_Spread(r);
    }
    Set3(q.origin, o[0], o[1], o[2]);
    Add_Hotspot(owner, row, q.origin);
    std::memcpy(q.target, q.origin, sizeof q.target);
    q.arcAngle = 0.0f;
    // The particle does not travel; its steps only count down the lifetime that Init_Common has
    // set.
    q.stepsTotal = q.lifetime;
    Finish_Particle(q);
    if (row.Argument == SFX_ARGUMENT_NOTURN) {
        q.heading = row.DST_Dir;
    } else if (row.randomdir_S == 0.0f && row.randomdir_E == 0.0f) {
        // A range of 0 to 0 stands for any direction.
        q.heading = static_cast<float>(Game_Random_Below(FULL_TURN_STEPS)) * ANGLE_STEP;
    } else {
        // A heading in the range by hundredths; an empty range gives its
        // start.
        const i32 steps = static_cast<i32>((row.randomdir_E - row.randomdir_S) * 100.0f);
        // From 0.5 to 1.5 there are 100 steps, giving headings from 0.5 to 1.49.
        q.heading =
            steps < 1 ? row.randomdir_S
                      : row.randomdir_S + static_cast<float>(Game_Random_Below(steps)) * ANGLE_STEP;
    }
    // Must follow Finish_Particle, which sets the start sizes to the row's fixed values. Each
    // particle then grows from its own random size toward the common end size.
    q.sizeStart = Game_Random_Below(row.Size_S);
    q.size2Start = row.SizeY_S != 0 ? Game_Random_Below(row.SizeY_S) : q.sizeStart;
}

void BatchFXImg::Init_Jet(BatchParticle& q) {
    const SFXDef& row = info.Row();
    q.motion = PARTICLE_STILL;
    if (owner) {
        i16 p[3];
        owner->GetPosition(p);
        if (row.hotspotFlag == BATCH_ON_BLUR_POINTS) {
            Take_Blur_Points();
            // The middle of the first pair serves every particle as its origin; StepParticle moves
            // each one to its own pair at its first step.
            Set3(q.origin, (blurPoints[0] + blurPoints[3]) / 2 + p[0] + row.Pos_X,
                 (blurPoints[1] + blurPoints[4]) / 2 + p[1] + row.Pos_Y,
                 (blurPoints[2] + blurPoints[5]) / 2 + p[2] + row.Pos_Z);
        } else {
            // The row's offset turns with the owner: at heading 0 it is added unchanged, and after
            // a quarter turn an offset along x points along y.
            const float h = owner->GetHeading();
            const float dx = static_cast<float>(row.Pos_X);
            const float dy = static_cast<float>(row.Pos_Y);
            Set3(q.origin, p[0] + static_cast<i32>(dx * Game_Cos(h) - dy * Game_Sin(h)),
                 p[1] + static_cast<i32>(dx * Game_Sin(h) + dy * Game_Cos(h)), p[2] + row.Pos_Z);
        }
    } else {
        Set3(q.origin, Packed_X(info.position), Packed_Y(info.position), static_cast<i16>(info.z));
    }
    std::memcpy(q.target, q.origin, sizeof q.target);
    q.arcAngle = 0.0f;
    q.stepsTotal = q.lifetime;
    Finish_Particle(q);
}

void BatchFXImg::Init_Smoke(BatchParticle& q) {
    const SFXDef& row = info.Row();
    q.motion = PARTICLE_STRAIGHT;
    Take_Base_Point(true);
    Set3(q.origin, Packed_X(info.position), Packed_Y(info.position), static_cast<i16>(info.z));
    K2Object* aim = owner ? owner->GetTargetUnit() : nullptr;
    if (!aim) {
        // Nothing to fly to: the particle finishes at once.
        std::memcpy(q.current, q.origin, sizeof q.current);
        q.stepsDone = 0;
        // Equal counters make Process mark the particle finished on its next look. Returning here
        // skips Finish_Particle, so no look or trail is set up.
        q.stepsTotal = 0;
        return;
    }
    i16 t[3];
    aim->GetPosition(t);
    // The aim is 30 toward smaller y, 200 becoming 170, unless Aimed_At_Position holds for the
    // target's ID, which keeps the position itself.
    Set3(q.target, t[0], Aimed_At_Position(aim->ID()) ? t[1] : t[1] - SMOKE_AIM_LIFT, t[2]);
    q.arcAngle = 0.0f;
    q.stepsTotal = Path_Steps(q, row.batchSpeed);
    Finish_Particle(q);
}

bool BatchFXImg::Init_Particles(i32 restart) {
    const SFXDef& row = info.Row();
    const u8 type = row.batchType;
    // Relies on the six types being numbered without gaps from sunlight to smoke; the switch below
    // takes whatever is left over as smoke.
    if (type < SFX_BATCH_TYPE_SUNLIGHT || type > SFX_BATCH_TYPE_SMOKE) return false;
    // Worked out once, since the range is the same for all particles. A bound of exactly 0 on
    // either side turns the range off and leaves the direction free.
    const bool redraw = type == SFX_BATCH_TYPE_SUNLIGHT && row.randomdir_S != 0.0f &&
                        row.randomdir_E != 0.0f && Range_Can_Hold(row.randomdir_S, row.randomdir_E);
    for (i32 p = 0; p < count; ++p) {
        BatchParticle& q = particles[p];
        // Must run before the pattern, since flower and jet read q.lifetime.
        Init_Common(q, restart);
        switch (type) {
            case SFX_BATCH_TYPE_SUNLIGHT:
                Init_Sunlight(q, redraw);
                break;
            case SFX_BATCH_TYPE_FOUNTAIN:
                Init_Fountain(q);
                break;
            case SFX_BATCH_TYPE_RAIN:
                Init_Rain(q);
                break;
            case SFX_BATCH_TYPE_FLOWER:
                Init_Flower(q);
                break;
            case SFX_BATCH_TYPE_JET:
                Init_Jet(q);
                break;
            default:
                Init_Smoke(q);
                break;
        }
    }
    return true;
}
