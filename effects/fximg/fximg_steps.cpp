// The steps of an image effect and the jobs that run them.
#include <cmath>
#include <cstring>

#include "core/sched/scheduler.h"
#include "effects/fximg/fximg.h"
#include "engine/base/game_services.h"

namespace {
constexpr i32 FREEZE_MASK_A = 0x20;
constexpr i32 FREEZE_MASK_B = 0x800;
constexpr i32 OVERLAY_END_MASK = 0x800;
constexpr i32 FOLLOW_UP_INTERVAL = 60;
constexpr i32 DRIFT_INTERVAL = 2;
constexpr u32 ORE_PLENTY = 500;
constexpr u32 ORE_SOME = 100;

FXImg* Effect_Of(Task* task) {
    return Task_Arg_As<FXImg, K2Object>(task);
}
}  // namespace

bool FXImg::Owner_Dead() const {
    return !owner || owner->GetLifeState() == LIFE_DEAD;
}

i32 FXImg::Process() {
    if (stopRequest) {
        running = FXIMG_FINISHED;
        return 1;
    }
    if (owner) {
        const bool dead = owner->GetLifeState() == LIFE_DEAD;
        if ((dead && GetMajorType() != MAJOR_SHADOWFXIMG) ||
            (playMode == FXIMG_PLAY_WHILE_EFFECT && owner->TestEffect(counter, 0) == 0)) {
            running = FXIMG_FINISHED;
            return 1;
        }
        if (!dead && owner->TestEffect(FREEZE_MASK_A, 0) && owner->TestEffect(FREEZE_MASK_B, 0))
            return 1;
    }
    switch (playMode) {
        case FXIMG_PLAY_LOOP_FADE: {
            if (StepFrame()) return 1;
            // A loop count below 1 would divide by zero and never end: it
            // counts as 1.
            const i32 loops = parameter > 0 ? parameter : 1;
            alpha = counter == 0 ? 0 : static_cast<u8>(alpha + -255 / loops);
            if (--counter == 0) running = FXIMG_FINISHED;
            return 1;
        }
        case FXIMG_PLAY_HOLD:
            if (StepFrame()) return 1;
            frame = static_cast<i16>(frameCount - 1);
            if (--counter == 0) running = FXIMG_FINISHED;
            return 1;
        case FXIMG_PLAY_WHILE_EFFECT:
            StepFrame();
            return 1;
        default:
            if (++frame < frameCount) return 1;
            running = FXIMG_FINISHED;
            if (followUpId != 0)
                Start_Successor(static_cast<u16>(followUpId), 1, FOLLOW_UP_INTERVAL, 53542050,
                                "new FXImg(%d) ERROR in FXImg::Process\n");
            return 1;
    }
}

void FXImg::Start_Successor(u16 successorId, u8 minorRow, i32 interval, i32 code,
                            const char* text) {
    // The game heap answers null when it is full.
    auto* next = new FXImg(successorId, 1);
    if (!next) Report_System_Error(code, text, successorId, ID());
    if (!next->Start(Pack_XY(x, y), z, 1, 0, minorRow, FXIMG_PLAY_ONCE, 1)) {
        delete next;
        return;
    }
    if (interval) next->SetStepInterval(interval);
}

void FXImg::Attached_Step() {
    if (Owner_Dead() || owner->TestEffect(effectMask, 0) == stopValue) {
        running = FXIMG_FINISHED;
    } else if (overlayPlay == 2) {
        if (++frame >= frameCount) frame = static_cast<i16>(frameCount - 1);
    } else {
        StepFrame();
    }
}

void FXImg::Overlay_Step() {
    if (Owner_Dead() || owner->TestEffect(OVERLAY_END_MASK, 0)) {
        running = FXIMG_FINISHED;
        return;
    }
    const i32 ownerId = owner->ID();
    if (ownerId >= 1556 && ownerId <= 1559)
        Ore_Shimmer();
    else
        StepFrame();
}

// The frame swings between a low and a high frame that follow the ore left;
// with low 0 it pauses one step hidden at the bottom, and no ore hides it.
void FXImg::Ore_Shimmer() {
    const u32 ore = static_cast<u32>(owner->GetResource2());
    const i32 low = ore > ORE_PLENTY ? 4 : (ore > ORE_SOME ? 1 : 0);
    const i32 high = ore > ORE_PLENTY ? 7 : (ore > ORE_SOME ? 4 : 2);
    i32 f = frame + frameStep;
    if (frameStep > 0) {
        if (f > high) {
            f = high;
            frameStep = -1;
        }
    } else if (f < low && drawMode == FXIMG_DRAW_HIDDEN) {
        f = low + 1;
        frameStep = 1;
        drawMode = 0;
    } else if (f < 0) {
        f = 0;
        drawMode = FXIMG_DRAW_HIDDEN;
    } else if (f < low) {
        f = low + 1;
        frameStep = 1;
        drawMode = 0;
    }
    frame = static_cast<i16>(f);
    if (ore == 0) drawMode = FXIMG_DRAW_HIDDEN;
}

