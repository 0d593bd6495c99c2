// The tracer's lifetime and its entry point: preparing a request, running
// the search and writing the route out as waypoints.
#include "world/path/path_tracer.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "world/path/path_map.h"
#include "world/path/path_search.h"

// Owns the single tracer with its node pool and turns a request into waypoints. PathTracer_Create
// must come before PathTracer_FindPath, which also needs Path_Map. A request is moved into search
// coordinates and stored in the tracer; the search runs, its marks are cleared, the chosen chain
// is smoothed, and Write_Waypoints adds the vertical offset back. Requests share the tracer's
// fields and the grid's flags, so one must finish before the next begins.
PathTracer* Path_Tracer = nullptr;

namespace {

i32 Clamped(i32 v, i32 high) {
    return v < 0 ? 0 : (v > high ? high : v);
}

// The waypoints of the chain ending at end (count nodes), the furthest
// dropped until they fit in max; y moved back by the search's offset.
i32 Write_Waypoints(PathNode* end, i32 k, u32* buffer, i32 max, i32 offset, PathFlags* flags) {
    if (max < 2) return 0;
    PathNode* last = end;
    // A chain of k nodes needs k + 1 waypoints, the node starts plus the last end. With k = 5 and
    // max = 4 two nodes are dropped, k becomes 3 and 4 waypoints are written; max of at least 2
    // leaves one node or more.
    for (; k >= max; --k) last = last->chain;
    buffer[k] = Pack_XY(last->aimX, last->aimY + offset);
    if (flags && k < PATH_FLAGS_SIZE) flags->bytes[k] = 0;
    i32 i = k - 1;
    for (PathNode* n = last; n && i >= 0; n = n->chain, --i) {
        buffer[i] = Pack_XY(Packed_X(n->position), Packed_Y(n->position) + offset);
        if (flags && i < PATH_FLAGS_SIZE) flags->bytes[i] = PathNode_Hand(n) == PATH_NODE_LEFT;
    }
    return k + 1;
}

}  // namespace

i32 PathFlags::Resize(i32 n) {
    if (n < 0 || n > PATH_FLAGS_SIZE) return 0;
    size = n;
    std::memset(bytes, 0, sizeof bytes);
    return 1;
}

u8 ByteArray_Get(const u8* buffer, i32 i) {
    return buffer[i];
}

i32 PathTracer_Create(i32 columns, i32 rows) {
    // The earlier tracer is freed first, so a refused size leaves none at all.
    PathTracer_Destroy();
    if (columns <= 0 || rows <= 0) return 0;
    const u64 bytes = u64{static_cast<u32>(columns)} * static_cast<u32>(rows) * sizeof(PathNode);
    void* record = New_Mem(sizeof(PathTracer));
    void* pool = bytes <= 0x7FFFFFFF ? New_Mem(static_cast<u32>(bytes)) : nullptr;
    if (!record || !pool) Report_System_Error(2053252, "PathTracer: out of memory\n");
    auto* t = new (record) PathTracer{};
    t->capacity = columns * rows;
    t->nodes = static_cast<PathNode*>(pool);
    t->bestDistance = INT_MAX;
    Path_Tracer = t;
    return 1;
}

void PathTracer_Destroy() {
    if (!Path_Tracer) return;
    Free_Mem(Path_Tracer->nodes);
    Free_Mem(Path_Tracer);
    Path_Tracer = nullptr;
}

i32 PathTracer_FindPath(const u32* start, u32 footprintUpperLeft, u32 footprintLowerRight,
                        const u32* goal, i32 stopDistance, u32* waypoints, i32* count,
                        i32 maxWaypoints, i32 mode, i32 ignoreMoving, PathFlags* flags) {
    if (!start || !goal || !waypoints || !count) return 0;
    *count = 0;
    if (!Path_Tracer || !Path_Map) return 0;
    PathTracer& t = *Path_Tracer;
    PathMap& map = *Path_Map;

    i32 sx = Packed_X(*start), sy = Packed_Y(*start);
    i32 gx = Packed_X(*goal), gy = Packed_Y(*goal);
    // Points low enough are searched a margin higher, where a unit's feet
    // meet the grid's cell rule; near the top edge they are searched as given.
    const i32 offset = (sy >= map.bottomMargin && gy >= map.bottomMargin) ? map.bottomMargin : 0;
    sy = Clamped(sy - offset, map.mapHeight - 1);
    gy = Clamped(gy - offset, map.mapHeight - 1);
    sx = Clamped(sx, map.mapWidth - 1);
    gx = Clamped(gx, map.mapWidth - 1);
    // Success with *count still 0: there is nowhere to go, and no waypoint is written.
    if (sx == gx && sy == gy) return 1;

    t.count = 0;
    // A stale tail would link the new root behind a node of the previous search.
    t.tail = t.current = t.best = nullptr;
    t.bestDistance = INT_MAX;
    t.startX = static_cast<i16>(sx);
    t.startY = static_cast<i16>(sy);
    t.goal = Pack_XY(gx, gy);
    t.goalCellX = static_cast<i16>(gx / PATH_CELL_SIZE);
    t.goalCellY = static_cast<i16>(gy / PATH_CELL_SIZE);
    // When the goal cell is blocked, its object is remembered so that a walk running into that
    // object counts as arrived.
    PathMapCell* goalCell = map.GetCell(t.goalCellX, t.goalCellY, ignoreMoving);
    t.goalObject = goalCell ? goalCell->object : nullptr;
    t.footprintUpperLeft = footprintUpperLeft;
    t.footprintLowerRight = footprintLowerRight;
    t.ignoreMoving = static_cast<u32>(ignoreMoving);
    t.mode = static_cast<u32>(mode);

    PathMapCell* own = map.GetCell(sx / PATH_CELL_SIZE, sy / PATH_CELL_SIZE, 0);
    K2Object* self = own ? own->object : nullptr;
    // The object holding the start cell would otherwise stand in the way of its own route. Its
    // former value is put back after the search, so a setting made elsewhere survives.
    const i32 noBlock = self ? self->GetNoBlock() : 0;
    if (self) self->SetNoBlock(1);
    const i32 reached = PathSearch_Run(t, stopDistance);
    PathSearch_ClearMarks(t);
    if (self) self->SetNoBlock(noBlock);

    // On success t.current is the walk that ended the search; otherwise the route leads to the
    // nearest end found, and 0 is returned along with its waypoints.
    PathNode* end = reached ? t.current : t.best;
    if (!end) return 0;
    const i32 k = PathSmooth_Chain(end, t.mode);
    if (flags) std::memset(flags->bytes, 0, sizeof flags->bytes);
    *count = Write_Waypoints(end, k, waypoints, maxWaypoints, offset, flags);
    return reached;
}
