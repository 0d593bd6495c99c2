// The tracer's search: straight walks toward the goal and the wall followers
// sent round each obstacle they meet, taken from the queue in order.
#include "world/path/path_search.h"

#include <climits>
#include <cmath>

#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "world/path/path_map.h"

namespace {

// Grows a route breadth first: PathSearch_Run takes nodes in queue order, and each walk may append
// children through Push. A straight walk stopped by an obstacle marks the side it met and queues
// two followers; a follower may queue a turn at a corner, or a straight walk once it can leave the
// wall. The marks in the grid's flag bytes are shared by the whole search and keep walks from
// repeating each other. A walk leaves its end point in its node's aim, from which the distance to
// the goal is taken.
constexpr i32 CELL = PATH_CELL_SIZE;

// Set when the full pool refused a node that was to clear a mark, so that
// the marks are swept from the whole grid at the end of the search.
bool Marks_Refused = false;

enum WalkResult { WALK_ENDED, WALK_REACHED };

struct Dir {
    i32 x;
    i32 y;
};

u8 Side_Bit(Dir d) {
    if (d.x > 0) return PATH_SIDE_RIGHT;
    if (d.x < 0) return PATH_SIDE_LEFT;
    return d.y > 0 ? PATH_SIDE_DOWN : PATH_SIDE_UP;
}

// The cell blocking a walk at (cx, cy), or null when it is free. Off the
// grid counts as blocked, with no cell to mark.
bool Blocked(const PathTracer& t, i32 cx, i32 cy, PathMapCell** cell) {
    *cell = nullptr;
    if (!Path_Map->At(cx, cy)) return true;
    *cell = Path_Map->GetCell(cx, cy, static_cast<i32>(t.ignoreMoving));
    return *cell != nullptr;
}

bool Holds_Goal(const PathTracer& t, const PathMapCell* cell) {
    return cell && t.goalObject && cell->object == t.goalObject;
}

// The push rule: a new node at the queue's tail, its parent the node being
// walked. Null when the pool is full.
PathNode* Push(PathTracer& t, u8 kind, u32 position, Dir aim, u8 counter, u8 significant,
               PathMapCell* cell, bool countTurn) {
    if (t.count >= t.capacity) {
        if (cell) Marks_Refused = true;
        return nullptr;
    }
    PathNode* n = &t.nodes[t.count++];
    PathNode* cur = t.current;
    *n = PathNode{};
    n->position = position;
    n->aimX = static_cast<i16>(aim.x);
    n->aimY = static_cast<i16>(aim.y);
    n->kind = kind;
    n->counter = counter;
    n->significant = significant;
    n->cell = cell;
    n->parent = cur;
    n->inherited = cur ? cur->inherited : 0;
    if (cur) {
        // The route passes over a parent that is not significant: a straight walk queues a
        // follower, that follower queues an inside turn, and the turn's chain leads directly to
        // the straight walk. In mode 2 this applies only once the parent has more than 4 turns.
        const bool skip = !cur->significant && (t.mode != 2 || cur->turns > 4);
        n->chain = skip ? cur->chain : cur;
        // Mode 0 counts every push as a turn, mode 1 just those the caller asks for, and mode 2
        // also those from parents with fewer than 5 turns.
        const bool counts = t.mode == 0 || countTurn || (t.mode == 2 && cur->turns < 5);
        n->turns = static_cast<u16>(cur->turns + (counts ? 1 : 0));
        n->counted = counts ? 1 : 0;
    }
    if (t.tail) t.tail->next = n;
    t.tail = n;
    return n;
}

void Set_End(PathNode& n, i32 x, i32 y) {
    n.aimX = static_cast<i16>(x);
    n.aimY = static_cast<i16>(y);
}

// Which neighbour the line P -> A enters next from cell (cx, cy); sets the
// corner flag when the line passes exactly through the cell's corner.
Dir Line_Step(i32 px, i32 py, i32 f, i32 g, i32 cx, i32 cy, bool* throughCorner) {
    // The corner lies one pixel outside the cell, in the direction of the line. From (8,8) to
    // (40,24) in cell (0,0) it is (16,16), so l = 16 * 8 = 128 and h = 32 * 8 = 256; l is smaller,
    // and the line leaves through the right side, step (1,0).
    const i32 cornerX = CELL * cx + (f >= 0 ? CELL : -1);
    const i32 cornerY = CELL * cy + (g >= 0 ? CELL : -1);
    const i64 l = i64{g} * (cornerX - px);
    const i64 h = i64{f} * (cornerY - py);
    *throughCorner = l == h;
    const bool below = l - h < 0;
    if (f < 0 && g < 0) return below ? Dir{-1, 0} : Dir{0, -1};
    if (f < 0) return below ? Dir{0, 1} : Dir{-1, 0};
    if (g < 0) return below ? Dir{0, -1} : Dir{1, 0};
    return below ? Dir{1, 0} : Dir{0, 1};
}

// The line's coordinate across at `along`, rounded to the nearest pixel.
i32 Line_At(i32 from, i32 fromAcross, i32 along, i32 delta, i32 deltaAcross) {
    if (delta == 0) return fromAcross;
    const double v = fromAcross + static_cast<double>(deltaAcross) * (along - from) / delta;
    return static_cast<i32>(std::lround(v));
}

WalkResult Walk_Straight(PathTracer& t, PathNode& n) {
    const i32 px = Packed_X(n.position);
    const i32 py = Packed_Y(n.position);
    const i32 ax = n.aimX;
    const i32 ay = n.aimY;
    const i32 f = ax - px;
    const i32 g = ay - py;
    i32 cx = px / CELL;
    i32 cy = py / CELL;
    for (;;) {
        if (cx == ax / CELL && cy == ay / CELL) return WALK_REACHED;
        bool corner = false;
        const Dir step = Line_Step(px, py, f, g, cx, cy, &corner);
        PathMapCell* cell = nullptr;
        if (!Blocked(t, cx + step.x, cy + step.y, &cell)) {
            cx += step.x;
            cy += step.y;
            continue;
        }
        // The walk ends on the last pixel of the free cell. Rounding can put the point on the line
        // into a neighbouring cell; the cell's middle is used then, because the followers derive
        // their start cell from this point.
        i32 hx, hy;
        if (step.y != 0) {
            hy = cy * CELL + (step.y > 0 ? CELL - 1 : 0);
            hx = Line_At(py, px, hy, g, f);
            if (hx / CELL != cx || hx < 0) hx = cx * CELL + CELL / 2;
        } else {
            hx = cx * CELL + (step.x > 0 ? CELL - 1 : 0);
            hy = Line_At(px, py, hx, f, g);
            if (hy / CELL != cy || hy < 0) hy = cy * CELL + CELL / 2;
        }
        Set_End(n, hx, hy);
        if (Holds_Goal(t, cell)) return WALK_REACHED;
        if (!cell) return WALK_ENDED;
        const u8 bit = Side_Bit(step);
        // Another walk has already met this side; queuing followers again would fill the pool with
        // repeats.
        if (cell->flag & bit) return WALK_ENDED;
        cell->flag |= bit;
        // Right-hand: the obstacle on the right, y growing downward.
        const Dir right{step.y, -step.x};
        const Dir left = corner ? step : Dir{-step.y, step.x};
        const u32 hit = Pack_XY(hx, hy);
        Push(t, PATH_NODE_RIGHT, hit, right, 1, 0, cell, false);
        Push(t, PATH_NODE_LEFT, hit, left, 1, 0, cell, false);
        return WALK_ENDED;
    }
}

i32 Cells_To_Edge(i32 cx, i32 cy, Dir d) {
    if (d.x > 0) return Path_Map->columns - cx;
    if (d.x < 0) return cx + 1;
    return d.y < 0 ? cy + 1 : Path_Map->rows - cy;
}

// Walks in direction d while a blocked cell lies on side w. The counter starts at 1, rises at an
// inside corner and falls at an outside one, so it holds the turns still to be undone; at 1 an
// outside corner may lead back toward the goal.
WalkResult Walk_Follower(PathTracer& t, PathNode& n) {
    const bool rightHand = n.kind == PATH_NODE_RIGHT;
    const Dir d{n.aimX, n.aimY};
    const Dir w = rightHand ? Dir{-d.y, d.x} : Dir{d.y, -d.x};
    const i32 px = Packed_X(n.position);
    const i32 py = Packed_Y(n.position);
    i32 cx = px / CELL;
    i32 cy = py / CELL;
    // The direction is already copied into d, so the aim can take the end point that the early
    // returns need.
    Set_End(n, px, py);
    const i32 edge = Cells_To_Edge(cx, cy, d);
    if (edge <= 1) return WALK_ENDED;

    auto endPoint = [&] { return Pack_XY(cx * CELL + px % CELL, cy * CELL + py % CELL); };
    PathMapCell* ahead = nullptr;
    bool inside = Blocked(t, cx + d.x, cy + d.y, &ahead);
    for (i32 steps = 0; !inside;) {
        cx += d.x;
        cy += d.y;
        ++steps;
        PathMapCell* wall = nullptr;
        if (!Blocked(t, cx + w.x, cy + w.y, &wall)) break;  // outside corner
        if (Holds_Goal(t, wall)) {
            Set_End(n, Packed_X(endPoint()), Packed_Y(endPoint()));
            return WALK_REACHED;
        }
        // A marked wall stops only a follower whose parent's counter is at least its own, as after
        // an outside corner. First followers (parent 0, own 1) and those just past an inside
        // corner (parent 1, own 2) walk on along it.
        const bool traced =
            wall && (wall->flag & Side_Bit(w)) && n.parent && n.parent->counter >= n.counter;
        if (traced || steps == edge - 1) {
            Set_End(n, Packed_X(endPoint()), Packed_Y(endPoint()));
            return WALK_ENDED;
        }
        inside = Blocked(t, cx + d.x, cy + d.y, &ahead);
    }
    const u32 end = endPoint();
    Set_End(n, Packed_X(end), Packed_Y(end));

    if (inside) {
        if (!ahead) return WALK_ENDED;
        const u8 bit = Side_Bit(d);
        if (ahead->flag & bit) return WALK_ENDED;
        ahead->flag |= bit;
        // After this turn the cell that blocked the way lies on the wall side, so the child
        // follows it.
        const Dir away = rightHand ? Dir{d.y, -d.x} : Dir{-d.y, d.x};
        Push(t, n.kind, end, away, static_cast<u8>(n.counter + 1), 0, ahead, false);
        return WALK_ENDED;
    }

    const u8 c = n.counter;
    if (c == 1) {
        bool justCounted = false;
        if (!n.counted && n.parent && n.parent->kind == n.kind) {
            ++n.turns;
            n.counted = 1;
            justCounted = true;
        }
        const i32 gx = t.goalCellX - cx;
        const i32 gy = t.goalCellY - cy;
        // Negative means the goal lies behind the walking direction. Going up (0,-1) at cell
        // (3,5), goal cell (8,4) gives 1 and the walk leaves for the goal; goal cell (8,7) gives
        // -2 and the follower rounds the corner.
        if (gx * d.x + gy * d.y >= 0)
            Push(t, PATH_NODE_STRAIGHT, end, Dir{Packed_X(t.goal), Packed_Y(t.goal)}, 0, 1, nullptr,
                 true);
        else
            Push(t, n.kind, end, w, 1, 1, nullptr, justCounted);
        return WALK_ENDED;
    }
    const i32 sx = t.startX / CELL - cx;
    const i32 sy = t.startY / CELL - cy;
    // The sign tells on which side of the walk the start lies, and outer means the wall's side.
    // For a right-hand walk going up (0,-1) with the start 4 cells to the right, side is -4, so
    // outer holds.
    const i32 side = sx * d.y - sy * d.x;
    const bool outer = rightHand ? side < 0 : side > 0;
    const bool counts = n.parent && n.parent->counter >= c && c <= 2 && outer;
    if (counts && !n.counted) {
        ++n.turns;
        n.counted = 1;
    }
    Push(t, n.kind, end, w, static_cast<u8>(c - 1), 1, nullptr, counts);
    return WALK_ENDED;
}

i32 Distance_To_Goal(const PathTracer& t, const PathNode& n) {
    const double dx = n.aimX - Packed_X(t.goal);
    const double dy = n.aimY - Packed_Y(t.goal);
    return static_cast<i32>(std::lround(std::sqrt(dx * dx + dy * dy)));
}

}  // namespace

