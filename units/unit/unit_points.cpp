// The points around a unit that others use: where another unit can stand
// (four in turn, kept on the map and off its own block) and where shots
// aim (nine in turn).
#include "units/unit/unit.h"
#include "world/map/map.h"

namespace {
constexpr i32 APPROACH_COUNT = 4;
constexpr i16 APPROACH_OFFSETS[APPROACH_COUNT][2] = {{0, -50}, {-50, 0}, {50, 0}, {0, 50}};

constexpr i32 SCATTER_COUNT = 9;
constexpr i16 SCATTER_OFFSETS[SCATTER_COUNT][3] = {{0, 0, 0},  {-3, -5, 0}, {4, -6, 0},
                                                   {-4, 4, 0}, {6, 5, 0},   {-1, -5, 0},
                                                   {6, 0, 0},  {-4, 0, 0},  {1, 6, 0}};
constexpr i32 CELL_PIXELS = 64;

i32 Clamp_To(i32 v, i32 size) {
    if (v < 0) return 0;
    if (size > 0 && v >= size) return size - 1;
    return v;
}
}  // namespace

// A point the map's edge pulls back onto the unit's own block is no place
// to stand: nobody reaches it, so the next one is taken (a unit in a corner
// still has two).
i32 Unit::GetApproachPoint(i16* out) {
    const i32 width = CurrentMap ? CurrentMap->objectColumns * CELL_PIXELS : 0;
    const i32 height = CurrentMap ? CurrentMap->objectRows * CELL_PIXELS : 0;
    for (i32 tries = 0; tries < APPROACH_COUNT; ++tries) {
        if (++approachCounter >= APPROACH_COUNT) approachCounter = 0;
        const i16* d = APPROACH_OFFSETS[approachCounter];
        const i32 px = Clamp_To(x + d[0], width);
        const i32 py = Clamp_To(y + d[1], height);
        out[0] = static_cast<i16>(px);
        out[1] = static_cast<i16>(py);
        out[2] = z;
        if (px == x + d[0] && py == y + d[1]) break;
        u32 ul = 0, lr = 0;
        if (!GetPathRect(&ul, &lr) || px < Packed_X(ul) || px > Packed_X(lr) || py < Packed_Y(ul) ||
            py > Packed_Y(lr))
            break;
    }
    return 1;
}

i16* Unit::GetScatterPoint(i16* out) {
    if (++formationCounter > SCATTER_COUNT - 1) formationCounter = 0;
    const i16* d = SCATTER_OFFSETS[formationCounter];
    out[0] = static_cast<i16>(x + d[0]);
    out[1] = static_cast<i16>(y + d[1]);
    out[2] = static_cast<i16>(z + d[2]);
    return out;
}
