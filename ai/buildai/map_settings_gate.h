// Whether the map's settings let a team make an id. The map settings keep
// their own table; until a battle's settings say otherwise everything is
// allowed.
#pragma once

#include "platform/types.h"

// 1 when the team of the index may make the id, 0 when the map forbids it.
i32 IsAllowedByMapSettings(i32 teamIndex, i32 id);
