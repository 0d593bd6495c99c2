// Saving and loading a trail. A load checks what the step and the drawing
// of a running trail rely on: its target, the row's capacity, fewer records
// in use than that, no more faded than in use; and of any trail a history
// no larger than a started trail's.
#include "core/save/save_load_manager.h"
#include "effects/blur/motion_blur.h"
#include "engine/base/game_services.h"

namespace {
constexpr u8 BLUR_CHECK_BYTE = 81;  // 'Q'
}  // namespace

i32 MotionBlur::SL(SaveLoadManager* s) {
    auto fail = [s](i32 code, const char* text) {
        if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
        Report_System_Error(code, "%s", text);
    };
    if (!K2Object::DoSL(s)) return fail(7523034, "MotionBlur::SL ERROR0");
    if (!K2ObjChild::DoSL(s)) return fail(7520735, "MotionBlur::SL ERROR1");
    if (!DoSL(s)) return fail(7023735, "MotionBlur::SL ERROR2");
    return 1;
}

i32 MotionBlur::DoSL(SaveLoadManager* s) {
    if (!FXImg::DoSL(s)) return 0;
    u8 check = BLUR_CHECK_BYTE;
    if (!s->SL1(&check)) return 0;
    if (check != BLUR_CHECK_BYTE) return 0;
    if (!s->SL4(&capacity) || !s->SL4(&inUse) || !s->SL4(&pointsPerRecord) || !s->SL4(&faded) ||
        !s->SL1(&reserved[0]) || !s->SL1(&reserved[1]) || !s->SL1(&reserved[2]) ||
        !s->SL4(&reservedScale) || !s->SL4(&spread) || !s->SL4(&offset[0]) || !s->SL4(&offset[1]) ||
        !s->SL4(&offset[2]))
        return 0;
    if (s->IsLoading()) {
        if (!info.list || capacity < 0 || pointsPerRecord < 0 ||
            static_cast<i64>(capacity) * pointsPerRecord > MOTION_BLUR_MAX_POINTS)
            return 0;
        // A trail whose job has ended, or one that never started, has let go
        // of its target and waits off the map to be freed; only a running
        // trail is stepped and drawn.
        if (running != FXIMG_FINISHED &&
            (!owner || capacity != Row_Capacity() || inUse < 0 || inUse >= capacity || faded < 0 ||
             faded > inUse || pointsPerRecord < 1))
            return 0;
        if (capacity * pointsPerRecord > 0 && !Make_History()) return 0;
    }
    return s->SLLook(history, static_cast<u32>(capacity * pointsPerRecord * 6));
}
