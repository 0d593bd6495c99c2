// The corner search: a free point pushed outward from a route's corner,
// along the bisector of its two legs, so that units sharing a route spread
// over the corner instead of queueing on one cell.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/math/game_trig.h"
#include "world/path/path_map.h"
#include "world/path/pick_dest_flood.h"

// Turns a corner and its two legs into one of eight push directions, then floods path cells from
// the corner inside a box lying on that side. The unit's index sets how many cells out it should
// stand, and a free cell nearer than that is kept as a fallback. The flood runs on the stack and
// visited grid shared by the destination searches, so the grid is set up first, then the start
// entry, then the flood.
static constexpr i32 DIRECTION_FATAL = 237267;
static constexpr double PI = std::numbers::pi;

enum DirectionKind : i32 { KIND_HORIZONTAL = 1, KIND_VERTICAL = 2, KIND_DIAGONAL = 3 };

// The angle from a to b, in [0, 2 pi).
static double Angle_To(u32 a, u32 b) {
    const double angle =
        Game_Atan2(Packed_Y(b) - Packed_Y(a), static_cast<double>(Packed_X(b) - Packed_X(a)));
    return angle < 0 ? angle + 2 * PI : angle;
}

// The octant 0..7 of the direction the corner is pushed to.
static i32 Push_Octant(u32 previous, u32 corner, u32 next, i32 side) {
    const double a1 = Angle_To(corner, previous);
    const double a2 = Angle_To(corner, next);
    double bisector = (a1 + a2) / 2;
    // Example: with previous at angle pi and next at pi/2, the mean is 3 pi/4. Side 0 adds pi,
    // giving octant 7, outside the bend; another side keeps octant 3, between the legs.
    if ((a2 <= a1 && side == 0) || (a2 > a1 && side != 0)) bisector += PI;
    double t = (bisector > 2 * PI ? bisector - 2 * PI : bisector) + PI / 16;
    if (t < 0) t += 2 * PI;
    const i32 octant = static_cast<i32>(std::floor(t * 4 / PI));
    return octant < 0 ? 0 : octant > 7 ? 7 : octant;
}

static i32 Kind_Of(i32 octant) {
    if (octant & 1) return KIND_DIAGONAL;
    return octant == 0 || octant == 4 ? KIND_HORIZONTAL : KIND_VERTICAL;
}

i32 PickDest_SearchInDirection(u32 previous, u32 corner, u32 next, i32 side, u32* out, i32 range,
                               i32 instanceIndex) {
    if (!out) return 0;
    *out = corner;
    if (!PickDest_HaveMap()) return 0;
    // Indexes wrap after five, so unit 7 shares depth 2 with unit 2. Depth 0 accepts the corner's
    // own cell when it is free.
    const i32 depth = instanceIndex % 5;
    const i32 octant = Push_Octant(previous, corner, next, side);
    const i32 kind = Kind_Of(octant);
    const u32 d = PickDest_Directions[octant];
    // Along the push axis the box runs from one pixel behind the corner to range + 1 beyond it:
    // pushing right from x 500 with range 160 gives 499..661 before clipping.
    const i32 half = range / 2 + 1;
    const PickDestBox box = PickDest_Box(Packed_X(corner) + range / 2 * Packed_X(d),
                                         Packed_Y(corner) + range / 2 * Packed_Y(d), half);
    PickDest_Flags.Init(corner, range);
    PickDest_Start(corner);

    u32 found = 0;
    i32 foundInGeneration = 0;
    u32 fallback = 0;
    i32 bestFallback = 0;
    const auto offer = [&](u32 s, i32 value) {
        if (value > bestFallback) {
            bestFallback = value;
            fallback = s;
        }
    };
    const i32 result = PickDest_Flood(
        [&](u32 s) {
            if (PickDest_OnMap(s) && PickDest_CellFree(s, 1)) {
                const i32 u = std::abs(Packed_X(corner) - Packed_X(s)) / PATH_CELL_SIZE;
                const i32 v = std::abs(Packed_Y(corner) - Packed_Y(s)) / PATH_CELL_SIZE;
                const i32 across = kind == KIND_VERTICAL ? v : u;
                if (kind != KIND_DIAGONAL) {
                    if (across >= depth) {
                        // The visit does not end the flood here, so a later match in the same
                        // generation replaces this one.
                        found = s;
                        foundInGeneration = 1;
                    } else {
                        offer(s, depth - across);
                    }
                } else if (std::abs(u - v) <= 2) {
                    // Both legs must reach the depth. At depth 3 a cell with u 3 and v 1 is
                    // neither found nor offered, as depth - u is 0.
                    if (u >= depth && v >= depth) {
                        found = s;
                        foundInGeneration = 1;
                    } else if (depth - u > bestFallback && depth - v > bestFallback) {
                        offer(s, depth - u);
                    }
                }
            }
            // Runs whether or not s was free, so an occupied corner can still be left.
            PickDest_PushNeighbours(s, box, PICKDEST_FREE_IGNORING_MOVING, range, DIRECTION_FATAL);
            return 0;
        },
        [&] { return foundInGeneration; });
    if (result) {
        *out = found;
        return 1;
    }
    // Nothing was offered, so out keeps the corner.
    if (bestFallback <= 0) return 0;
    *out = fallback;
    return 1;
}
