// The destination search: where a unit can stand near a wanted point. Each
// search floods outward over 16-pixel path cells, breadth first, inside a
// square box, until the unit's footprint fits in the path grid (and, for the
// attack searches, the target is within weapon range). All searches share
// one position stack and one visited grid, so they are not reentrant.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 MAX_PICKDEST_DATA = 10000;
constexpr i32 MAX_FLAG_NODE_WIDTH = 100;
constexpr i32 PICKDEST_MAX_WAYPOINTS = 100;
constexpr i32 PICKDEST_MAX_RANGE = 700;

// A found spot: its position and the ground height there.
struct PickDestPoint {
    i16 x;
    i16 y;
    i16 z;
};

// The cells a search has entered: a square of cells around its centre. A
// point off the square counts as visited, so it is never entered.
struct PickDestFlags {
    u8 visited[MAX_FLAG_NODE_WIDTH * MAX_FLAG_NODE_WIDTH];
    i16 originX;
    i16 originY;
    i32 width;
    i32 height;
    i32 cellWidth;
    i32 cellHeight;

    // Clears the square around centre reaching range pixels (plus half a
    // cell) each way; fatal when it would be more than 99 cells wide.
    void Init(u32 centre, i32 range);
    void Mark(u32 point);
    i32 IsVisited(u32 point);
};

// The search's shared buffers: packed points in breadth-first order, entry 0
// the start.
extern u32 PickDest_Stack[MAX_PICKDEST_DATA];
extern i32 PickDest_StackSize;
extern PickDestFlags PickDest_Flags;

// Step tables, packed pixel offsets: the four neighbour steps (north, east,
// south, west), the nudges of the free-spot search, the nudges of the attack
// searches (each with height 0) and the eight unit directions (east first,
// clockwise on the screen).
extern const u32 PickDest_Steps[4];
extern const u32 PickDest_FreeNudges[5];
extern const u32 PickDest_AttackNudges[5];
extern const u32 PickDest_Directions[8];

// What the searches ask of the units above the map.
struct PickDestHooks {
    // The position (x, y, z) in the unit's first target holder: the held
    // unit's present position or the ground point; null when none.
    i16* (*TargetPosition)(K2Object* unit) = nullptr;
    // 1 and the attack range of the unit's current weapon in pixels; 0 when
    // the unit has no current weapon.
    i32 (*CurrentWeaponRange)(K2Object* unit, i32* range) = nullptr;
};
extern PickDestHooks PickDest_Hooks;

// Empties the stack (start-up and a new game).
void PickDest_ClearStack();

// A spot within range pixels of centre where a footprint (offsets from the
// spot) fits: 1 and the spot, else 0.
i32 PickDest_FindFreeSpot(u32 centre, u32 upperLeft, u32 lowerRight, PickDestPoint* out, i32 range);
// The same for an object on the map, with its own path rectangle as the
// footprint and itself out of the way during the search; 0 when it has no
// path rectangle.
i32 PickDest_NearObject(u32 centre, K2Object* object, PickDestPoint* out, i32 range);
// A free point pushed outward from a route's corner, as deep as the instance
// index says (0..4 cells), on the side the flag names: 1 and the point, else
// 0 with the corner in *out.
i32 PickDest_SearchInDirection(u32 previous, u32 corner, u32 next, i32 side, u32* out, i32 range,
                               i32 instanceIndex);
// An attacking unit's spot from which its target is in range: reached along
// its traced route, or next to the unit. 1 and the spot, else 0.
i32 PickDest_ForGroup(K2Object* unit, PickDestPoint* out);
i32 PickDest_ForGroup2(K2Object* unit, PickDestPoint* out);
