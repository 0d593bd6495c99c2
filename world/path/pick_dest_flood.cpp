// The destination search's shared buffers, step tables, visited grid and
// flood steps.
#include "world/path/pick_dest_flood.h"

#include <algorithm>
#include <cstring>

#include "engine/base/game_services.h"
#include "world/map/map.h"
#include "world/path/path_map.h"

// Holds the working state of the destination searches: one stack, its size and one visited grid,
// shared by the callers, so two searches must not overlap. A search runs PickDestFlags::Init, then
// PickDest_Start, then the flood, whose visits extend the stack through PickDest_PushNeighbours.
// Points are pixel pairs packed into a u32, while the visited grid keeps one flag per path cell.
u32 PickDest_Stack[MAX_PICKDEST_DATA];
i32 PickDest_StackSize = 0;
PickDestFlags PickDest_Flags;
PickDestHooks PickDest_Hooks;

const u32 PickDest_Steps[4] = {Pack_XY(0, -16), Pack_XY(16, 0), Pack_XY(0, 16), Pack_XY(-16, 0)};
// The exact point comes last here but first in the attack table, so a search that takes the first
// fit from this one prefers a spot 5 pixels off.
const u32 PickDest_FreeNudges[5] = {Pack_XY(0, -5), Pack_XY(5, 0), Pack_XY(0, 5), Pack_XY(-5, 0),
                                    Pack_XY(0, 0)};
const u32 PickDest_AttackNudges[5] = {Pack_XY(0, 0), Pack_XY(0, -5), Pack_XY(5, 0), Pack_XY(0, 5),
                                      Pack_XY(-5, 0)};
// Indexed by octant, 45 degrees apart from +x towards +y. The odd entries are the diagonals, which
// Kind_Of relies on.
const u32 PickDest_Directions[8] = {Pack_XY(1, 0),  Pack_XY(1, 1),  Pack_XY(0, 1),
                                    Pack_XY(-1, 1), Pack_XY(-1, 0), Pack_XY(-1, -1),
                                    Pack_XY(0, -1), Pack_XY(1, -1)};

void PickDest_ClearStack() {
    std::memset(PickDest_Stack, 0, sizeof PickDest_Stack);
    PickDest_StackSize = 0;
}

void PickDestFlags::Init(u32 centre, i32 range) {
    cellWidth = PATH_CELL_SIZE;
    cellHeight = PATH_CELL_SIZE;
    const i32 cx = Packed_X(centre);
    const i32 cy = Packed_Y(centre);
    const i32 half = cellHeight / 2;
    originY = static_cast<i16>((cy - half - range) / cellHeight);
    originX = static_cast<i16>((cx - half - range) / cellWidth);
    // With 16-pixel cells, centre 100 and range 40, the cells run from 52 / 16 = 3 to 148 / 16 =
    // 9. That makes n 6 and the width 7, because both end cells count.
    const i32 n = (cy + half + range) / cellHeight - originY;
    if (n > MAX_FLAG_NODE_WIDTH - 2)
        Report_System_Error(883635, "%s", "Increase MAX_FLAG_NODE_WIDTH\n");
    width = n + 1;
    height = n + 1;
    std::memset(visited, 0, sizeof visited);
}

// The byte of a point's cell; null off the square.
static u8* Flag_Of(PickDestFlags& f, u32 point) {
    const i32 dx = Packed_X(point) / f.cellWidth - f.originX;
    const i32 dy = Packed_Y(point) / f.cellHeight - f.originY;
    if (dx < 0 || dx >= f.width || dy < 0 || dy >= f.height) return nullptr;
    // The stride is the fixed maximum, not the width in use.
    return &f.visited[dx * MAX_FLAG_NODE_WIDTH + dy];
}

void PickDestFlags::Mark(u32 point) {
    if (u8* flag = Flag_Of(*this, point)) *flag = 1;
}

i32 PickDestFlags::IsVisited(u32 point) {
    const u8* flag = Flag_Of(*this, point);
    // A point off the grid counts as visited, which keeps the flood from leaving it; Mark ignores
    // such points.
    return flag ? *flag : 1;
}

i32 PickDest_HaveMap() {
    return CurrentMap && Path_Map ? 1 : 0;
}

static i32 Map_Width() {
    return CurrentMap->objectColumns * 64;
}

static i32 Map_Height() {
    return CurrentMap->objectRows * 64;
}

PickDestBox PickDest_Box(i32 cx, i32 cy, i32 half) {
    // The right and bottom edges may equal the map size, which PickDest_OnMap refuses: 10 columns
    // allow a box edge at 640, but the last x on the map is 639.
    return {std::max(cx - half, 0), std::max(cy - half, 0), std::min(cx + half, Map_Width()),
            std::min(cy + half, Map_Height())};
}

i32 PickDest_OnMap(u32 point) {
    const i32 x = Packed_X(point);
    const i32 y = Packed_Y(point);
    return x >= 0 && y >= 0 && x < Map_Width() && y < Map_Height() ? 1 : 0;
}

i32 PickDest_CellFree(u32 point, i32 ignoreMoving) {
    return Path_Map->IsCellFree(point, nullptr, ignoreMoving);
}

i32 PickDest_ObjectFootprint(K2Object* object, u32* upperLeft, u32* lowerRight) {
    i16 position[3];
    object->GetPosition(position);
    const u32 at = Pack_XY(position[0], position[1]);
    *upperLeft = at;
    *lowerRight = at;
    const i32 has = object->GetPathRect(upperLeft, lowerRight);
    // The path rectangle is in map coordinates. For an object at (100, 200), a corner at (90, 190)
    // becomes (-10, -10).
    const u32 origin = Pack_XY(-position[0], -position[1]);
    *upperLeft = has ? PickDest_Add(*upperLeft, origin) : 0;
    *lowerRight = has ? PickDest_Add(*lowerRight, origin) : 0;
    return has ? 1 : 0;
}

void PickDest_WriteSpot(u32 point, PickDestPoint* out) {
    out->x = Packed_X(point);
    out->y = Packed_Y(point);
    out->z = static_cast<i16>(Map_GroundHeight(out->x, out->y));
}

void PickDest_Start(u32 start) {
    PickDest_StackSize = 0;
    PickDest_Stack[PickDest_StackSize++] = start;
    PickDest_Flags.Mark(start);
}

void PickDest_Push(u32 point, i32 range, i32 code) {
    if (PickDest_StackSize >= MAX_PICKDEST_DATA)
        Report_System_Error(code, "increase MAX_PICKDEST_DATA, newStackSize = %d, range = %d\n",
                            PickDest_StackSize, range);
    PickDest_Stack[PickDest_StackSize++] = point;
    // Marked when pushed, not when visited, so two entries of one generation cannot both push the
    // same cell.
    PickDest_Flags.Mark(point);
}

void PickDest_PushNeighbours(u32 s, const PickDestBox& box, i32 test, i32 range, i32 code) {
    for (u32 step : PickDest_Steps) {
        const u32 n = PickDest_Add(s, step);
        const i32 x = Packed_X(n);
        const i32 y = Packed_Y(n);
        if (x < box.left || x > box.right || y < box.top || y > box.bottom) continue;
        if (PickDest_Flags.IsVisited(n)) continue;
        // The test value doubles as the ignoreMoving argument. A refused cell stays unmarked, so
        // another neighbour may test it again.
        if (test != PICKDEST_ANY_CELL && !PickDest_CellFree(n, test)) continue;
        PickDest_Push(n, range, code);
    }
}
