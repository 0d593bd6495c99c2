// Whether a definition or an object fits at a position, and where the
// nearest position is that fits. Rectangles are packed corners (x low, y
// high), edges included; a footprint box is relative to its position.
#pragma once

#include "platform/types.h"

class K2Object;

// A placement position; the tests that succeed through the path grid write
// the ground height into z.
struct MapPos {
    u32 xy;
    i16 z;
};

// A definition's footprint box (its own, or its first shape's box when all
// four sides are 0), and the shape's width and height. Always 1: a missing
// definition, motion or shape is fatal.
i32 GetEffectiveArea(i32 id, i32 caller, u32* topLeft, u32* bottomRight, i32* width = nullptr,
                     i32* height = nullptr);

// Buildings and the like stand in the path grid and are tested there.
bool Is_Building_Style(i32 id);
bool Is_Placed_In_PathMap(K2Object* object);
// Only a few kinds of object may be ignored by a test; any other is none.
K2Object* Placement_Exception(K2Object* object);

// The ring search around p for a footprint box, inside the bounds.
i32 Map_SearchRing(u32 p, i16 z, i32 zLevel, u32 boxTopLeft, u32 boxBottomRight, MapPos* out,
                   u32 minCorner, u32 maxCorner, i32 usePathMap, i32 strict,
                   K2Object* self = nullptr);
i32 Map_FindPlaceNear(u32 p, i16 z, i32 id, MapPos* out, i32 strict);
i32 Map_FindPlaceNearObject(u32 p, i16 z, K2Object* object, MapPos* out);
i32 Map_SearchFreePlace(u32 p, i16 z, i32 zLevel, u32 topLeft, u32 bottomRight, MapPos* out,
                        i32 usePathMap);
// A free 32 x 32 spot in growing rings of object cells around p; never the
// start cell itself.
i32 Map_FindFreeSpot(u32 p, i16 z, MapPos* out);

// Points the world's footprint hook here.
void Install_Placement_Hooks();
