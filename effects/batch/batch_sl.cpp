// Saving and loading a batch: the image effect's fields, the count, the
// elapsed ticks, each particle as its 100-byte record (the trail's place a
// zero word) and the trails after them. A load checks what the tick and the
// drawing rely on and that the lengths fit the bytes left.
#include <cstring>

#include "core/save/save_load_manager.h"
#include "effects/batch/batch_fximg.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"

namespace {
constexpr u8 BATCH_CHECK_BYTE = 77;  // 'M'
constexpr i32 FRAME_LIMIT = 0x7FFF;

i32 SL_Point(SaveLoadManager* s, i16* p) {
    return s->SL2(&p[0]) && s->SL2(&p[1]) && s->SL2(&p[2]);
}

i32 SL_Particle(SaveLoadManager* s, BatchParticle& q) {
    u32 trailWord = 0;
    return s->SL1(&q.motion) && s->SL4(&q.startDelay) && s->SL4(&q.lifetime) &&
           s->SL4(&q.stepsTaken) && SL_Point(s, q.origin) && SL_Point(s, q.target) &&
           SL_Point(s, q.current) && s->SL4(&q.stepsDone) && s->SL4(&q.stepsTotal) &&
           s->SL4(&q.arcAngle) && s->SL4(&q.speed) && s->SL4(&q.heading) && s->SL4(&q.pitch) &&
           s->SL4(&q.roll) && s->SL4(&q.sizeStart) && s->SL4(&q.sizeEnd) && s->SL4(&q.size2Start) &&
           s->SL4(&q.size2End) && s->SL4(&q.colourStart) && s->SL4(&q.colourEnd) &&
           s->SL4(&q.frameInterval) && s->SL4(&q.frame) && s->SL1(&q.finished) &&
           s->SL4(&trailWord) && s->SL4(&q.fade);
}

// What a loaded particle must hold for the tick: a known motion, a path
// with its steps inside it, a frame interval to divide by.
bool Particle_Sound(const BatchParticle& q) {
    return q.motion <= PARTICLE_FROZEN_B && q.stepsTotal >= 0 && q.stepsDone >= 0 &&
           q.stepsDone <= q.stepsTotal && q.frameInterval >= 1 && q.frame >= 0 &&
           q.frame <= FRAME_LIMIT && (q.finished == 0 || q.finished == PARTICLE_FINISHED) &&
           q.fade >= 0 && q.fade <= PARTICLE_FADE_FULL;
}
}  // namespace

i32 BatchFXImg::SL(SaveLoadManager* s) {
    auto fail = [s](i32 code, const char* text) {
        if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
        Report_System_Error(code, "%s", text);
    };
    if (!K2Object::DoSL(s)) return fail(21345441, "BatchFXImg::SL ERROR0");
    if (!K2ObjChild::DoSL(s)) return fail(21345442, "BatchFXImg::SL ERROR1");
    if (!DoSL(s)) return fail(21345443, "BatchFXImg::SL ERROR2");
    return 1;
}

i32 BatchFXImg::DoSL(SaveLoadManager* s) {
    if (!FXImg::DoSL(s)) return 0;
    const bool loading = s->IsLoading();
    if (loading) Free_Particles();
    if (!s->SL4(&count) || !s->SL4(&elapsed)) return 0;
    if (loading) {
        if (!info.list || count < 1 || count > BATCH_MAX_COUNT || elapsed < 0 ||
            static_cast<u64>(count) * BATCH_PARTICLE_SAVED_SIZE > s->BytesLeft())
            return 0;
        const u32 bytes = static_cast<u32>(count) * sizeof(BatchParticle);
        particles = static_cast<BatchParticle*>(New_Mem(bytes));
        if (!particles) return 0;
        std::memset(particles, 0, bytes);
    }
    for (i32 p = 0; p < count; ++p) {
        if (!SL_Particle(s, particles[p])) return 0;
        if (loading && !Particle_Sound(particles[p])) return 0;
    }
    const u32 trailBytes = static_cast<u32>(Trail_Points()) * 6;
    for (i32 p = 0; p < count; ++p) {
        BatchParticle& q = particles[p];
        u8 has = q.trail ? 1 : 0;
        if (!s->SL1(&has)) return 0;
        if (loading) {
            if (has > 1) return 0;
            if (!has) continue;
            // Only a row with a trail of a pair or more makes one.
            if (trailBytes < 12 || trailBytes > s->BytesLeft()) return 0;
            q.trail = static_cast<i16*>(New_Mem(trailBytes));
            if (!q.trail) return 0;
        } else if (!has) {
            continue;
        }
        if (!s->SLBytes(q.trail, trailBytes)) return 0;
    }
    u8 check = BATCH_CHECK_BYTE;
    if (!s->SL1(&check)) return 0;
    if (check != BATCH_CHECK_BYTE) {
        if (loading) return 0;
        Report_System_Error(9137210, "%s", "");
    }
    return 1;
}
