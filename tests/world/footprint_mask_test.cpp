// Footprint masks against a reference built quarter by quarter, a few
// masks drawn out, and the refusal of a footprint past the 400-byte buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/object/k2object.h"
#include "world/path/path_map.h"

namespace {

// The four quarters, each walked on its own as the rules state them.
void Reference_Mask(u8* out, i32 kind, i32 flags, u32 offset, u32 size) {
    // The whole buffer is cleared first because the loops below only write 1, and the caller
    // compares every byte, including those past the footprint. An empty footprint returns with the
    // mask left all zero.
    std::memset(out, 0, FOOTPRINT_MASK_SIZE);
    i32 ox = Packed_X(offset), oy = Packed_Y(offset);
    // Here size holds the far corner, inclusive, rather than an extent. Adding 1 makes the end
    // exclusive: a far x of 47 becomes 48, so R is 3.
    i32 ex = Packed_X(size) + 1, ey = Packed_Y(size) + 1;
    if (flags & 1) ox -= 8, ex = Packed_X(size) - 7;
    if (flags & 0x10) oy -= 8, ey = Packed_Y(size) - 7;
    // Integer division truncates toward zero, so -100 / 16 gives -6, not -7: a partly covered cell
    // at an outer edge is dropped on both sides of the origin.
    const i32 L = ox / 16, T = oy / 16, R = ex / 16, B = ey / 16;
    const i32 w = R - L;
    if (R <= L || B <= T) return;
    // Number of cells the outermost row fills on this side of the centre line: 2 for an even edge
    // at least three cells out, otherwise 1. L = -6 gives 2, L = -2 gives 1.
    const i32 tl = (L % 2 == 0 && std::abs(L) >= 3) ? 2 : 1;
    // A shifted footprint picks its right start from one column further out, then loses one cell.
    // With R = 1 and the shift, m = 2 gives 1, and the decrement leaves 0, so the outermost row
    // has nothing right of centre.
    const i32 m = R + (flags & 1);
    i32 tr = (m % 2 == 0 && std::abs(m) >= 3) ? 2 : 1;
    if (flags & 1) tr -= 1;
    auto at = [&](i32 u, i32 v) -> u8& { return out[(v - T) * w + (u - L)]; };
    // Upper-left and upper-right: from the top row downward.
    for (i32 v = T, t = tl; v <= -1 && v < B; ++v, t += 2)
        for (i32 u = L; u <= -1 && u < R; ++u)
            if ((kind & 1) || -u <= t) at(u, v) = 1;
    // Columns -1 and 0 both touch the centre line, hence u < t here against -u <= t on the left. A
    // set kind bit bypasses t and fills the quarter.
    for (i32 v = T, t = tr; v <= -1 && v < B; ++v, t += 2)
        for (i32 u = L > 0 ? L : 0; u < R; ++u)
            if ((kind & 2) || u < t) at(u, v) = 1;
    // Lower-left and lower-right: from the bottom row upward.
    for (i32 v = B - 1, t = tl; v >= 0 && v >= T; --v, t += 2)
        for (i32 u = L; u <= -1 && u < R; ++u)
            if ((kind & 4) || -u <= t) at(u, v) = 1;
    for (i32 v = B - 1, t = tr; v >= 0 && v >= T; --v, t += 2)
        for (i32 u = L > 0 ? L : 0; u < R; ++u)
            if ((kind & 8) || u < t) at(u, v) = 1;
}

TEST(FootprintMask, EveryKindAndFlagEqualsTheQuarterRules) {
    // The boxes straddle the origin, start on it, or lie wholly to one side of it, so some
    // quarters are empty. The largest is 18 by 18 cells, which still fits the buffer.
    const u32 boxes[][2] = {
        {Pack_XY(-48, -32), Pack_XY(47, 31)},    {Pack_XY(-64, -40), Pack_XY(63, 40)},
        {Pack_XY(-16, -16), Pack_XY(15, 15)},    {Pack_XY(-100, -60), Pack_XY(90, 70)},
        {Pack_XY(-33, -17), Pack_XY(49, 23)},    {Pack_XY(0, 0), Pack_XY(40, 40)},
        {Pack_XY(16, 20), Pack_XY(60, 50)},      {Pack_XY(-60, -50), Pack_XY(-20, -10)},
        {Pack_XY(-150, -150), Pack_XY(149, 149)}};
    for (const auto& box : boxes)
        for (i32 flags : {0x00, 0x01, 0x10, 0x11})
            for (i32 kind = 0; kind < 16; ++kind) {
                // Left uninitialised on purpose of the comparison: the memcmp covers the full
                // buffer, so bytes that BuildFootprintMask does not clear can show up as a
                // mismatch.
                u8 got[FOOTPRINT_MASK_SIZE];
                u8 want[FOOTPRINT_MASK_SIZE];
                ASSERT_EQ(BuildFootprintMask(got, kind, flags, box[0], box[1]), 1);
                Reference_Mask(want, kind, flags, box[0], box[1]);
                ASSERT_EQ(std::memcmp(got, want, sizeof got), 0)
                    << "kind " << kind << " flags " << flags << " box " << Packed_X(box[0]) << ","
                    << Packed_Y(box[0]);
            }
}

std::string Picture(i32 kind, i32 flags, u32 offset, u32 size) {
    u8 mask[FOOTPRINT_MASK_SIZE];
    i32 columns = 0;
    i32 rows = 0;
    EXPECT_EQ(BuildFootprintMask(mask, kind, flags, offset, size, &columns, &rows), 1);
    std::string out;
    for (i32 v = 0; v < rows; ++v) {
        // Rows are packed without gaps, so the returned column count is also the stride.
        for (i32 u = 0; u < columns; ++u) out += mask[v * columns + u] ? '#' : '.';
        out += '/';
    }
    return out;
}

TEST(FootprintMask, DiamondSquareTopAndFullRectangle) {
    // These corners give L = -6, R = 6, T = -4 and B = 4, a picture of 12 by 8. Each side starts
    // at 2 cells, so the rows hold 4, 8, then 12.
    const u32 offset = Pack_XY(-96, -64);
    const u32 size = Pack_XY(95, 63);
    // Kind 0 narrows by two cells per row away from the centre rows.
    EXPECT_EQ(Picture(0, 0, offset, size),
              "....####..../"
              "..########../"
              "############/"
              "############/"
              "############/"
              "############/"
              "..########../"
              "....####..../");
    // Kind 3 sets the bits of both upper quarters, so only the lower half still narrows.
    EXPECT_EQ(Picture(3, 0, offset, size),
              "############/"
              "############/"
              "############/"
              "############/"
              "############/"
              "############/"
              "..########../"
              "....####..../");
    // Half-cell shifts move the edges and narrow the right start.
    EXPECT_EQ(Picture(0, 0x01, Pack_XY(-32, -32), Pack_XY(31, 31)), ".#./###/###/.#./");
    std::string full;
    for (int row = 0; row < 8; ++row) full += "############/";
    EXPECT_EQ(Picture(15, 0, offset, size), full);
}

TEST(FootprintMask, PastTheBufferIsRefusedAndTheCacheFollowsTheRequest) {
    u8 mask[FOOTPRINT_MASK_SIZE];
    // 21 x 20 cells: 420 bytes.
    EXPECT_EQ(BuildFootprintMask(mask, 15, 0, Pack_XY(-160, -160), Pack_XY(175, 159)), 0);
    // The cached lookup reports the same refusal as a null pointer.
    EXPECT_EQ(GetFootprintMask(15, 0, Pack_XY(-160, -160), Pack_XY(175, 159)), nullptr);
    // 20 x 20 cells fit.
    EXPECT_EQ(BuildFootprintMask(mask, 15, 0, Pack_XY(-160, -160), Pack_XY(159, 159)), 1);
    const u8* a = GetFootprintMask(0, 0, Pack_XY(-32, -32), Pack_XY(31, 31));
    ASSERT_NE(a, nullptr);
    // The 4 by 4 mask is copied out because a later request may reuse the memory a points to.
    const std::string first(reinterpret_cast<const char*>(a), 16);
    EXPECT_EQ(GetFootprintMask(0, 0, Pack_XY(-32, -32), Pack_XY(31, 31)), a);
    const u8* b = GetFootprintMask(15, 0, Pack_XY(-32, -32), Pack_XY(31, 31));
    EXPECT_NE(std::string(reinterpret_cast<const char*>(b), 16), first);
    // Index 15 is the lower-right corner of the 16 cells, which kind 0 leaves empty and kind 15
    // fills.
    EXPECT_EQ(b[15], 1);
    EXPECT_EQ(b[16], 0);  // the buffer is cleared past the footprint
}

}  // namespace
