// The batch's start, its tick and its job, and the starter of batch rows.
#include "effects/batch/batch_fximg.h"

#include <cstring>

#include "core/defs/definitions.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/sfx/sfx_starters.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"

namespace {
// Runs a batch from its start to its end. StartSFXBatchAnim creates the object and calls Start,
// which schedules Job, allocates and places the particles and, as its last step, takes a reference
// on the owner. Each run of Job calls Process, which steps the particles and answers whether to go
// on; on 0, Job gives the owner's reference back and destroys the batch. A failed Start leaves no
// task behind, so the starter can drop the batch itself. The batch owns the particle array and the
// trails in it.
constexpr u32 REF_BATCH_OWNER = 99994565;
constexpr u32 REF_BATCH_OWNER_END = 99994563;
constexpr u32 REF_BATCH_END = 99994564;
constexpr u32 REF_BATCH_UNSTARTED = 99994566;
constexpr i32 BATCH_TEXTURE_FIRST = 40001;
constexpr i32 BATCH_TEXTURE_LAST = 40999;

// One step's share of a particle's colour change in channel k; a moving
// particle has a path of at least one step.
i32 Colour_Step(const BatchParticle& q, i32 k) {
    // Whole division drops the remainder: a change of 100 over 30 steps is 3 a step. Process calls
    // this only after finding stepsDone below stepsTotal, which keeps the divisor above zero.
    return (Particle_Channel(q.colourEnd, k) - Particle_Channel(q.colourStart, k)) / q.stepsTotal;
}
}  // namespace

BatchFXImg::~BatchFXImg() {
    Free_Particles();
}

// The trails go before the array that points to them, and count must still be the allocated
// number. Clearing the pointer lets the destructor call this again after a failed start.
void BatchFXImg::Free_Particles() {
    if (!particles) return;
    for (i32 p = 0; p < count; ++p)
        if (particles[p].trail) Free_Mem(particles[p].trail);
    Free_Mem(particles);
    particles = nullptr;
}

i32 BatchFXImg::Trail_Points() const {
    return info.list ? 2 * static_cast<i32>(info.Row().SizeY_S) : 0;
}

i32 BatchFXImg::Start(const SFXStartInfo& record) {
    info = record;
    // A start that fails takes its task back: the caller frees the batch.
    Task* task = AddTask(Job, static_cast<K2Object*>(this), nullptr, 0);
    if (!task) return 0;
    const SFXDef& row = info.Row();
    // Only an owner of the instance table can be saved with the batch.
    owner = record.owner && record.owner->InstanceIndex() >= 0 ? record.owner : nullptr;
    // Kept equal to owner, so a rejected owner is not reached through the record either.
    info.owner = owner;
    x = static_cast<i16>(Packed_X(record.position));
    y = static_cast<i16>(Packed_Y(record.position));
    z = static_cast<i16>(record.z);
    running = FXIMG_RUNNING;
    stepInterval = 1;
    drawMode = 0;
    SetAction(1);
    counter = 0;
    count = row.batchCount;
    // One particle sits on each pair of blur points: 6 points give 3 particles. An odd number
    // keeps the row's count, and none gives 0, which is raised to 1 below.
    if (owner && row.hotspotFlag == BATCH_ON_BLUR_POINTS) {
        const i32 n = owner->ShapeQueryA();
        if (n <= 0)
            count = 0;
        else if (n % 2 == 0)
            count = n / 2;
    }
    // Process reads particles[0], so there is at least one. The upper bound matches blurPoints,
    // which holds two points for each of BATCH_MAX_COUNT particles.
    if (count < 1) count = 1;
    if (count > BATCH_MAX_COUNT) count = BATCH_MAX_COUNT;
    const u32 bytes = static_cast<u32>(count) * sizeof(BatchParticle);
    particles = static_cast<BatchParticle*>(New_Mem(bytes));
    if (!particles) Report_System_Error(345345, "%s", "");
    // The trail pointers must start as null, because Make_Trail frees whatever trail it finds.
    std::memset(particles, 0, bytes);
    if (!Init_Particles(0)) {
        RemoveTask(task);
        Free_Particles();
        count = 0;
        return 0;
    }
    if (shape) {
        SetupSFXScale();
        SetLightColor(static_cast<float>(row.Color_SR), static_cast<float>(row.Color_SG),
                      static_cast<float>(row.Color_SB));
    }
    if (row.lightBlendFlag == 1) SetDrawModeB(1);
    // The particles stay allocated on this failure; the destructor frees them.
    if (!Place(Pack_XY(x, y), z)) {
        RemoveTask(task);
        return 0;
    }
    // Taken only once nothing can fail any more, so a failed start has no reference to give back.
    if (owner) owner->AddRef(0, REF_BATCH_OWNER);
    return 1;
}

