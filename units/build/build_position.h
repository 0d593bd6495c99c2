// Where a worker stands to build a structure of a kind at a build position.
#pragma once

#include "platform/types.h"

class K2Object;

// out receives x, y, z: the footprint corner that faces the worker (the
// build position itself when the worker is level with it on an axis),
// inside the map, moved to a free spot near it when a worker is given.
void GetBuildPosition(i16* out, i32 id, i32 px, i32 py, i32 pz, i32 wx, i32 wy, K2Object* worker);
