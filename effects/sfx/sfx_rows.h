// The game's own effect rows: a few lists in one table, reached through the
// effect-code table (codes 13, 14, 17, 18, 21, 22, 29, 81 and 91, and the
// structure fires 35..37 and 68..70; every other entry is empty). Rows name only definitions the
// demo installation writes.
#pragma once

#include "platform/types.h"

struct SFXDef;

// The light definition of the arrival, construction and feedback rows: a
// glow whose motion has one shape at action 1, minor 1.
constexpr i32 SFX_GLOW_DEFINITION = 4901;

// Points the effect-code table at the lists.
void Install_SFX_Rows();
