// Saving and loading an image effect. A load checks what the steps rely on:
// a running state the jobs know, a saved owner that exists, and a frame of
// the current cut that the motion has.
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "effects/fximg/fximg.h"
#include "effects/sfx/sfx_starters.h"
#include "engine/base/game_services.h"
#include "units/motion/motion.h"

namespace {
constexpr u8 CHECK_BYTE = 77;  // 'M'
}  // namespace

i32 FXImg::SL(SaveLoadManager* s) {
    auto fail = [s](i32 code) {
        if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
        Report_System_Error(code, "FXImg::SL ERROR0");
    };
    if (!K2Object::DoSL(s)) return fail(7523734);
    if (!K2ObjChild::DoSL(s)) return fail(7523735);
    if (!DoSL(s)) return fail(7723735);
    return 1;
}

i32 FXImg::DoSL(SaveLoadManager* s) {
    u8 check = CHECK_BYTE;
    if (!s->SL1(&check)) return 0;
    // Only a load can read another byte: a damaged save, refused.
    if (check != CHECK_BYTE) return 0;
    if (!s->SL4(&action) || !s->SL1(&minor) || !s->SL4(&effectMask) || !s->SL4(&stopValue) ||
        !s->SL4(&running) || !s->SL4(&stepInterval) || !s->SL1(&mirror) || !s->SL1(&drawMode) ||
        !s->SL1(&overlayPlay) || !s->SL1(&triggerFrame) || !s->SL4(&followUpId) ||
        !s->SL1(&stopRequest) || !s->SL1(&playMode) || !s->SL4(&driftFactor) ||
        !s->SL4(&driftStep) || !s->SL1(&hidden) || !s->SL4(&counter) || !s->SL1(&attached) ||
        !s->SL4(&teamColour) || !s->SL4(&parameter) || !SFXDef_DoSL(&info, s) || !s->SL1(&alpha))
        return 0;
    i32 hasOwner = owner ? 1 : 0;
    i32 ownerIndex = owner ? owner->InstanceIndex() : -1;
    if (!s->SL4(&hasOwner)) return 0;
    if (hasOwner && !s->SL4(&ownerIndex)) return 0;
    u8 hasMotion = motion ? 1 : 0;
    if (!s->SL1(&hasMotion)) return 0;
    if (!s->IsLoading()) return 1;

    if (running < FXIMG_FINISHED || running > FXIMG_RUNNING || hasOwner < 0 || hasOwner > 1 ||
        hasMotion > 1)
        return 0;
    // A fading loop whose count is spent would never end.
    if (running && playMode == FXIMG_PLAY_LOOP_FADE && counter < 1) return 0;
    owner = hasOwner ? Saved_Instance(ownerIndex) : nullptr;
    if (hasOwner && !owner) return 0;
    info.owner = owner;
    // The plain map marker is the one member without a definition.
    const bool plainMarker = GetMajorType() == MAJOR_MARKERFXIMG && id == 0;
    definition = plainMarker ? nullptr : Find_Definition(id);
    if (!definition && !plainMarker)
        Report_System_Error(63057, "Load_Definition Error in FXImg::DoSL(%d)\n", id);
    if (!hasMotion) return 1;
    // The plain marker draws nothing: one saved with a motion is damaged.
    if (!definition) return 0;
    Take_Motion();
    if (!motion) return 0;
    // The current shape is the saved cut's; the saved frame stays. A cut the
    // motion lacks was never set, so the effect kept no frames.
    shape = motion->GetShape(action, minor, 1);
    const i32 count = shape ? shape->GetFrameCount() : 0;
    return frameCount == count && frame >= 0 && frame <= count + FramesPastCount();
}
