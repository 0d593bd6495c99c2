// The renderer's lights: up to four scene lights in creation order, the
// subset of them that draw a textured spot, and the sun.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"

class Texture;

struct Light3D {
    float intensity;
    float red;  // 1.0 is full strength
    float green;
    float blue;
    Vec3 direction;  // unit length; lights surfaces whose normal points along it
    i32 enabled;     // 1 from creation on
    i32 kind;        // low 8 bits of the creator's value, kept for the creator
    float x;         // screen centre of the light's spot (textured lights only)
    float y;
    float radius;      // spot radius in pixels
    Texture* texture;  // the spot's picture, or null
};

constexpr i32 LIGHT_LIST_SIZE = 4;

struct Light3DList {
    Light3D* entry[LIGHT_LIST_SIZE];
    i32 count;
};

// The sun: a directional light outside the light list.
struct SunLight3D {
    float intensity;
    float red;
    float green;
    float blue;
    Vec3 direction;
};

// Every light, in creation order.
extern Light3DList LightList;
// The lights of LightList that have a texture, in creation order.
extern Light3DList TexturedLightList;
// Zero at start-up.
extern SunLight3D SunLight;
// The LightList entry that is the main directional light. The lighting
// formulas leave the main light out while it names no light.
extern u8 MainLightIndex;
// Non-zero: the sun replaces every other light in the lighting formulas.
extern u8 SunMode;
// The base term of the per-vertex lighting formulas; 0.5 at start-up.
extern float AmbientLevel;

// The first light added on top of the main light sits at this LightList
// position; lights from here on light every surface alongside the main light.
constexpr i32 FIRST_EXTRA_LIGHT = 3;

// A new light with its direction normalised, appended to LightList (and to
// TexturedLightList when it has a texture). Null, with nothing changed, when
// four lights exist, when the direction is zero or when memory fails.
Light3D* Light3D_Create(float x, float y, float dx, float dy, float dz, float intensity, float red,
                        float green, float blue, float radius, i32 kind, Texture* texture);

// Frees a light of LightList and closes its gaps in both lists: 1; 0 with
// nothing freed when the light is not in LightList.
i32 Light3D_Delete(Light3D* light);

void Light3D_SetColour(Light3D* light, float red, float green, float blue);
void Light3D_SetIntensity(Light3D* light, float intensity);

// Sets the sun with its direction normalised: 1; 0 with the sun unchanged
// when the direction is zero.
i32 SetSunLight(float dx, float dy, float dz, float intensity, float red, float green, float blue);
