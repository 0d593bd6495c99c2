// What a lit textured sprite shape takes of the frame's scene: the point
// lights registered for the frame, the two light flags passed to the
// renderer, and the projected shadows the shape receives. Filled by the
// scene-light code at start-up; while empty there are no lights or shadows
// and the flags are left as they are.
#pragma once

#include "platform/types.h"

class Shape;
class Texture;

struct ScenePointLight {
    i32 x, y, z;  // screen, view-relative; z the height
    float red, green, blue;
    float intensity;
    u8 falloff;        // intensity falls with distance and the light ends at its range
    Texture* texture;  // non-null: a light spot drawn with it
    i32 range;         // pixels; the radius of a light spot
};

struct TexSceneHooks {
    // The in-use point lights in entry order; how many were written (<= max).
    i32 (*Point_Lights)(ScenePointLight* out, i32 max) = nullptr;
    // The light index, then the ambient-from-colour-scale flag.
    void (*Set_Light_Flags)(u8 lightIndex, u8 ambient) = nullptr;
    // Draws the frame's projected shadows on the shape; how many were drawn.
    i32 (*Draw_Received_Shadows)(Shape* shape, u32 clipUL, u32 clipLR, i32 x, i32 y) = nullptr;
};
extern TexSceneHooks Tex_Scene_Hooks;

// At most this many point lights are registered at once.
constexpr i32 SCENE_POINT_LIGHTS_MAX = 12;
