/*
 * Keeps the per-frame tables of point lights and projected shadows, and passes the light flags and
 * draw page on to the renderer. Entries are claimed by the lowest free slot and marked inUse, and
 * the counters must change together with those marks. Freed entries can keep old values, so
 * readers have to test inUse first.
 */
#include "effects/shapes/scene_tables.h"

#include "core/shape/shape.h"
#include "effects/shapes/load_shape.h"
#include "engine/display/display_state.h"
#include "render3d/math/light.h"
#include "render3d/math/render_state.h"

PointLight PointLights[POINT_LIGHT_ENTRIES];
// One more than the number of lights: 12 lights make it 13, which is POINT_LIGHT_FULL. Entry 0
// stays unused so that 0 can mean failure.
i32 PointLightCount = 1;
ProjectedShadow ProjectedShadows[SHADOW_ENTRIES];
i32 ProjectedShadowCount = 0;

namespace {
constexpr i32 RENDER_STATE_PAGE = 14;
}  // namespace

void Clear_Scene_Tables() {
    for (PointLight& l : PointLights) {
        l.inUse = 0;
        l.rendererLight = nullptr;
        l.texture = nullptr;
    }
    PointLightCount = 1;
    for (ProjectedShadow& s : ProjectedShadows) {
        s.inUse = 0;
        s.boxUL = s.boxLR = 0;
        s.angle = 0.0f;
        s.nearOnly = 0;
        s.texture = nullptr;
    }
    ProjectedShadowCount = 0;
}

i32 AddPointLight(i32 x, i32 y, i32 z, float r, float g, float b, float intensity, u8 falloff,
                  i32 range, Texture* texture) {
    if (PointLightCount >= POINT_LIGHT_FULL) return 0;
    for (i32 n = POINT_LIGHT_FIRST; n <= POINT_LIGHT_LAST; ++n) {
        PointLight& l = PointLights[n];
        if (l.inUse) continue;
        // Replaces the whole entry, which also drops the renderer light of a previous user. The
        // values must follow the member order of PointLight.
        l = PointLight{x, y, z, r, g, b, intensity, falloff, 1, nullptr, texture, range};
        ++PointLightCount;
        return n;
    }
    return 0;
}

i32 RemovePointLight(i32 number) {
    if (number < POINT_LIGHT_FIRST || number > POINT_LIGHT_LAST) return 0;
    if (!PointLights[number].inUse) return 0;
    PointLights[number].inUse = 0;
    --PointLightCount;
    return 1;
}

i32 AddProjectedShadow(i32 casterX, i32 casterY, i32 casterZ, u32 boxUL, u32 boxLR, float angle,
                       i32 nearOnly, Shape* shadowShape) {
    if (ProjectedShadowCount >= SHADOW_MAX) return 0;
    for (i32 i = 0; i < SHADOW_MAX; ++i) {
        ProjectedShadow& s = ProjectedShadows[i];
        if (s.inUse) continue;
        s = ProjectedShadow{casterX, casterY, casterZ, 1, boxUL, boxLR, angle, nearOnly, nullptr};
        // Without a shadow shape the texture stays null.
        if (shadowShape) s.texture = static_cast<Texture*>(shadowShape->GetFrameTexture());
        ++ProjectedShadowCount;
        return i;
    }
    return 0;
}

i32 ClearProjectedShadows() {
    if (ProjectedShadowCount == 0) return 0;
    // Box and angle may stay, since AddProjectedShadow rewrites the full entry.
    for (ProjectedShadow& s : ProjectedShadows) {
        s.inUse = 0;
        s.texture = nullptr;
    }
    ProjectedShadowCount = 0;
    return 1;
}

void SetLightFlag1(u8 lightIndex) {
    MainLightIndex = lightIndex;
}

// With the flag set the sun is the only light of the ambient term, so
// carrying the colour scale in it makes the ambient 0.1 + colour x factor.
void SetLightFlag2(u8 fromColorScale) {
    SunMode = fromColorScale;
    // Clearing the flag leaves the sun as it is. Setting it copies the colour scale as of now, so
    // a later change of ColorScale needs another call.
    if (!fromColorScale) return;
    SunLight.red = ColorScale.red;
    SunLight.green = ColorScale.green;
    SunLight.blue = ColorScale.blue;
    SunLight.intensity = ColorScaleFactor;
}

void SetDrawPage(i32 page) {
    Shape_Draw_Page = u16(page);
    const i32 driver = Get_Driver_Type();
    // The driver gets the stored 16-bit value, so it agrees with Shape_Draw_Page.
    if (driver == DRIVER_GLIDE || driver == DRIVER_DIRECT3D)
        Driver_Table.Drv_Set_Render_State(RENDER_STATE_PAGE, u32(Shape_Draw_Page));
}
