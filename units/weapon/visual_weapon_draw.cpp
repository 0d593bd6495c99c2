// Drawing a weapon on the map: tinted, with a grey outline when the player
// points at it, and its glow when it carries charges.
#include "core/shape/shape.h"
#include "render3d/math/render_state.h"
#include "units/weapon/visual_weapon.h"
#include "units/weapon/weapon_glow.h"

namespace {
constexpr float UPRIGHT = 1.5707964f;
constexpr u32 WHITE = 0xffffff;
constexpr float OUTLINE_GREY = 150.0f;
constexpr i32 OUTLINE_DEPTH = 20;
constexpr i32 GLOW_DEPTH = 100;
constexpr i32 OUTLINE_DX[] = {0, 0, -1, 1};
constexpr i32 OUTLINE_DY[] = {-1, 1, 0, 0};
}  // namespace

i32 VisualWeapon::Draw(u32 clipUL, u32 clipLR, u32 view) {
    if (!inMap || !shape) return 0;
    shape->SetDrawZ(z);
    shape->SetOrientation(heading, 0.0f, UPRIGHT);
    shape->SetTint(WHITE);
    const i32 sx = x + Packed_X(view);
    const i32 sy = y + Packed_Y(view);
    if (Highlighted_Instance == instanceIndex) {
        ShadingSwitch = 0;
        shape->SetColor(OUTLINE_GREY, OUTLINE_GREY, OUTLINE_GREY);
        shape->SetDrawZ(z - OUTLINE_DEPTH);
        for (i32 k = 0; k < 4; ++k)
            shape->DrawClipped(clipUL, clipLR, sx + OUTLINE_DX[k], sy + OUTLINE_DY[k]);
        ShadingSwitch = 1;
    }
    shape->SetColor(255.0f, 128.0f, 128.0f);
    shape->SetDrawZ(z);
    shape->DrawClipped(clipUL, clipLR, sx, sy);
    if (chargeFlags) DrawWeaponEffect(id, shape, 0, Pack_XY(sx, sy), GLOW_DEPTH);
    return 1;
}
