/*
 * Draws a textured quad between two fixed points on a weapon's model. DrawWeaponEffect looks up
 * the points and width by weapon id, has the shape project both points, and takes the pulsing
 * half-width from GameTick. The quad then goes to the driver through Driver_Table, whose entries
 * are tested for null before use. The blend state is changed only around the draw and set to
 * GLOW_BLEND_NONE afterwards.
 */
#include "units/weapon/weapon_glow.h"

#include <cmath>

#include "core/object/k2object.h"
#include "core/shape/shape.h"
#include "core/shell/shell_globals.h"
#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "render3d/math/mesh.h"
#include "units/weapon/glow_image.h"

namespace {

struct GlowPoints {
    i32 weaponId;
    i16 x1, y1, z1;
    i16 x2, y2, z2;
    i32 size;
};

constexpr GlowPoints SPECIAL_WEAPON_GLOW[] = {
    {2009, 0, 7, -10, 0, 7, 10, 15},       {2012, -2, 4, 0, 10, -7, 20, 20},
    {2030, -25, 0, -14, -25, 20, -13, 15}, {2055, -1, 2, -5, 18, 25, 61, 15},
    {2067, 0, -7, 0, 9, -1, 39, 15},       {2073, 0, -4, 7, 0, -18, 53, 15},
};
constexpr i32 OTHER_WEAPON_SIZE = 15;

constexpr i32 GLOW_BLEND_STATE = 31;
constexpr u32 GLOW_BLEND_ADD = 2;
constexpr u32 GLOW_BLEND_NONE = 0;
constexpr float GLOW_BRIGHTNESS = 255.0f;
constexpr float GLOW_TEX_LOW = 0.1f;
constexpr float GLOW_TEX_HIGH = 0.9f;

void Glow_State(i32 state, u32 value) {
    if (Driver_Table.Drv_Set_Render_State) Driver_Table.Drv_Set_Render_State(state, value);
}

MeshVertex Corner(float x, float y, float depth, float u, float v) {
    MeshVertex m{};
    m.screenX = x;
    m.screenY = y;
    m.viewZ = depth;
    m.u = u;
    m.v = v;
    return m;
}

}  // namespace

i32 GetSpecialWeaponGlowPoints(i32 weaponId, u32* firstXY, i32* firstZ, u32* secondXY, i32* secondZ,
                               i32* width, float scale) {
    // The ids in the table are distinct, so the first match settles the answer. Entry 2012 at
    // scale 1.0 gives a width of 20 * 2 = 40.
    for (const GlowPoints& g : SPECIAL_WEAPON_GLOW) {
        if (g.weaponId != weaponId) continue;
        *firstXY = Shape::Pack_Point(g.x1, g.y1);
        *firstZ = g.z1;
        *secondXY = Shape::Pack_Point(g.x2, g.y2);
        *secondZ = g.z2;
        *width = static_cast<i32>(static_cast<float>(g.size * 2) * scale);
        return 1;
    }
    *firstXY = *secondXY = 0;
    *firstZ = *secondZ = 0;
    *width = static_cast<i32>(static_cast<float>(OTHER_WEAPON_SIZE * 2) * scale);
    // The outputs are filled in here too, but DrawWeaponEffect takes the 0 as a sign to draw
    // nothing.
    return 0;
}

// For width 40 the period is 20 phases of three ticks, so a cycle lasts 60 ticks. Tick 0 gives -5,
// tick 15 gives 0 and tick 30 gives the peak of 5.
float Weapon_Glow_Half_Width(i32 width, u32 tick) {
    const i32 period = width / 2;
    // A band narrower than 2 pixels has no period to pulse over.
    if (period < 1) return 0.0f;
    const i32 phase = static_cast<i32>((tick / 3) % static_cast<u32>(period));
    const float s = static_cast<float>(phase) / static_cast<float>(period);
    const float rise = s < 0.5f ? 2.0f * s : 2.0f - 2.0f * s;
    const float w = static_cast<float>(width);
    // A negative result swaps the quad's two long sides, so the visible band closes to nothing and
    // opens again between the extremes.
    return -w / 8.0f + rise * w / 4.0f;
}

void DrawWeaponEffect(i32 weaponId, Shape* shape, i32 point, u32 screenXY, i32 z) {
    if (!shape || Get_Driver_Type() == DRIVER_SOFTWARE) return;
    u32 a = 0, b = 0;
    i32 az = 0, bz = 0, width = 0;
    if (!GetSpecialWeaponGlowPoints(weaponId, &a, &az, &b, &bz, &width, shape->GetScale())) return;
    i32 ax, ay, ad, bx, by, bd;
    // The projected values have no initial value, so they may be read only after both calls
    // succeed.
    if (!shape->ProjectPointOffset(point, a, az, &ax, &ay, &ad) ||
        !shape->ProjectPointOffset(point, b, bz, &bx, &by, &bd))
        return;
    const float dx = static_cast<float>(bx - ax);
    const float dy = static_cast<float>(by - ay);
    const float length = std::sqrt(dx * dx + dy * dy);
    // Both points on one pixel give the band no direction.
    if (length == 0.0f) return;
    const float h = Weapon_Glow_Half_Width(width, GameTick);
    // The unit normal of the band's axis times the half-width. With dx 30, dy 40 and h 5 the
    // length is 50 and the offset is (-4, 3).
    const float nx = -dy / length * h;
    const float ny = dx / length * h;
    // The projected points are offsets from the packed screen point, just as their depths are
    // offsets from z.
    const float x0 = static_cast<float>(Packed_X(screenXY) + ax);
    const float y0 = static_cast<float>(Packed_Y(screenXY) + ay);
    const float x1 = static_cast<float>(Packed_X(screenXY) + bx);
    const float y1 = static_cast<float>(Packed_Y(screenXY) + by);
    const float d0 = static_cast<float>(ad + z);
    const float d1 = static_cast<float>(bd + z);
    // The corners run round the outline, with u along the blade and v across it. The triangle
    // fallback below depends on this order.
    MeshVertex c[4] = {Corner(x0 + nx, y0 + ny, d0, GLOW_TEX_LOW, GLOW_TEX_LOW),
                       Corner(x1 + nx, y1 + ny, d1, GLOW_TEX_HIGH, GLOW_TEX_LOW),
                       Corner(x1 - nx, y1 - ny, d1, GLOW_TEX_HIGH, GLOW_TEX_HIGH),
                       Corner(x0 - nx, y0 - ny, d0, GLOW_TEX_LOW, GLOW_TEX_HIGH)};
    if (Driver_Table.Drv_Set_Color)
        Driver_Table.Drv_Set_Color(GLOW_BRIGHTNESS, GLOW_BRIGHTNESS, GLOW_BRIGHTNESS, 0);
    Glow_State(GLOW_BLEND_STATE, GLOW_BLEND_ADD);
    Texture_Bind(Glow_Image);
    if (Driver_Table.Drv_Draw_Quad) {
        Driver_Table.Drv_Draw_Quad(&c[0], &c[1], &c[2], &c[3]);
    } else if (Driver_Table.Drv_Draw_Triangle) {
        // The two triangles share the diagonal from corner 0 to corner 2 and together cover the
        // same quad.
        Driver_Table.Drv_Draw_Triangle(&c[0], &c[1], &c[2]);
        Driver_Table.Drv_Draw_Triangle(&c[0], &c[2], &c[3]);
    }
    Glow_State(GLOW_BLEND_STATE, GLOW_BLEND_NONE);
}