i32 BatchFXImg::Process() {
    if (stopRequest) {
        running = FXIMG_FINISHED;
        return 0;
    }
    if (!info.list || !particles) {
        running = FXIMG_FINISHED;
        return 0;
    }
    const SFXDef& row = info.Row();
    const bool dead = owner && owner->GetLifeState() == LIFE_DEAD;
    // For a state loop timeValue holds two effect masks rather than a duration, and the batch
    // lasts while the owner's TestEffect answers non-zero for them.
    const bool ended = info.loopType == SFX_LOOP_STATE && owner &&
                       owner->TestEffect(static_cast<i32>(SFX_State_Mask1(info.timeValue)),
                                         static_cast<i32>(SFX_State_Mask2(info.timeValue))) == 0;
    // Smoke outlives its owner.
    if ((dead || ended) && row.batchType != SFX_BATCH_TYPE_SMOKE) {
        running = FXIMG_FINISHED;
        return 0;
    }
    // A jet is the movement effect of its unit: once the unit stands, the
    // unit's next start of movement starts it again.
    if (owner && owner->IsUnit() && !owner->IsMoving() && row.batchType == SFX_BATCH_TYPE_JET) {
        owner->SetMovementFlag(0);
        running = FXIMG_FINISHED;
        return 0;
    }
    ++elapsed;
    // With a Time_Start of 10 the first ten ticks only wait and the eleventh steps. elapsed is
    // cleared at the end of a cycle, so a looping batch waits again.
    if (static_cast<i32>(row.Time_Start) >= elapsed) return 1;
    if (owner && row.hotspotFlag == BATCH_ON_BLUR_POINTS) Take_Blur_Points();
    i32 finished = 0;
    for (i32 p = 0; p < count; ++p) {
        BatchParticle& q = particles[p];
        // The delay is measured on the same counter as Time_Start, not after it: with a Time_Start
        // of 10, delays up to 10 add nothing.
        if (q.startDelay >= static_cast<u32>(elapsed)) continue;
        // Finished particles are counted afresh each tick. Those still waiting for their delay are
        // not counted and so keep the batch alive; a path of 0 steps finishes here without moving.
        if (q.stepsDone >= q.stepsTotal) {
            q.finished = PARTICLE_FINISHED;
            ++finished;
            continue;
        }
        StepParticle(p);
        ++q.stepsTaken;
        // With an interval of 3 the frame advances when stepsTaken is 3, 6, 9, and wraps to 0 at
        // frameCount. Finish_Particle sees to it that the interval is not 0.
        if (q.stepsTaken % static_cast<u32>(q.frameInterval) == 0 && ++q.frame >= frameCount)
            q.frame = 0;
        SetLightColor(lightColor[0] + static_cast<float>(Colour_Step(q, 0)),
                      lightColor[1] + static_cast<float>(Colour_Step(q, 1)),
                      lightColor[2] + static_cast<float>(Colour_Step(q, 2)));
    }
    // A row with an end position makes the batch itself follow its first particle.
    if (row.PosE_X != 0 || row.PosE_Y != 0 || row.PosE_Z != 0) {
        const i16* c = particles[0].current;
        SetPosition(Pack_XY(c[0], c[1]), c[2]);
    }
    if (finished < count) return 1;
    elapsed = 0;
    counter = 0;
    // Only state and die loops begin another cycle; other loop types end after one.
    if (info.loopType != SFX_LOOP_STATE && info.loopType != SFX_LOOP_DIE) {
        running = FXIMG_FINISHED;
        return 0;
    }
    if (shape) {
        SetupSFXScale();
        SetLightColor(static_cast<float>(row.Color_SR), static_cast<float>(row.Color_SG),
                      static_cast<float>(row.Color_SB));
    }
    return Init_Particles(1) ? 1 : 0;
}

i32 BatchFXImg::Job(Task* task) {
    auto* batch = Task_Arg_As<BatchFXImg, K2Object>(task);
    if (!batch) return 0;
    if (batch->Process()) {
        task->due += static_cast<u32>(batch->stepInterval);
        return 1;
    }
    // Both owner pointers are cleared before the reference goes, so the teardown of the batch
    // cannot reach an owner that may be gone.
    K2Object* held = batch->owner;
    batch->owner = nullptr;
    batch->info.owner = nullptr;
    if (held) held->Release(0, REF_BATCH_OWNER_END);
    batch->Destroy();
    batch->Release(0, REF_BATCH_END);
    return 0;
}

i32 StartSFXBatchAnim(SFXStartInfo record) {
    if (!record.list) return 0;
    const SFXDef& row = record.Row();
    // A row naming no definition starts nothing.
    if (row.ID < 1 || row.ID > 0xFFFF || !Find_Definition(row.ID)) return 0;
    auto* batch = new BatchFXImg(static_cast<u16>(row.ID), 1);
    if (!batch) Report_System_Error(200023, "new FXImg ERROR [%d]\n", row.ID);
    if (!batch->Start(record)) {
        batch->Destroy();
        batch->Release(0, REF_BATCH_UNSTARTED);
        return 0;
    }
    // Both ends of the range are included. Such a batch becomes the owner of a texture animation,
    // and the draw mode set here replaces the one from Start.
    if (row.ID >= BATCH_TEXTURE_FIRST && row.ID <= BATCH_TEXTURE_LAST) {
        batch->SetFlagC();
        batch->SetDrawModeB(row.lightBlendFlag == 1 ? 1 : 2);
        batch->SetRenderOption1(0);
        batch->SetDrawModeA(0);
        SFXStartInfo own = record;
        own.owner = batch;
        StartSFXTextureAnim(own, 1);
    }
    return 1;
}

void Install_Batch() {
    Register_Job(JOB_BATCH_FXIMG, BatchFXImg::Job);
    Register_SFX_Starter(SFX_BATCH_ANIM, StartSFXBatchAnim);
}
