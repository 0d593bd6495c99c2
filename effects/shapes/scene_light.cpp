#include "effects/shapes/scene_light.h"

SceneLightColour (*Scene_Light_Hook)(u8 lightIndex) = nullptr;

SceneLightColour Scene_Light_Colour(u8 lightIndex) {
    if (Scene_Light_Hook) return Scene_Light_Hook(lightIndex);
    return {1.0f, 1.0f, 1.0f};
}
