// A unit's animation stepping and timing: the hold that stops it, the frame
// step through the current shape, the walk over the minors of the playing
// action in its direction, and the ticks left to the action's end and to
// the next key (fire) frame that the weapon steps wait for.
#include "core/object/cmd.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "units/motion/motion.h"
#include "units/unit/unit.h"

namespace {

constexpr u32 GETTING_OFF_TASK = 512;

}  // namespace

// Returns 1 while the current action goes on. A 0 means the action ran out, even though the next
// cut may already be set, or that there was no motion table or shape to play.
i32 Unit::StepAnimation() {
    if (animationHold > 0) {
        // Each held call takes 2 off, so a hold of 5 goes to 3, 1 and 0 and stops three calls.
        animationHold = animationHold > 2 ? animationHold - 2 : 0;
        return 1;
    }
    if (animationHold < 0) {
        animationHold = 0;
        return 1;
    }
    if (!motionTable) return 0;
    if (K2ObjChild::StepFrame()) return 1;

    i32 r = 1;
    i32 minor = motionState.currentMinor;
    if (frameStep > 0) {
        if (minor < GetMotionMinorCount(motionState.queue[0].action)) {
            ++minor;
        } else {
            minor = 1;
            r = 0;
            PopMotion();
        }
    } else if (minor > 1) {
        --minor;
    } else {
        // When playing backwards the pop comes first: the count must be that of the action now
        // heading the queue, whose last minor is shown next.
        r = 0;
        PopMotion();
        minor = GetMotionMinorCount(motionState.queue[0].action);
    }
    const i32 action = motionState.queue[0].action;
    Shape* next = GetMotionCut(action, minor);
    if (!next) return 0;
    motionState.currentMinor = static_cast<u8>(minor);
    motionState.queue[0].minor = static_cast<u8>(minor);
    if (r) Play_Footstep(action, minor);
    if (!K2ObjChild::SetMotion(next)) return 0;
    if (frameStep < 0) PlayBackward();
    return r;
}

// Asks, without changing anything, whether a frame or a minor of the same action is left; the hold
// is not looked at. At frame 7 of 8 with step 2, frame 9 is out of range, so the next minor's cut
// decides.
i32 Unit::CanStepAnimation() {
    if (!motionTable) return 0;
    const i32 next = frame + frameStep;
    if (frameStep > 0 ? next < frameCount : next >= 0) return 1;
    const i32 action = motionState.queue[0].action;
    const i32 minor = motionState.currentMinor;
    if (frameStep > 0)
        return minor < GetMotionMinorCount(action) && GetMotionCut(action, minor + 1);
    return minor > 1 && GetMotionCut(action, minor - 1);
}

i32 Unit::GetAnimationTicksLeft() {
    if (!motionTable) return 0;
    if (frameStep > 0) {
        if (frameCount == 0) return 0;
        // Counts to the end of the current shape, later minors not included: at frame 3 of 10 with
        // step 2, 6 frames are left, which is 3 ticks.
        const i32 left = frameCount - frame - 1;
        if (left < 0)
            Report_System_Error(2053598, "GetAnimationTicksLeft: frame %d of %d\n", frame,
                                frameCount);
        return left / frameStep;
    }
    if (frame < 0) Report_System_Error(2053599, "GetAnimationTicksLeft: frame %d\n", frame);
    if (frameStep == 0) Report_System_Error(2053600, "GetAnimationTicksLeft: no step\n");
    // The quotient is zero or negative here, hence the sign: frame 6 with step -2 gives 3.
    return -(frame / frameStep);
}

i32 Unit::GetTicksToKeyFrame() {
    if (!motionTable || !shape)
        Report_System_Error(2053601, "GetTicksToKeyFrame: no motion, ID = %d\n", ID());
    if (frameStep < 0) {
        Cmd order{};
        GetOrder(&order);
        Report_System_Error(2053602, "ID = %d, getoff = %d, cmd = %d", ID(),
                            TestEffectLock(0, GETTING_OFF_TASK) ? 1 : 0, order.code);
    }
    const i32 key = shape->NextNodeFrame(frame);
    // -2 is handed on to the caller as it is, while -1 becomes 0. Key 9 at frame 4 gives 5.
    if (key == -2) return -2;
    if (key == -1) return 0;
    const i32 ticks = key - frame;
    if (ticks <= 0)
        Report_System_Error(2053603, "GetTicksToKeyFrame: key frame %d at frame %d\n", key, frame);
    return ticks;
}
