// How a unit's drawing sees the local player.
#pragma once

#include "platform/types.h"

// How the local player stands to a team: its own, an ally or another.
enum class DrawRelation { OWN, ALLY, OTHER };
DrawRelation Relation_To_Local(i32 team);
// 1 when the local player only watches the battle.
i32 Local_Is_Observer();
