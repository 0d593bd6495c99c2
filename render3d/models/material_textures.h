// Loading the textures of a material from the sprite set it names: one
// texture per frame of the set, named after the set and the frame number and
// shared with every other material that names the same set.
#pragma once

#include "platform/types.h"

struct Material;

// 1, also when the sprite set is missing (the material then has none); 0 when
// the material fails.
i32 Material_Load_Textures(Material* material);
