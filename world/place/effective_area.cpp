// A definition's footprint box, from the definition or its first shape.
#include <cstdio>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "world/place/placement.h"
#include "world/world_hooks.h"

namespace {
// The one definition drawn with another's motion.
constexpr i32 SHARED_MOTION_ID = 1524;
constexpr i32 SHARED_MOTION_OF = 1530;
}  // namespace

// The box comes from the definition when it has one, but width and height are the shape's in
// either case, so the motion and shape must load even when the definition's box is used. topLeft
// and bottomRight are written without a null check, while width and height may be null. The caller
// number only appears in the motion error.
i32 GetEffectiveArea(i32 id, i32 caller, u32* topLeft, u32* bottomRight, i32* width, i32* height) {
    ObjectDef* def = Find_Definition(id);
    if (!def) Report_System_Error(8040, "Load_Definition Error in GetEffectiveArea(%d)\n", id);
    char file[64];
    // The buffer leaves 59 characters for the name; a longer one is cut.
    std::snprintf(file, sizeof file, "%s.MOT", def->GetName());
    const i32 motionId = id == SHARED_MOTION_ID ? SHARED_MOTION_OF : id;
    Motion* motion = Motion_Hooks.getMotion ? Motion_Hooks.getMotion(motionId, file) : nullptr;
    if (!motion)
        Report_System_Error(84401, "MotionLoad Error in GetEffectiveArea(%d), called(%d), %s\n", id,
                            caller, file);
    Shape* shape = Motion_Hooks.getShape ? Motion_Hooks.getShape(motion, 1, 1, 1) : nullptr;
    if (!shape)
        Report_System_Error(
            477626, "GetShape Failed, motion(%d), shape(%d) in GetEffectiveArea()\n", id, 1);
    const i32 left = def->GetFootprintLeft();
    const i32 top = def->GetFootprintTop();
    const i32 right = def->GetFootprintRight();
    const i32 bottom = def->GetFootprintBottom();
    // Only four zeros mean that the definition has no box; (0, 0, 32, 0) is taken as given.
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        *topLeft = Pack_XY(shape->boxLeft, shape->boxTop);
        *bottomRight = Pack_XY(shape->boxRight, shape->boxBottom);
    } else {
        *topLeft = Pack_XY(left, top);
        *bottomRight = Pack_XY(right, bottom);
    }
    if (width) *width = shape->GetWidth();
    if (height) *height = shape->GetHeight();
    return 1;
}

// The hook carries no sizes, so the wrapper leaves width and height at their defaults.
void Install_Placement_Hooks() {
    World_Hooks.GetEffectiveArea = [](i32 id, i32 caller, u32* ul, u32* lr) {
        return GetEffectiveArea(id, caller, ul, lr);
    };
}
