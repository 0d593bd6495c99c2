// Converting the colour words of a loaded sprite set, in place, to the pixel
// format in which it will be drawn or uploaded.
#pragma once

#include "engine/sprites/hmx.h"

enum class HMXTarget {
    Screen,    // the screen's pixel format (RGB555 words stay as they are)
    Argb4444,  // alpha from the shade byte, the upper four bits of each component
    Argb1555,  // bit 15 set for a pixel whose shade is not 0
};

// 4-4-4 colour (red 8-11, green 4-7, blue 0-3) widened to 5-5-5 by doubling.
u16 HMX_Widen_444(u16 colour);
// One pixel of shade and 5-5-5 colour in the target format.
u16 HMX_Convert_Pixel(HMXTarget target, u8 shade, u16 colour);

// Walks every frame's data and converts each run pixel's colour word; widen
// first turns 4-4-4 words into 5-5-5. The frames must have been indexed.
void HMX_Convert_Colours(HMXSprite* set, HMXTarget target, bool widen);
