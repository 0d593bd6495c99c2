// The triangle scan converter: which rows and columns each triangle covers,
// windings, clipping, texture coordinate limits and the span choice.
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "engine/base/lib_error.h"
#include "platform/process.h"
#include "raster_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// The spans the scan converter hands over, per row: first and last column.
std::map<i32, std::pair<i32, i32>> Spans;
// How often each pixel was written.
std::map<std::pair<i32, i32>, i32> Writes;

// Takes the place of a drawing routine. The scan converter fills Span_Params before each call, and
// both columns belong to the span. A second span in the same row replaces the first in Spans but
// adds to Writes.
void Record_Span() {
    Spans[Span_Params.row] = {Span_Params.first, Span_Params.last};
    for (i32 x = Span_Params.first; x <= Span_Params.last; ++x) ++Writes[{x, Span_Params.row}];
}

class RasterTriangle : public RasterTest {
  protected:
    void SetUp() override {
        RasterTest::SetUp();
        Spans.clear();
        Writes.clear();
        // Has to follow the base class, which sets the span routine back to the plain copy.
        Raster_Span = Record_Span;
    }

    // Forgets the spans of the triangle before but not the write counts. The texture coordinates
    // are zero because the recorder reads no texels.
    std::map<i32, std::pair<i32, i32>> Draw(RasterCorner a, RasterCorner b, RasterCorner c) {
        Spans.clear();
        i32 u[3] = {}, v[3] = {};
        Raster_Draw_Triangle(&a, &b, &c, u, v);
        return Spans;
    }
};

using SpanMap = std::map<i32, std::pair<i32, i32>>;

TEST_F(RasterTriangle, ClockwiseIsDrawnCounterClockwiseOnlyWhenDoubleSided) {
    Raster_Viewport = RasterViewport{0, 0, W - 1, H - 1};
    RasterCorner top{20, 0}, right{30, 10}, left{10, 10};
    SpanMap clockwise = Draw(top, right, left);
    // Rows 1 to 9 remain, since the row of the lowest corners is left out too. In row 1 the edges
    // are at 19 and 21 and the right one is excluded, which gives 19 to 20.
    EXPECT_EQ(clockwise.size(), 9u);  // the top row has no width
    EXPECT_EQ(clockwise[1], std::make_pair(19, 20));
    EXPECT_TRUE(Draw(top, left, right).empty());

    Raster_Set_Double_Sided(1);
    EXPECT_EQ(Draw(top, right, left), clockwise);
    EXPECT_EQ(Draw(top, left, right), clockwise);
}

TEST_F(RasterTriangle, TheSpecimenTrianglesCoverTheirRows) {
    // (0, 0), (10, 10), (-10, 10) clipped at the viewport's left edge.
    SpanMap spans = Draw({0, 0}, {10, 10}, {-10, 10});
    ASSERT_EQ(spans.size(), 9u);  // row 0 has no width
    // The right edge is at x = row and is excluded, so row 4 ends at column 3. The left edge is
    // negative and is cut to 0.
    for (i32 row = 1; row < 10; ++row) EXPECT_EQ(spans[row], std::make_pair(0, row - 1)) << row;

    // The right edge moves 2.5 columns per row: 10, 7.5, 5 and 2.5. Dropping the fraction and
    // leaving out the edge column gives the ends 9, 6, 4 and 1. Row 9, the lowest corner, is not
    // drawn.
    EXPECT_EQ(Draw({0, 5}, {10, 5}, {0, 9}),
              (SpanMap{{5, {0, 9}}, {6, {0, 6}}, {7, {0, 4}}, {8, {0, 1}}}));
    // Corners on one line enclose no area, so double-sided drawing must not bring them back.
    EXPECT_TRUE(Draw({0, 5}, {10, 5}, {20, 5}).empty());
    Raster_Set_Double_Sided(1);
    EXPECT_TRUE(Draw({0, 5}, {10, 5}, {20, 5}).empty());
}

