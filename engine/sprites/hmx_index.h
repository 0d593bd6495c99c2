// Checking a loaded sprite set's frames against its data block before any
// walk trusts them.
#pragma once

#include "engine/sprites/hmx.h"

// Fills the set's frame tables from its data block of dataSize bytes and
// checks every frame: headers and data inside the block, every word and run
// complete, aliases inside the set, and every frame that is drawn coding
// (height - empty rows) rows whose runs stay within the width. 1 when the set
// is sound; 0 otherwise, with LibError set.
i32 HMX_Index_Frames(HMXSprite* set, u32 dataSize);