i32 PathNode_Hand(const PathNode* n) {
    if (n->kind != PATH_NODE_STRAIGHT) return n->kind;
    return n->parent ? n->parent->kind : PATH_NODE_STRAIGHT;
}

i32 PathSearch_Run(PathTracer& t, i32 stopDistance) {
    Marks_Refused = false;
    t.current = nullptr;
    PathNode* root = Push(t, PATH_NODE_STRAIGHT, Pack_XY(t.startX, t.startY),
                          Dir{Packed_X(t.goal), Packed_Y(t.goal)}, 0, 1, nullptr, false);
    if (!root) return 0;
    root->turns = 1;
    // The next link is read after the walk, so children pushed by the last node are still visited.
    // On a return of 1, t.current stays on the node that ends the route.
    for (PathNode* n = root; n; n = n->next) {
        t.current = n;
        WalkResult r;
        switch (n->kind) {
            case PATH_NODE_STRAIGHT:
                r = Walk_Straight(t, *n);
                break;
            case PATH_NODE_RIGHT:
            case PATH_NODE_LEFT:
                r = Walk_Follower(t, *n);
                break;
            default:
                Report_System_Error(2053253, "PathTracer: node kind %d\n", n->kind);
        }
        if (r == WALK_REACHED) return 1;
        const i32 d = Distance_To_Goal(t, *n);
        if (d < t.bestDistance) {
            t.bestDistance = d;
            t.best = n;
        }
        if (stopDistance != 0 && d <= stopDistance) return 1;
    }
    return 0;
}

// Must run before the pool is reused, since marks are found through the nodes. Marks left behind
// would make walks of the next search end early.
void PathSearch_ClearMarks(PathTracer& t) {
    for (i32 i = 0; i < t.count; ++i)
        if (t.nodes[i].cell) t.nodes[i].cell->flag = 0;
    if (!Marks_Refused) return;
    const i32 cells = Path_Map->columns * Path_Map->rows;
    for (i32 i = 0; i < cells; ++i) Path_Map->cells[i].flag = 0;
    Marks_Refused = false;
}