TEST_F(RasterTriangle, SpansEndBeforeTheViewportsRightEdgeAndBottomRow) {
    EXPECT_EQ(Draw({2, 0}, {7, 0}, {2, 10})[0], std::make_pair(2, 6));
    Raster_Viewport.x1 = 5;
    // The viewport's right column is excluded like a triangle's right edge: a limit of 5 ends the
    // span at 4. The flat filler, by contrast, fills that column.
    EXPECT_EQ(Draw({2, 0}, {7, 0}, {2, 10})[0], std::make_pair(2, 4));

    // The bottom row of the target is never reached; rows outside the
    // viewport are stepped over, not drawn.
    SpanMap tall = Draw({0, 0}, {40, 100}, {0, 100});
    EXPECT_EQ(tall.rbegin()->first, H - 2);
    Raster_Viewport = RasterViewport{10, 10, 30, 20};
    // The slanted edge is at x = 2 * row: row 10 ends at 19, and from row 15 on the viewport cuts
    // the spans at 29. Its bottom row, 20, is drawn because it is not the last row of the target.
    SpanMap clipped = Draw({0, 0}, {200, 100}, {0, 100});
    ASSERT_FALSE(clipped.empty());
    EXPECT_EQ(clipped.begin()->first, 10);
    EXPECT_EQ(clipped.rbegin()->first, 20);
    for (auto& [row, span] : clipped) {
        EXPECT_EQ(span.first, 10);
        EXPECT_LE(span.second, 29);
    }
    // The first triangle starts one row below the viewport and the second ends one row above it.
    EXPECT_TRUE(Draw({0, 21}, {40, 30}, {0, 30}).empty());
    EXPECT_TRUE(Draw({0, 0}, {40, 9}, {0, 9}).empty());
}

TEST_F(RasterTriangle, CornersBeyondTheEdgeStepLimitsAreNotDrawn) {
    // 32767 is accepted in x. The refused triangles have two corners 40000 apart, a y of -40000
    // and an x of 40000, so the distance between corners is limited as well as their position.
    EXPECT_FALSE(Draw({0, 0}, {32767, 40}, {0, 40}).empty());
    EXPECT_TRUE(Draw({-20000, 0}, {20000, 40}, {0, 40}).empty());  // 40000 apart
    EXPECT_TRUE(Draw({0, -40000}, {10, 40}, {0, 40}).empty());
    EXPECT_TRUE(Draw({0, 0}, {40000, 40}, {0, 40}).empty());
}

// Two clockwise halves of a quad share the diagonal: every pixel inside is
// written exactly once.
TEST_F(RasterTriangle, QuadHalvesNeitherOverlapNorLeaveAGap) {
    // The fixed seed gives the same quads on each run.
    std::mt19937 random(11);
    // The range reaches past all sides of the 64 x 48 target, so clipped quads are tested as well.
    std::uniform_int_distribution<i32> coord(-10, 70);
    i32 tested = 0;
    while (tested < 300) {
        RasterCorner p[4];
        for (RasterCorner& c : p) c = {coord(random), coord(random)};
        // The sign of the turn at the middle one of three corners, positive for a right turn while
        // y grows downward. The products are taken in 64 bits. Four positive turns make the quad
        // clockwise and convex, and three corners on one line give zero and are skipped.
        auto cross = [&](i32 i) {
            const RasterCorner &a = p[i], &b = p[(i + 1) % 4], &c = p[(i + 2) % 4];
            return i64{b.x - a.x} * (c.y - b.y) - i64{b.y - a.y} * (c.x - b.x);
        };
        // Clockwise on the screen (y down) and convex.
        if (cross(0) <= 0 || cross(1) <= 0 || cross(2) <= 0 || cross(3) <= 0) continue;
        ++tested;
        // Cleared once per quad and not between its halves, so a pixel drawn by both counts 2. The
        // diagonal is the right edge of one half, which leaves its column out, and the left edge
        // of the other, which draws it.
        Writes.clear();
        i32 u[3] = {}, v[3] = {};
        Raster_Draw_Triangle(&p[0], &p[1], &p[2], u, v);
        Raster_Draw_Triangle(&p[0], &p[2], &p[3], u, v);
        for (auto& [pixel, count] : Writes)
            ASSERT_EQ(count, 1) << pixel.first << "," << pixel.second;
        // No gap: every row's pixels form one run.
        std::map<i32, std::set<i32>> rows;
        for (auto& [pixel, count] : Writes) rows[pixel.second].insert(pixel.first);
        // The columns of a row are distinct and sorted, so the row has no hole exactly when last -
        // first + 1 equals their number.
        for (auto& [row, xs] : rows)
            ASSERT_EQ(*xs.rbegin() - *xs.begin() + 1, static_cast<i32>(xs.size())) << row;
    }
}

