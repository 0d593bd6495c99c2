// What a lit sprite shape asks of the scene's lights: the colour factors of
// the light its light index names.
#pragma once

#include "platform/types.h"

// Factors 0..1 of red, green and blue; all 1.0 leaves a shape its own colour.
struct SceneLightColour {
    float red, green, blue;
};

// Filled by the scene lights when they exist; while empty every scene light
// is white.
extern SceneLightColour (*Scene_Light_Hook)(u8 lightIndex);

SceneLightColour Scene_Light_Colour(u8 lightIndex);
