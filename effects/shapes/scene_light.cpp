/*
 * Owns the scene lights and answers which colour a light index stands for. CreateSceneLights makes
 * the lights and installs Scene_Light_Of as the hook behind Scene_Light_Colour; DeleteSceneLights
 * takes both away, after which the answer is white again.
 */
#include "effects/shapes/scene_light.h"

#include "render3d/math/light.h"

Light3D* Scene_Lights[SCENE_LIGHT_COUNT] = {};
SceneLightColour (*Scene_Light_Hook)(u8 lightIndex) = nullptr;
FrameLightHooks Frame_Light_Hooks;

namespace {

constexpr float SCENE_DX = 0.5f;
constexpr float SCENE_DY = 0.8f;
constexpr float SCENE_DZ = -1.0f;

SceneLightColour Scene_Light_Of(u8 lightIndex) {
    // An index outside the table, or a light not yet made, counts as white.
    if (lightIndex >= SCENE_LIGHT_COUNT || !Scene_Lights[lightIndex]) return {1.0f, 1.0f, 1.0f};
    const Light3D* l = Scene_Lights[lightIndex];
    return {l->red, l->green, l->blue};
}

}  // namespace

SceneLightColour Scene_Light_Colour(u8 lightIndex) {
    if (Scene_Light_Hook) return Scene_Light_Hook(lightIndex);
    return {1.0f, 1.0f, 1.0f};
}

void CreateSceneLights() {
    for (Light3D*& light : Scene_Lights) {
        // A light that exists is kept, so a repeated call makes no second set; the sun and the
        // hook are set again regardless.
        if (!light)
            light = Light3D_Create(0.0f, 0.0f, SCENE_DX, SCENE_DY, SCENE_DZ, 1.0f, 1.0f, 1.0f, 1.0f,
                                   0.0f, 0, nullptr);
    }
    SetSunLight(SCENE_DX, SCENE_DY, SCENE_DZ, 1.0f, 1.0f, 1.0f, 1.0f);
    Scene_Light_Hook = Scene_Light_Of;
}

void DeleteSceneLights() {
    for (Light3D*& light : Scene_Lights) {
        Light3D_Delete(light);
        light = nullptr;
    }
    // A hook that someone else installed since is left in place.
    if (Scene_Light_Hook == Scene_Light_Of) Scene_Light_Hook = nullptr;
}

void AddFrameLights() {
    if (Frame_Light_Hooks.add) Frame_Light_Hooks.add();
}

void RemoveFrameLights() {
    if (Frame_Light_Hooks.remove) Frame_Light_Hooks.remove();
}