void FXImg::Countdown_Step() {
    mirror = static_cast<u8>(mirror - static_cast<u8>(stepInterval & 0xFF));
    if (mirror == 0)
        running = FXIMG_FINISHED;
    else
        StepFrame();
}

void FXImg::Drift_Step() {
    if (++frame >= frameCount) {
        running = FXIMG_FINISHED;
        return;
    }
    float factor;
    static_assert(sizeof factor == sizeof driftFactor);
    std::memcpy(&factor, &driftFactor, sizeof factor);
    const float dx = std::nearbyint(static_cast<float>(driftStep) * factor * 0.5f);
    const i32 shift = dx > -32768.0f && dx < 32768.0f ? static_cast<i32>(dx) : 0;
    // Coordinates are 16 bits: a damaged save's step wraps them.
    const u32 nx = static_cast<u32>(x) + static_cast<u32>(shift);
    const u32 ny = static_cast<u32>(y) - static_cast<u32>(driftStep);
    SetPosition((nx & 0xFFFF) | (ny & 0xFFFF) << 16, z);
}

i32 FXImg::StandardLoop() {
    if (Owner_Dead()) {
        running = FXIMG_FINISHED;
        return 1;
    }
    if (owner->TestEffect(effectMask, 0) != stopValue) {
        if (!StepFrame() && minor == 1) SetMotionCut(1, 2);
        return 1;
    }
    running = FXIMG_FINISHED;
    if (id != 0)
        Start_Successor(id, 3, 0, 7863244, "new FXImg(%d) ERROR in FXImg::StandardLoop(%d)\n");
    return 1;
}

// Off the map, then the two references in the job's order; the effect may
// be gone after its own.
i32 FXImg::Finish(i32 ownerCode, i32 selfCode, bool selfFirst) {
    Destroy();
    K2Object* o = owner;
    owner = nullptr;
    info.owner = nullptr;
    if (!selfFirst && o) o->Release(0, static_cast<u32>(ownerCode));
    Release(0, static_cast<u32>(selfCode));
    if (selfFirst && o) o->Release(0, static_cast<u32>(ownerCode));
    return 0;
}

// The frame every job shares: the next run one interval on, the step, and
// at running 0 the end.
i32 FXImg::Run_Job(Task* task, void (*step)(FXImg&), JobEnd end, i32 interval) {
    FXImg* e = Effect_Of(task);
    if (!e) return 0;
    task->due += static_cast<u32>(interval ? interval : e->stepInterval);
    step(*e);
    return e->running ? 1 : e->Finish(end.ownerCode, end.selfCode, end.selfFirst);
}

// After its step the effect runs its owner's step at the trigger frame.
i32 FXImg::Job(Task* task) {
    return Run_Job(task,
                   [](FXImg& e) {
                       e.Process();
                       K2Object* o = e.owner;
                       if (e.triggerFrame != 0 && e.frame == e.triggerFrame && o &&
                           o->GetLifeState() != LIFE_DEAD)
                           o->Process();
                   },
                   {99991100, 99991101, false});
}

// The same steps for an effect that only this machine shows: its task is
// no part of what the machines share.
i32 FXImg::Local_Job(Task* task) {
    return Job(task);
}

i32 FXImg::Attached_Job(Task* task) {
    return Run_Job(task, [](FXImg& e) { e.Attached_Step(); }, {99991107, 99991106, true});
}

i32 FXImg::Overlay_Job(Task* task) {
    return Run_Job(task, [](FXImg& e) { e.Overlay_Step(); }, {99991109, 99991108, true});
}

i32 FXImg::Countdown_Job(Task* task) {
    return Run_Job(task, [](FXImg& e) { e.Countdown_Step(); }, {99991102, 99991103, false});
}

i32 FXImg::Loop_Job(Task* task) {
    return Run_Job(task, [](FXImg& e) { e.StandardLoop(); }, {99991105, 99991104, true});
}

i32 FXImg::Drift_Job(Task* task) {
    return Run_Job(
        task, [](FXImg& e) { e.Drift_Step(); }, {99991110, 99991111, false}, DRIFT_INTERVAL);
}

i32 FXImg::SFX_Job(Task* task) {
    return Run_Job(task, [](FXImg& e) { e.StepFromSFX(); }, {99991112, 99991113, false});
}
