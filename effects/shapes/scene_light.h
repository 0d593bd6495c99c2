// The three white scene lights that every lit draw needs and that the
// scene fades act on, and what a lit sprite shape asks of them: the colour
// factors of the light its light index names.
#pragma once

#include "platform/types.h"

struct Light3D;

// Factors 0..1 of red, green and blue; all 1.0 leaves a shape its own colour.
struct SceneLightColour {
    float red, green, blue;
};

constexpr i32 SCENE_LIGHT_COUNT = 3;

// Null until CreateSceneLights and after DeleteSceneLights.
extern Light3D* Scene_Lights[SCENE_LIGHT_COUNT];

// Filled by CreateSceneLights; while empty every scene light is white.
extern SceneLightColour (*Scene_Light_Hook)(u8 lightIndex);

SceneLightColour Scene_Light_Colour(u8 lightIndex);

// Three renderer lights of intensity 1, white, shining along
// (0.5, 0.8, -1); the sun gets the same. They take the first three of the
// renderer's four lights, so a shape's point light is the fourth.
void CreateSceneLights();
void DeleteSceneLights();

// The game light table's point lights, handed to the shapes before the
// objects of a frame are drawn and taken back after; empty while no
// effects fill them.
struct FrameLightHooks {
    void (*add)() = nullptr;
    void (*remove)() = nullptr;
};
extern FrameLightHooks Frame_Light_Hooks;

void AddFrameLights();
void RemoveFrameLights();
