/*
 * Draws a shadow in one of two ways: an outline shadow has its owner draw itself again at the
 * shadow's position, while any other prepares its own shape with the current frame, scale and
 * depth and draws it shifted by the view.
 */
#include "core/shape/shape.h"
#include "render3d/math/render_state.h"
#include "units/shadow/unit_shadow.h"

namespace {
constexpr i32 EFFECT1_UNDER_CONSTRUCTION = 0x1000;
constexpr i32 SHADOW_DEPTH = 100;
constexpr i32 STRUCTURE_SHADOW_VALUE = 125;
}  // namespace

// Nothing is cast while the owner is being built or is cloaked.
i32 UnitShadow::Draw(u32 clipUL, u32 clipLR, u32 view) {
    if (owner && (owner->TestEffect(EFFECT1_UNDER_CONSTRUCTION, 0) || owner->IsCloaked())) return 0;
    if (ShadowNeedsOffset() == 1) {
        const i16 at[3] = {x, y, z};
        owner->DrawAt(clipUL, clipLR, view, at);
        return 1;
    }
    if (!shape) return 0;
    shape->SetFrame(frame);
    shape->SetScaleXY(scaleX, scaleY);
    shape->SetDrawZ(z - SHADOW_DEPTH);
    const i32 sx = x + Packed_X(view);
    const i32 sy = y + Packed_Y(view);
    // Shadow_Draw_Flag is global and must be up only around the shape's draw; a return added
    // before it is cleared would leave it set for later drawing.
    Shadow_Draw_Flag = 1;
    if (owner && owner->IsStructure())
        shape->DrawClippedAlpha(clipUL, clipLR, STRUCTURE_SHADOW_VALUE, sx, sy);
    else
        shape->DrawClippedMirrored(clipUL, clipLR, sx, sy);
    Shadow_Draw_Flag = 0;
    return 1;
}
