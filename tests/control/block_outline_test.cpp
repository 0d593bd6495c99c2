// A footprint's outline: the edges counted once are exactly the borders
// between a set cell and a clear one or the box's edge, for boxes whose
// width is no multiple of 16 too, and a footprint one cell wide and 399
// long fits the edge buffers.
#include <gtest/gtest.h>

#include <vector>

#include "control/place/place_cursor.h"
#include "core/object/k2object.h"

namespace {

struct OutlineBox {
    i32 width, height;  // pixels
    const char* shape;  // "full", "ring" or "stair"
};

// Cells outside the box count as clear, which makes the box's edge a border. The range checks come
// first so the mask is not read out of bounds.
bool Cell_Set(const std::vector<u8>& mask, i32 columns, i32 rows, i32 c, i32 r) {
    return c >= 0 && r >= 0 && c < columns && r < rows && mask[r * columns + c];
}

// Rows are packed at the footprint's own width, with no fixed stride. The stair sets cell c of row
// r when c <= r: 17 x 64 pixels is 2 x 4 cells, with only the top right one clear.
std::vector<u8> Mask_Of(const OutlineBox& b, i32 columns, i32 rows) {
    std::vector<u8> mask(BLOCK_INFO_BYTES, 0);
    for (i32 r = 0; r < rows; ++r)
        for (i32 c = 0; c < columns; ++c) {
            bool set = true;
            if (std::string(b.shape) == "ring")
                set = r == 0 || c == 0 || r == rows - 1 || c == columns - 1;
            if (std::string(b.shape) == "stair") set = c <= r;
            mask[r * columns + c] = set ? 1 : 0;
        }
    return mask;
}

class BlockOutline : public ::testing::TestWithParam<OutlineBox> {};

TEST_P(BlockOutline, EdgesCountedOnceAreTheMasksBorder) {
    const OutlineBox b = GetParam();
    // The box is centred on the origin, so corners are negative too, and lr is inclusive. A width
    // of 17 runs from -8 to 8 and takes (17 - 1) / 16 + 1 = 2 columns.
    const u32 ul = Pack_XY(-b.width / 2, -b.height / 2);
    const u32 lr = Pack_XY(-b.width / 2 + b.width - 1, -b.height / 2 + b.height - 1);
    const i32 columns = (b.width - 1) / 16 + 1;
    const i32 rows = (b.height - 1) / 16 + 1;
    ASSERT_EQ(FootprintColumns(ul, lr), columns);
    ASSERT_EQ(FootprintRows(ul, lr), rows);
    const std::vector<u8> mask = Mask_Of(b, columns, rows);
    // 7 is no edge count, so an entry the function failed to write would show in the checks past
    // the counts.
    std::vector<u8> h(BLOCK_EDGE_BYTES, 7);
    std::vector<u8> v(BLOCK_EDGE_BYTES, 7);
    ASSERT_EQ(GetBlockOutline(mask.data(), ul, lr, h.data(), BLOCK_EDGE_BYTES, v.data(),
                              BLOCK_EDGE_BYTES),
              1);
    // There are rows + 1 lines of horizontal edges; edge r lies between cells r - 1 and r. An edge
    // between two set cells, or between two clear ones, must not read 1.
    for (i32 r = 0; r <= rows; ++r)
        for (i32 c = 0; c < columns; ++c) {
            const bool border =
                Cell_Set(mask, columns, rows, c, r - 1) != Cell_Set(mask, columns, rows, c, r);
            EXPECT_EQ(h[r * columns + c] == 1, border) << "horizontal " << c << "," << r;
        }
    // Each row has columns + 1 vertical edges, so the stride differs from that of h.
    for (i32 r = 0; r < rows; ++r)
        for (i32 c = 0; c <= columns; ++c) {
            const bool border =
                Cell_Set(mask, columns, rows, c - 1, r) != Cell_Set(mask, columns, rows, c, r);
            EXPECT_EQ(v[r * (columns + 1) + c] == 1, border) << "vertical " << c << "," << r;
        }
    // Past the counts the buffers are cleared, not left as they were.
    EXPECT_EQ(h[(rows + 1) * columns], 0);
    EXPECT_EQ(v[rows * (columns + 1)], 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, BlockOutline,
                         ::testing::Values(OutlineBox{15, 15, "full"}, OutlineBox{17, 33, "full"},
                                           OutlineBox{40, 40, "full"}, OutlineBox{40, 48, "ring"},
                                           OutlineBox{17, 64, "stair"},
                                           OutlineBox{64, 40, "stair"}));

TEST(BlockOutlineLimits, LongestFootprintsFitTheEdgeBuffers) {
    std::vector<u8> mask(BLOCK_INFO_BYTES, 1);
    std::vector<u8> h(BLOCK_EDGE_BYTES);
    std::vector<u8> v(BLOCK_EDGE_BYTES);
    // 1 x 399 and 399 x 1: the long side has 2 x 399 edges.
    EXPECT_EQ(GetBlockOutline(mask.data(), Pack_XY(0, 0), Pack_XY(15, 399 * 16 - 1), h.data(),
                              BLOCK_EDGE_BYTES, v.data(), BLOCK_EDGE_BYTES),
              1);
    // One column: h[0] is the top edge, h[1] is shared by the first two cells and counted twice,
    // h[399] is the bottom. The last row's left and right edges are v[796] and v[797].
    EXPECT_EQ(h[0], 1);
    EXPECT_EQ(h[1], 2);
    EXPECT_EQ(h[399], 1);
    EXPECT_EQ(v[2 * 398], 1);
    EXPECT_EQ(v[2 * 398 + 1], 1);
    EXPECT_EQ(GetBlockOutline(mask.data(), Pack_XY(0, 0), Pack_XY(399 * 16 - 1, 15), h.data(),
                              BLOCK_EDGE_BYTES, v.data(), BLOCK_EDGE_BYTES),
              1);
    // Turned on its side: v[399] closes the single row on the right, and h[797] is the bottom edge
    // of the last cell.
    EXPECT_EQ(v[399], 1);
    EXPECT_EQ(h[399 + 398], 1);
}

TEST(BlockOutlineLimits, MissingBufferAnswersZero) {
    std::vector<u8> mask(BLOCK_INFO_BYTES, 1);
    std::vector<u8> h(BLOCK_EDGE_BYTES);
    // One buffer is left out at a time, so each is checked on its own.
    EXPECT_EQ(
        GetBlockOutline(mask.data(), 0, Pack_XY(31, 31), h.data(), BLOCK_EDGE_BYTES, nullptr, 0),
        0);
    EXPECT_EQ(
        GetBlockOutline(mask.data(), 0, Pack_XY(31, 31), nullptr, 0, h.data(), BLOCK_EDGE_BYTES),
        0);
}

}  // namespace
