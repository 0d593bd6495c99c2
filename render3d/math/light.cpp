#include "render3d/math/light.h"

#include <cmath>

#include "engine/memory/game_alloc.h"

Light3DList LightList{};
Light3DList TexturedLightList{};
SunLight3D SunLight{};
u8 MainLightIndex = 0;
u8 SunMode = 0;
float AmbientLevel = 0.5f;

namespace {

// A zero (or non-finite) vector has no direction; it is refused rather than
// divided by zero. The length is taken in double so that very large or very
// small components neither overflow nor vanish when squared.
bool Normalise(float dx, float dy, float dz, Vec3* out) {
    const double x = dx;
    const double y = dy;
    const double z = dz;
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    *out = Vec3{static_cast<float>(x / length), static_cast<float>(y / length),
                static_cast<float>(z / length)};
    return true;
}

bool Remove_From(Light3DList* list, const Light3D* light) {
    for (i32 i = 0; i < list->count; ++i) {
        if (list->entry[i] != light) continue;
        for (i32 j = i + 1; j < list->count; ++j) list->entry[j - 1] = list->entry[j];
        --list->count;
        list->entry[list->count] = nullptr;
        return true;
    }
    return false;
}

bool Contains(const Light3DList* list, const Light3D* light) {
    for (i32 i = 0; i < list->count; ++i) {
        if (list->entry[i] == light) return true;
    }
    return false;
}

}  // namespace

Light3D* Light3D_Create(float x, float y, float dx, float dy, float dz, float intensity, float red,
                        float green, float blue, float radius, i32 kind, Texture* texture) {
    if (LightList.count >= LIGHT_LIST_SIZE) return nullptr;
    Vec3 direction;
    if (!Normalise(dx, dy, dz, &direction)) return nullptr;
    auto* light = static_cast<Light3D*>(Game_New(sizeof(Light3D)));
    if (light == nullptr) return nullptr;
    light->intensity = intensity;
    light->red = red;
    light->green = green;
    light->blue = blue;
    light->direction = direction;
    light->enabled = 1;
    light->kind = kind & 0xff;
    light->x = x;
    light->y = y;
    light->radius = radius;
    light->texture = texture;
    // The textured list is a subset of the light list, so it cannot be full
    // while the light list has room.
    if (texture != nullptr) TexturedLightList.entry[TexturedLightList.count++] = light;
    LightList.entry[LightList.count++] = light;
    return light;
}

i32 Light3D_Delete(Light3D* light) {
    if (light == nullptr || !Contains(&LightList, light)) return 0;
    Remove_From(&LightList, light);
    Remove_From(&TexturedLightList, light);
    Game_Delete(light);
    return 1;
}

void Light3D_SetColour(Light3D* light, float red, float green, float blue) {
    light->red = red;
    light->green = green;
    light->blue = blue;
}

void Light3D_SetIntensity(Light3D* light, float intensity) {
    light->intensity = intensity;
}

i32 SetSunLight(float dx, float dy, float dz, float intensity, float red, float green, float blue) {
    Vec3 direction;
    if (!Normalise(dx, dy, dz, &direction)) return 0;
    SunLight = SunLight3D{intensity, red, green, blue, direction};
    return 1;
}
