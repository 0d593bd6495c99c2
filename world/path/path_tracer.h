// The path tracer: a unit's route over the path occupancy grid. A straight
// walk heads for the goal; where it meets a blocked cell two wall followers
// go round the obstacle, one keeping the wall on its right, one on its left,
// and leave it toward the goal when their turns are undone. Walks are nodes
// of a first-in first-out queue in a pool allocated once per map; the first
// walk that reaches the goal ends the search, else the one that came
// nearest. The chain of walks is pulled tight and written out as waypoints.
#pragma once

#include "platform/types.h"

class K2Object;
struct PathMapCell;

constexpr i32 PATH_NODE_RIGHT = 1;     // right-hand wall follower
constexpr i32 PATH_NODE_LEFT = 2;      // left-hand wall follower
constexpr i32 PATH_NODE_STRAIGHT = 4;  // straight walk toward the goal
constexpr i32 PATH_FLAGS_SIZE = 100;

// The side marks a walk leaves in a path cell's flag byte: the side from
// which it met the cell.
constexpr u8 PATH_SIDE_LEFT = 1;   // toward -x
constexpr u8 PATH_SIDE_UP = 2;     // toward -y
constexpr u8 PATH_SIDE_RIGHT = 4;  // toward +x
constexpr u8 PATH_SIDE_DOWN = 8;   // toward +y

#pragma pack(push, 1)
struct PathNode {
    u32 position;  // where this walk starts
    // Straight walk: the point it walks to; follower: its unit direction.
    // After the walk: the point where it ended.
    i16 aimX;
    i16 aimY;
    i32 inherited;
    u8 kind;
    u8 counted;
    u8 counter;
    PathMapCell* cell;  // the cell this node marked, or null
    PathNode* parent;
    PathNode* next;  // queue link; smoothing's forward link
    u16 turns;
    PathNode* chain;  // previous node of the route
    u8 significant;
};
#pragma pack(pop)

struct PathTracer {
    u32 reserved;
    i32 capacity;
    i32 count;
    PathNode* nodes;
    PathNode* tail;
    PathNode* current;
    PathNode* best;
    i32 bestDistance;
    i16 startX;
    i16 startY;
    u32 goal;
    i16 goalCellX;
    i16 goalCellY;
    K2Object* goalObject;
    u32 footprintUpperLeft;
    u32 footprintLowerRight;
    u32 ignoreMoving;
    u32 mode;
};

// The battle's tracer; null while no map is loaded.
extern PathTracer* Path_Tracer;

// One side flag a waypoint: 1 when it belongs to a left-hand follower's run.
struct PathFlags {
    u8 bytes[PATH_FLAGS_SIZE];
    i32 size;
    // Sets the used size and clears the bytes; 0 above PATH_FLAGS_SIZE.
    i32 Resize(i32 n);
};
u8 ByteArray_Get(const u8* buffer, i32 i);

// Builds the tracer with a pool of columns x rows nodes (the terrain's
// columns and rows), freeing any earlier one; 1 when it exists.
i32 PathTracer_Create(i32 columns, i32 rows);
void PathTracer_Destroy();

// Traces a route from *start to *goal (packed points) into waypoints, at most
// maxWaypoints of them, their number in *count. 1 when the goal was reached
// or approached within stopDistance (0: no such stop), 0 when the route ends
// at the nearest point found or an argument is missing. Mode 0, 1 or 2 says
// how turns are counted; ignoreMoving passes to every cell read; flags, when
// given, gets each waypoint's side flag.
i32 PathTracer_FindPath(const u32* start, u32 footprintUpperLeft, u32 footprintLowerRight,
                        const u32* goal, i32 stopDistance, u32* waypoints, i32* count,
                        i32 maxWaypoints, i32 mode, i32 ignoreMoving, PathFlags* flags);
