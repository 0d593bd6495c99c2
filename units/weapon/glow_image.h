// The glow image: the texture the special weapons' blade bands are drawn
// with, cut from frame 0 of the sprite set "glow2" once while the game data
// loads, and kept until the data is freed.
#pragma once

#include "platform/types.h"

class Texture;

inline constexpr const char GLOW_IMAGE_SET[] = "glow2";

// The kept texture; null until it is loaded.
extern Texture* Glow_Image;

// Loads the texture unless it is loaded; 1 when it is available, 0 when the
// set is missing or cannot be made into a texture.
i32 Load_Glow_Image();
// Releases the kept texture; a later load reads the set again.
void Free_Glow_Image();
