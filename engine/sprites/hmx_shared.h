// Screen sets shared between the sprite shapes that name them. A battle's
// motions name the same few sets hundreds of times; each set is read,
// converted and kept once, while the same opening of the pack it comes from
// is read and the screen's pixel layout stays as it was, so a shared set holds
// exactly what a load of its own would give.
#pragma once

#include "engine/sprites/hmx.h"

// As HMX_Load_Screen; a set of the same pack entry that another holder still
// keeps is shared rather than read again. Sets from plain files, and sets
// loaded while an arena takes the allocations, are never shared.
i32 HMX_Load_Screen_Shared(HMXSprite* set, const char* name);
// As HMX_Free for a set of HMX_Load_Screen_Shared: the frames are freed when
// the last holder gives them up.
void HMX_Free_Shared(HMXSprite* set);
// How many holders share the frames of set (0 for a set held alone).
i32 HMX_Shared_Holders(const HMXSprite* set);