class RasterTexturing : public RasterTest {
  protected:
    // A 64-texel texture whose texel is its column + 64 x its row.
    void SetUp() override {
        RasterTest::SetUp();
        texture.resize(64 * 64);
        // The values run to 4095 and fit 16 bits. The fixture's plain copy writes them unchanged,
        // so a pixel tells which texel was read.
        for (i32 i = 0; i < 64 * 64; ++i) texture[i] = static_cast<u16>(i);
        ASSERT_EQ(Raster_Set_Texture(reinterpret_cast<const u8*>(texture.data()), 64), 1);
    }
    std::vector<u16> texture;
};

TEST_F(RasterTexturing, CoordinatesAreLimitedToTheTextureAndWrittenBack) {
    // Coordinates are fractions of the texture with 65536 as 1.0. For 64 texels, a shift right by
    // 10 gives the column: 65470 >> 10 = 63, while 65536 would give 64, one past the end.
    RasterCorner a{0, 0}, b{20, 0}, c{0, 20};
    struct Case {
        i32 given;
        i32 kept;
        i32 texel;  // column or row read
    } cases[] = {{65536, 65470, 63}, {1 << 30, 65470, 63}, {-1, 0, 0}, {-(1 << 30), 0, 0}};
    for (const Case& k : cases) {
        std::fill(page.begin(), page.end(), BACKGROUND);
        // The arrays are made anew for each case because the call writes the limited values back
        // into them.
        i32 u[3] = {k.given, k.given, k.given};
        i32 v[3] = {k.given, k.given, k.given};
        Raster_Draw_Triangle(&a, &b, &c, u, v);
        for (i32 i = 0; i < 3; ++i) EXPECT_EQ(u[i], k.kept) << k.given;
        for (i32 i = 0; i < 3; ++i) EXPECT_EQ(v[i], k.kept) << k.given;
        // For the upper limit this is 63 * 64 + 63 = 4095, the last texel, and for the lower limit
        // texel 0.
        EXPECT_EQ(At(0, 0), k.texel * 64 + k.texel) << k.given;
        EXPECT_EQ(At(5, 10), k.texel * 64 + k.texel) << k.given;
    }
}

TEST_F(RasterTexturing, TexelsFollowTheCornersCoordinates) {
    // u runs 0..0.5 across 32 columns, v 0..0.5 down 32 rows: texel = pixel.
    RasterCorner a{0, 0}, b{32, 0}, c{0, 32};
    // 32768 over 32 pixels is 1024 a pixel, exactly one texel of 64. At (10, 3) u is 10240 and v
    // is 3072, which gives column 10 and row 3, texel 202.
    i32 u[3] = {0, 32768, 0}, v[3] = {0, 0, 32768};
    Raster_Draw_Triangle(&a, &b, &c, u, v);
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(10, 3), 3 * 64 + 10);
    EXPECT_EQ(At(20, 10), 10 * 64 + 20);
    EXPECT_EQ(At(31, 0), 31);
    EXPECT_EQ(At(32, 0), BACKGROUND);
}

