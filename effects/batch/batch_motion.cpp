// One path step of a particle: along its line or its arc, onto the owner's
// blur points for the jets that sit on them, with its jitter, and the trail
// that follows it.
#include <cmath>
#include <cstring>

#include "core/math/game_trig.h"
#include "core/shell/game_random.h"
#include "effects/batch/batch_fximg.h"

namespace {

i32 Jitter(i32 n) {
    return Game_Random_Below(n) - n / 2;
}

i16 Straight(i16 at, i16 to, i32 n) {
    return static_cast<i16>(at + (to - at) / n);
}
}  // namespace

void BatchFXImg::Take_Blur_Points() {
    std::memset(blurPoints, 0, sizeof blurPoints);
    i32 n = 0;
    owner->BlurShape(blurPoints, 2 * count, &n);
}

void BatchFXImg::StepParticle(i32 p) {
    BatchParticle& q = particles[p];
    const SFXDef& row = info.Row();
    i16 previous[3];
    std::memcpy(previous, q.current, sizeof previous);
    if (owner && row.hotspotFlag == BATCH_ON_BLUR_POINTS) {
        i16 o[3];
        owner->GetPosition(o);
        const float h = owner->GetHeading();
        const float dx = static_cast<float>(row.Pos_X);
        const float dy = static_cast<float>(row.Pos_Y);
        const i16* a = &blurPoints[p * 6];
        const i16* b = a + 3;
        q.current[0] = static_cast<i16>((a[0] + b[0]) / 2 + o[0] +
                                        static_cast<i32>(dx * Game_Cos(h) - dy * Game_Sin(h)));
        q.current[1] = static_cast<i16>((a[1] + b[1]) / 2 + o[1] +
                                        static_cast<i32>(dx * Game_Sin(h) + dy * Game_Cos(h)));
        q.current[2] = static_cast<i16>((a[2] + b[2]) / 2 + o[2] + row.Pos_Z);
    }
    // The tick steps a particle only while its path has steps left.
    const i32 n = q.stepsTotal - q.stepsDone > 0 ? q.stepsTotal - q.stepsDone : 1;
    switch (q.motion) {
        case PARTICLE_STRAIGHT:
            for (i32 k = 0; k < 3; ++k) q.current[k] = Straight(q.current[k], q.target[k], n);
            ++q.stepsDone;
            break;
        case PARTICLE_ARC: {
            q.current[0] = Straight(q.current[0], q.target[0], n);
            q.current[2] = Straight(q.current[2], q.target[2], n);
            // A parabola leaving the origin with the launch slope and meeting
            // the target's height at its x; a target straight above or below
            // is reached in a straight line.
            const i32 d = q.target[0] - q.origin[0];
            if (d == 0) {
                q.current[1] = Straight(q.current[1], q.target[1], n);
            } else {
                const double t = Game_Tan(static_cast<double>(q.arcAngle));
                const double u = q.current[0] - q.origin[0];
                const double hy = q.target[1] - q.origin[1];
                const double dd = static_cast<double>(d);
                // t·u + u²·(H − t·D)/D², arranged so that the target's x
                // gives exactly its height.
                q.current[1] = static_cast<i16>(
                    q.origin[1] + static_cast<i32>(t * u * (dd - u) / dd + hy * u * u / (dd * dd)));
            }
            ++q.stepsDone;
            break;
        }
        case PARTICLE_STILL:
            ++q.stepsDone;
            break;
        default:
            break;
    }
    if (row.randomFlag != 0) {
        q.current[1] = static_cast<i16>(q.current[1] + Jitter(row.randomFlag));
        q.current[0] = static_cast<i16>(q.current[0] + Jitter(row.randomFlag));
    }
    if (row.batchType == SFX_BATCH_TYPE_SMOKE && q.stepsDone == q.stepsTotal - 1)
        std::memcpy(q.current, q.target, sizeof q.current);
    if (row.Class_Vt == SFX_TRAIL_BLUR) Step_Trail(q, previous);
    if (row.Class_Vt == SFX_BATCH_BLUR_EXPLOSION) {
        if (q.trail && Trail_Points() >= 4) {
            std::memcpy(&q.trail[0], q.origin, 6);
            std::memcpy(&q.trail[3], q.origin, 6);
            std::memcpy(&q.trail[6], q.current, 6);
            std::memcpy(&q.trail[9], q.current, 6);
        }
        if (q.stepsDone >= q.stepsTotal) {
            // A fade step of 0 would hold the particle at its target for
            // ever.
            q.fade += row.cutDelay != 0 ? row.cutDelay : 1;
            --q.stepsDone;
            if (q.fade >= PARTICLE_FADE_FULL) {
                q.fade = PARTICLE_FADE_FULL;
                ++q.stepsDone;
            }
        }
    }
}

// The trail moves one pair back; the new head pair stands across the way the
// particle went, as wide as its present size. At its target the particle
// waits until the trail has caught up with it.
void BatchFXImg::Step_Trail(BatchParticle& q, const i16* previous) {
    const i32 n = Trail_Points();
    if (!q.trail || n < 2) return;
    std::memmove(&q.trail[6], &q.trail[0], static_cast<size_t>(n - 2) * 6);
    if (q.stepsDone < q.stepsTotal) {
        const i64 size = q.sizeStart + (i64{q.sizeEnd} - q.sizeStart) / q.stepsTotal * q.stepsDone;
        const float half = static_cast<float>(size) / 2.0f;
        const float a = Game_Atan2(static_cast<float>(q.current[1] - previous[1]),
                                   static_cast<float>(q.current[0] - previous[0]));
        const float sx = half * Game_Sin(a);
        const float cy = half * Game_Cos(a);
        const float px = static_cast<float>(q.current[0]);
        const float py = static_cast<float>(q.current[1]);
        q.trail[0] = static_cast<i16>(static_cast<i32>(px + sx));
        q.trail[1] = static_cast<i16>(static_cast<i32>(py - cy));
        q.trail[3] = static_cast<i16>(static_cast<i32>(px - sx));
        q.trail[4] = static_cast<i16>(static_cast<i32>(py + cy));
        return;
    }
    if (std::memcmp(&q.trail[0], &q.trail[(n - 2) * 3], 12) != 0) --q.stepsDone;
}
