// Colour triples of the 3D renderer.
#pragma once

#include "platform/types.h"

struct RgbFloat {
    float red;
    float green;
    float blue;
};

struct RgbInt {
    i32 red;
    i32 green;
    i32 blue;
};