TEST_F(RasterTexturing, AnUnsupportedSizeKeepsTheCurrentTexture) {
    const RasterTexture before = Raster_Texture;
    std::vector<u16> other(48 * 48);
    // 48 is not a power of two; 8 and 512 are, but lie outside the accepted sizes from 16 to 256.
    // A refused size must leave the old pointer and size in place, so later triangles still have a
    // texture that fits.
    for (i32 size : {48, 0, -16, 512, 8}) {
        EXPECT_EQ(Raster_Set_Texture(reinterpret_cast<const u8*>(other.data()), size), 0) << size;
        EXPECT_EQ(Raster_Texture.pixels, before.pixels);
        EXPECT_EQ(Raster_Texture.log2Size, 6);
    }
    for (i32 L = 4; L <= 8; ++L) {
        // Nothing is drawn with these settings, so the buffer need not be as large as the size
        // given.
        EXPECT_EQ(Raster_Set_Texture(reinterpret_cast<const u8*>(other.data()), 1 << L), 1);
        EXPECT_EQ(Raster_Texture.log2Size, L);
        // The shift takes a 16-bit fraction down to L bits, for example 16 - 6 = 10 for 64 texels.
        EXPECT_EQ(Raster_Texture.columnShift, 16 - L);
    }
}

TEST_F(RasterTest, SpanKindsSelectTheirRoutinesAndParameters) {
    // The screen format is RGB565 here, so the rows with that format choose by kind among the
    // opaque and blended routines. For the shade format, kinds 0 and 3 share one routine and 5 has
    // its own.
    struct Case {
        i32 format, kind;
        SpanRoutine routine;
    } cases[] = {
        {PIXEL_SHADE_RGB, 5, Span_Alpha_Or},    {PIXEL_SHADE_RGB, 3, Span_Alpha_Blend},
        {PIXEL_SHADE_RGB, 0, Span_Alpha_Blend}, {PIXEL_RGB565, 0, Span_Shaded},
        {PIXEL_RGB565, 1, Span_Half},           {PIXEL_RGB565, 2, Span_Tinted},
        {PIXEL_RGB565, 3, Span_Shaded_Blend},   {PIXEL_RGB565, 4, Span_Tinted_Blend},
        {PIXEL_RGB565, 7, Span_Flat_Blend},     {PIXEL_RGB565, 8, Span_Flat_Add},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Raster_Select_Span(k.format, k.kind, 0xABCD), 1);
        EXPECT_EQ(Raster_Span, k.routine) << k.format << " " << k.kind;
    }
    // For kind 0 the shade is bits 4 to 7 of the last argument, F in 0x12F5. Kind 2 takes all 16
    // bits as a colour.
    Raster_Select_Span(PIXEL_RGB565, 0, 0x12F5);
    EXPECT_EQ(Span_Params.shade, 0xF);
    Raster_Select_Span(PIXEL_RGB565, 2, 0x1234);
    EXPECT_EQ(Span_Params.colour, 0x1234);
}

TEST(RasterSelectFatal, PairsWithoutARoutineEndTheProgram) {
    // The first three rows have the screen's own format but a kind without a routine. The others
    // have a format that differs from the screen's.
    struct Case {
        i32 format, kind;
    } cases[] = {{PIXEL_RGB565, 5}, {PIXEL_RGB565, 6},   {PIXEL_RGB565, 9}, {PIXEL_PALETTE8, 0},
                 {PIXEL_RGB555, 0}, {PIXEL_ARGB4444, 0}, {PIXEL_SCREEN, 0}};
    for (const Case& k : cases) {
        // Each pair gets its own directory and child, since the first refusal ends the process and
        // the log must hold that one error.
        TempDir dir(true);
        ChildResult r = Run_In_Child([&] {
            // This test has no fixture, so the child sets the screen format itself before the
            // call.
            Screen_Format = PIXEL_RGB565;
            Raster_Select_Span(k.format, k.kind, 0);
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE)) << k.format << " " << k.kind;
        EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #2000095\n")
            << k.format << " " << k.kind;
    }
    // Format 9 is refused even when it were the screen format.
    TempDir dir(true);
    ChildResult r = Run_In_Child([] {
        Screen_Format = PIXEL_PALETTE8;
        Raster_Select_Span(PIXEL_PALETTE8, 0, 0);
    });
    EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #2000095\n");
}

}  // namespace
