// The flat triangle filler and the sprite row drawer.
#include <algorithm>

#include "raster_fixture.h"

namespace {

constexpr u16 FILL = 0x7BEF;

class RasterFlat : public RasterTest {
  protected:
    // Per row, the first and last filled column; -1, -1 for an empty row.
    std::vector<std::pair<i32, i32>> Rows() {
        std::vector<std::pair<i32, i32>> rows;
        for (i32 y = 0; y < H; ++y) {
            i32 first = -1, last = -1;
            for (i32 x = 0; x < W; ++x) {
                if (At(x, y) != FILL) continue;
                if (first < 0) first = x;
                last = x;
            }
            rows.push_back({first, last});
        }
        return rows;
    }
    // Starts from an empty page, so the rows show this triangle alone. The filler answers 1 even
    // when it draws nothing, as for an unlocked page or corners too far apart.
    std::vector<std::pair<i32, i32>> Fill(RasterCorner a, RasterCorner b, RasterCorner c) {
        std::fill(page.begin(), page.end(), BACKGROUND);
        EXPECT_EQ(Raster_Flat_Triangle(&a, &b, &c, FILL), 1);
        return Rows();
    }
};

TEST_F(RasterFlat, FillsEveryEdgeInclusiveInBothWindings) {
    auto rows = Fill({0, 0}, {4, 0}, {0, 4});
    // Both ends belong to the row: the slanted edge passes x = 4 - y, so row 1 covers columns 0 to
    // 3 and row 4 the single column 0.
    for (i32 y = 0; y <= 4; ++y) EXPECT_EQ(rows[y], std::make_pair(0, 4 - y)) << y;
    EXPECT_EQ(rows[5], std::make_pair(-1, -1));
    EXPECT_EQ(Fill({0, 0}, {0, 4}, {4, 0}), rows);

    auto big = Fill({30, 2}, {50, 30}, {5, 40});
    EXPECT_EQ(Fill({5, 40}, {50, 30}, {30, 2}), big);
    // The top corner gives a row of one pixel, and the row of the lowest corner, 40, is filled as
    // well.
    EXPECT_EQ(big[2], std::make_pair(30, 30));
    EXPECT_EQ(big[1], std::make_pair(-1, -1));
    EXPECT_NE(big[40].first, -1);
}

TEST_F(RasterFlat, ClipsToTheViewportAndThePage) {
    Raster_Viewport = RasterViewport{10, 5, 20, 15};
    // The slanted edge is x + y = 40. The far corner of the viewport has 20 + 15 = 35 and lies
    // inside, so each row of the viewport is filled from end to end.
    auto rows = Fill({0, 0}, {40, 0}, {0, 40});
    for (i32 y = 0; y < H; ++y) {
        if (y < 5 || y > 15) {
            EXPECT_EQ(rows[y], std::make_pair(-1, -1)) << y;
        } else {
            EXPECT_EQ(rows[y], std::make_pair(10, 20)) << y;
        }
    }
    // A viewport reaching past the page: only the page's rows are filled.
    Raster_Viewport = RasterViewport{0, 0, 799, 599};
    Screen_Width = W;
    // The screen is made eight rows shorter than the buffer, so a row filled too many lands in
    // memory the test can read. The triangle covers the whole page: at row 39 its slanted edge is
    // near x = 116.
    Screen_Height = H - 8;
    rows = Fill({-100, -100}, {200, -100}, {-100, 400});
    for (i32 y = 0; y < H - 8; ++y) EXPECT_EQ(rows[y], std::make_pair(0, W - 1)) << y;
    for (i32 y = H - 8; y < H; ++y) EXPECT_EQ(rows[y], std::make_pair(-1, -1)) << y;
}

TEST_F(RasterFlat, FillsOnlyALockedPageAndCornersWithinTheLimits) {
    // A distance of 32767 is accepted. The next two calls have a distance of 40000, first between
    // corners that are each small enough, then with one corner that is itself too large.
    EXPECT_EQ(Fill({0, 0}, {32767, 0}, {0, 20})[10].first, 0);
    EXPECT_EQ(Fill({-20000, 0}, {20000, 0}, {0, 20})[10].first, -1);  // 40000 apart
    EXPECT_EQ(Fill({0, 0}, {40000, 0}, {0, 20})[10].first, -1);
    // A null entry in the page table stands for a page that is not locked.
    pages[1] = nullptr;
    EXPECT_EQ(Fill({0, 0}, {4, 0}, {0, 4})[0].first, -1);
    pages[1] = reinterpret_cast<u8*>(page.data());
    Raster_Flat_Page = 2;  // past the page count
    EXPECT_EQ(Fill({0, 0}, {4, 0}, {0, 4})[0].first, -1);
}

TEST_F(RasterFlat, OddAndEvenEndsAreFilledExactly) {
    for (i32 left = 0; left < 4; ++left) {
        // Runs of one to five pixels from both odd and even starts. A filler that writes two
        // pixels at a time has to treat an odd first or last pixel separately, and must not touch
        // the one after the end.
        for (i32 right = left; right < left + 5; ++right) {
            std::fill(page.begin(), page.end(), BACKGROUND);
            RasterCorner a{left, 3}, b{right, 3}, c{right, 4};
            Raster_Flat_Triangle(&a, &b, &c, FILL);
            EXPECT_EQ(Rows()[3], std::make_pair(left, right)) << left << " " << right;
            EXPECT_EQ(At(right + 1, 3), BACKGROUND);
        }
    }
}

class RasterSprite : public RasterTest {
  protected:
    // A 32 x 32 opaque ARGB 4444 sprite, each texel different.
    void SetUp() override {
        // The base class has to go first: it builds the pixel tables and clears the texture that
        // is set below.
        RasterTest::SetUp();
        sprite.resize(32 * 32);
        // The top four bits are full alpha. The index stays below 1024 and fits the twelve colour
        // bits, so no two texels are equal.
        for (i32 i = 0; i < 32 * 32; ++i) sprite[i] = static_cast<u16>(0xF000 | i);
        ASSERT_EQ(Raster_Set_Texture(reinterpret_cast<const u8*>(sprite.data()), 32), 1);
    }
    // The expected pixel: the alpha bits are masked off, the colour is converted to the screen
    // format and then taken at shade level 15.
    u16 Texel_Pixel(i32 column, i32 row) {
        return Shade_Table[Pixel4444_Table[sprite[row * 32 + column] & 0x0fff]][15];
    }
    std::vector<u16> sprite;
};

TEST_F(RasterSprite, LeftClipStartsAtTheMatchingTexel) {
    // Eight of the 32 columns fall off the left side, so column 0 shows texel 8 and the remaining
    // 24 end at column 23.
    Raster_Draw_Sprite_Rows(-8, 4, 32, 32);
    for (i32 row = 0; row < 32 && 4 + row < H; ++row) {
        EXPECT_EQ(At(0, 4 + row), Texel_Pixel(8, row)) << row;
        EXPECT_EQ(At(23, 4 + row), Texel_Pixel(31, row)) << row;
        EXPECT_EQ(At(24, 4 + row), BACKGROUND) << row;
    }
    EXPECT_EQ(At(0, 3), BACKGROUND);
}

TEST_F(RasterSprite, ClipsRightAndBottomButDrawsAboveTheViewportsTop) {
    Raster_Viewport = RasterViewport{0, 10, 20, 15};
    Raster_Draw_Sprite_Rows(10, 0, 32, 32);
    EXPECT_EQ(At(10, 0), Texel_Pixel(0, 0));  // above the viewport's top: drawn
    // The right and bottom limits of the viewport are drawn: column 20 shows texel 20 - 10 = 10,
    // and column 21 is left alone.
    EXPECT_EQ(At(20, 15), Texel_Pixel(10, 15));
    EXPECT_EQ(At(21, 15), BACKGROUND);
    EXPECT_EQ(At(10, 16), BACKGROUND);
    // Off the target above and to the left: rows and columns are skipped.
    Raster_Viewport = RasterViewport{0, 0, W - 1, H - 1};
    std::fill(page.begin(), page.end(), BACKGROUND);
    // Ends at column -9, so it draws nothing. Had it drawn, row 22 would not be background below,
    // because the second sprite stops at row 21.
    Raster_Draw_Sprite_Rows(-40, 0, 32, 32);
    Raster_Draw_Sprite_Rows(0, -10, 32, 32);
    EXPECT_EQ(At(0, 0), Texel_Pixel(0, 10));
    EXPECT_EQ(At(0, 21), Texel_Pixel(0, 31));
    EXPECT_EQ(At(0, 22), BACKGROUND);
}

}  // namespace
