// The breadth-first flood shared by the destination searches: the search
// box, pushing onto the stack and expanding it a generation at a time.
#pragma once

#include "core/object/k2object.h"
#include "world/path/pick_dest.h"

// A search box in pixels, edges included.
struct PickDestBox {
    i32 left;
    i32 top;
    i32 right;
    i32 bottom;
};

// How a neighbour's cell is tested before it is pushed.
enum PickDestCellTest : i32 {
    PICKDEST_ANY_CELL = -1,  // occupied or not
    PICKDEST_FREE_CELL = 0,
    PICKDEST_FREE_IGNORING_MOVING = 1,
};

inline u32 PickDest_Add(u32 a, u32 b) {
    return Pack_XY(Packed_X(a) + Packed_X(b), Packed_Y(a) + Packed_Y(b));
}

// 1 when a map and its path grid exist to search.
i32 PickDest_HaveMap();
// The square (cx, cy) +- half, intersected with the map rectangle.
PickDestBox PickDest_Box(i32 cx, i32 cy, i32 half);
// Whether a point lies on the map (0 <= x < width, 0 <= y < height).
i32 PickDest_OnMap(u32 point);
i32 PickDest_CellFree(u32 point, i32 ignoreMoving);
// An object's path rectangle as offsets from its position: 1, or 0 and zero
// offsets when it has none.
i32 PickDest_ObjectFootprint(K2Object* object, u32* upperLeft, u32* lowerRight);
// A found spot: the point and the ground height there.
void PickDest_WriteSpot(u32 point, PickDestPoint* out);

// Empties the stack and makes start its marked entry 0 (the visited grid
// must be set up).
void PickDest_Start(u32 start);
// Pushes and marks a point; a full stack is fatal with the caller's code.
void PickDest_Push(u32 point, i32 range, i32 code);
// Pushes the neighbours of s, in step order, that lie in the box, are not
// visited and pass the cell test.
void PickDest_PushNeighbours(u32 s, const PickDestBox& box, i32 test, i32 range, i32 code);

// Expands the stack one generation at a time: visit(entry) for each entry
// of a generation in stack order (a visit answering 1 ends the flood with
// 1), then endOfGeneration() (1 ends it with 1). A generation that adds no
// entry ends it with 0.
template <class Visit, class EndOfGeneration>
i32 PickDest_Flood(Visit visit, EndOfGeneration endOfGeneration) {
    i32 begin = 0;
    while (begin < PickDest_StackSize) {
        const i32 end = PickDest_StackSize;
        for (i32 i = begin; i < end; ++i)
            if (visit(PickDest_Stack[i])) return 1;
        if (endOfGeneration()) return 1;
        begin = end;
    }
    return 0;
}

// The first entry in stack order, flooding from start over every cell of
// the box, that passes accept; 0 when none does.
template <class Accept>
i32 PickDest_FirstFrom(u32 start, const PickDestBox& box, i32 range, i32 code, u32* found,
                       Accept accept) {
    PickDest_Start(start);
    return PickDest_Flood(
        [&](u32 s) {
            if (accept(s)) {
                *found = s;
                return 1;
            }
            PickDest_PushNeighbours(s, box, PICKDEST_ANY_CELL, range, code);
            return 0;
        },
        [] { return 0; });
}
