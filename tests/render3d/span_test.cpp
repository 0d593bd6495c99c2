// The eleven span routines against a per-pixel reference of their pixel
// operations, over random spans, levels and texels, in each 16-bit screen
// layout; and the cases at the ends of their ranges.
#include <random>

#include "raster_fixture.h"

namespace {

constexpr i32 TEX_L = 5;  // 32-texel textures
// A power of two, because the reference wraps columns with the mask TEX_SIZE - 1 and steps rows
// with a shift by TEX_L.
constexpr i32 TEX_SIZE = 1 << TEX_L;

struct SpanCase {
    const char* name;
    SpanRoutine routine;
};

const SpanCase SPAN_ROUTINES[] = {
    {"Copy", Span_Copy},
    {"Shaded", Span_Shaded},
    {"Half", Span_Half},
    {"Tinted", Span_Tinted},
    {"Shaded_Blend", Span_Shaded_Blend},
    {"Tinted_Blend", Span_Tinted_Blend},
    {"Flat_Blend", Span_Flat_Blend},
    {"Flat_Add", Span_Flat_Add},
    {"Alpha_Blend", Span_Alpha_Blend},
    {"Alpha_Or", Span_Alpha_Or},
    {"Sprite_4444", Span_Sprite_4444},
};

// Adds one and a half times each component of s to d and stops at 31, so a full component never
// carries into its neighbour. The product is halved as an integer: 5 adds 15 / 2 = 7, and 20 plus
// a source of 10 gives 35, which becomes 31.
u16 Component_Add(u16 d, u16 s) {
    const i32 masks[3] = {Red_Mask, Green_Mask, Blue_Mask};
    const u8 shifts[3] = {Red_Shift, Green_Shift, Blue_Shift};
    u16 out = 0;
    for (i32 k = 0; k < 3; ++k) {
        i32 dc = (d & masks[k]) >> shifts[k];
        i32 sc = (s & masks[k]) >> shifts[k];
        out |= static_cast<u16>(std::min(31, dc + 3 * sc / 2) << shifts[k]);
    }
    return out;
}

class SpanRoutines : public RasterTest, public ::testing::WithParamInterface<i32> {
  protected:
    void SetUp() override {
        RasterTest::SetUp();
        Use_Format(GetParam());
        screen.resize(TEX_SIZE * TEX_SIZE);
        // The shade-byte texture holds three bytes a texel: the alpha byte, then the colour with
        // its low byte first.
        shadeBytes.resize(3 * TEX_SIZE * TEX_SIZE);
        // Sprite texels are counted from column first, which can be as low as -6, so the highest
        // index used is W - 1 + 6 = W + 5.
        sprite.resize(W * 4);
    }

    void Randomise(std::mt19937& random) {
        for (u16& t : screen) t = static_cast<u16>(random());
        for (u8& b : shadeBytes) b = static_cast<u8>(random());
        for (u16& t : sprite) t = static_cast<u16>(random());
        // The page is refilled too, because the blending routines read the pixel they replace.
        for (u16& p : page) p = static_cast<u16>(random());
    }

    // The page pixel d after one pixel of the routine, texel index i, sprite texel s.
    u16 Reference(SpanRoutine r, u16 d, u32 index, u16 spriteTexel) {
        const SpanParams& p = Span_Params;
        // T is used directly as a level from 0 to 15, while K takes the high four bits, so a
        // translucency of 0xF0 gives K = 15. Only Span_Flat_Add uses K.
        const i32 S = p.shade, T = p.translucency, K = (p.translucency & 0xf0) >> 4;
        const u16 C = p.colour;
        const u16 t = screen[index];
        const u8 sb = shadeBytes[3 * index];
        const u16 c = static_cast<u16>(shadeBytes[3 * index + 1] | shadeBytes[3 * index + 2] << 8);
        // The level sits in bits 1 to 4, and bit 0 is ignored: 0x1E gives 15 and 0x01 gives 0.
        const i32 a = (sb & 0x1e) >> 1;
        if (r == Span_Copy) return t;
        if (r == Span_Shaded) return Shade_Table[t][S];
        if (r == Span_Half) return ((t & Half_Mask) >> 1) + ((d & Half_Mask) >> 1);
        // The texel only chooses the level through its luma; the colour itself comes from C.
        if (r == Span_Tinted) return Shade_Table[C][Luma_Table[t]];
        // The two levels add up to 15, so at T = 15 only the source is left and at T = 0 only the
        // page.
        if (r == Span_Shaded_Blend)
            return Shade_Table[Shade_Table[t][S]][T] + Shade_Table[d][15 - T];
        if (r == Span_Tinted_Blend)
            return Shade_Table[Shade_Table[C][Luma_Table[t]]][T] + Shade_Table[d][15 - T];
        if (r == Span_Flat_Blend) return Shade_Table[C][T] + Shade_Table[d][15 - T];
        if (r == Span_Flat_Add) return Component_Add(d, Shade_Table[C][K]);
        if (r == Span_Alpha_Blend) return Shade_Table[c][a] + Shade_Table[d][15 - a];
        // The page pixel is not dimmed here; its bits are merged with those of the shaded texel.
        if (r == Span_Alpha_Or) return Shade_Table[c][a] | d;
        // The last routine in the table falls through to here. The top four bits of a sprite texel
        // are its alpha, and the low twelve look up its colour.
        const i32 sa = spriteTexel >> 12;
        return Shade_Table[Pixel4444_Table[spriteTexel & 0x0fff]][sa] + Shade_Table[d][15 - sa];
    }

    // The page after the span, pixel by pixel, from the routine's table.
    std::vector<u16> Expected(SpanRoutine r) {
        // Works on a copy of the page, so it has to be called before the routine under test
        // changes the page.
        std::vector<u16> out = page;
        const SpanParams& p = Span_Params;
        if (p.row < 0 || p.row >= H) return out;
        const bool shadeBytesRead = r == Span_Alpha_Blend || r == Span_Alpha_Or;
        u32 v0 = static_cast<u32>(p.v);
        // Wraps the start row to one texture height, so a start at row 69 becomes row 5. Rows
        // reached by later steps are not wrapped.
        if (shadeBytesRead) v0 &= (u32{TEX_SIZE} << 16) - 1;
        for (i32 x = std::max(p.first, 0); x <= std::min(p.last, W - 1); ++x) {
            // Counted from first and not from the clipped start: a span from column -6 reaches
            // column 0 with k = 6, its texture coordinates already six steps along.
            const u32 k = static_cast<u32>(x - p.first);
            // Unsigned arithmetic, so that a random u may pass the 32-bit limit and wrap, where
            // signed overflow would be undefined.
            const u32 u = static_cast<u32>(p.u) + k * static_cast<u32>(p.du);
            const u32 v = v0 + k * static_cast<u32>(p.dv);
            // Only the column is masked, so v must keep its row inside the texture for the whole
            // span.
            const u32 index = ((v >> 16) << TEX_L) + ((u >> 16) & (TEX_SIZE - 1));
            u16& d = out[static_cast<size_t>(p.row) * W + x];
            d = Reference(r, d, index, p.sprite[k]);
        }
        return out;
    }

    void Use_Texture(SpanRoutine r) {
        // Called once for each routine. Randomise later rewrites these buffers in place without
        // resizing them, so the pointer stays good for all rounds.
        const u8* pixels = r == Span_Alpha_Blend || r == Span_Alpha_Or
                               ? shadeBytes.data()
                               : reinterpret_cast<const u8*>(screen.data());
        ASSERT_EQ(Raster_Set_Texture(pixels, TEX_SIZE), 1);
    }

    std::vector<u16> screen;
    std::vector<u8> shadeBytes;
    std::vector<u16> sprite;
};

TEST_P(SpanRoutines, EveryRoutineMatchesItsPixelTable) {
    // Seeding with the screen layout makes a failing round repeat on the next run.
    std::mt19937 random(GetParam());
    auto in = [&](i32 lo, i32 hi) { return std::uniform_int_distribution<i32>(lo, hi)(random); };
    for (const SpanCase& r : SPAN_ROUTINES) {
        Use_Texture(r.routine);
        for (i32 round = 0; round < 200; ++round) {
            Randomise(random);
            SpanParams& p = Span_Params;
            p.row = in(-2, H + 1);
            p.first = in(-6, W + 2);
            // Last can fall up to three columns before first, which gives empty spans, or run past
            // the right edge.
            p.last = p.first + in(-3, W + 8);
            const i32 n = std::max(p.last - p.first, 0);
            // Rows stay inside the texture over the whole span (only the
            // shade-byte spans wrap their start row); columns may wrap.
            p.u = static_cast<i32>(random());
            p.du = in(-4 * 65536, 4 * 65536);
            p.v = in(0, TEX_SIZE * 65536 - 1);
            // Dividing by n + 1 keeps v inside the texture after n steps. From row 10 with n = 9,
            // the lowest step is -65536, one row a pixel, which ends at row 1.
            p.dv = n == 0 ? 0 : in(-p.v / (n + 1), (TEX_SIZE * 65536 - 1 - p.v) / (n + 1));
            // Moves the start up by whole texture heights only after dv was chosen, so the wrapped
            // start row still fits the step.
            if (r.routine == Span_Alpha_Blend || r.routine == Span_Alpha_Or)
                p.v += in(0, 3) * TEX_SIZE * 65536;
            p.shade = in(0, 15);
            p.colour = static_cast<u16>(random());
            // Flat_Add reads the high four bits and so takes a whole byte; the others need 0 to
            // 15, or 15 - T would fall below zero.
            p.translucency = r.routine == Span_Flat_Add ? in(0, 255) : in(0, 15);
            p.sprite = sprite.data();  // the texel of column first
            // Must come before the routine runs, since both have to start from the same page.
            const std::vector<u16> expected = Expected(r.routine);
            r.routine();
            ASSERT_EQ(page, expected) << r.name << " round " << round << " row " << p.row
                                      << " first " << p.first << " last " << p.last;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenLayouts, SpanRoutines,
                         ::testing::Values(PIXEL_RGB565, PIXEL_RGB555, PIXEL_BGR565));

}  // namespace

namespace {

// One span on a single page pixel or a short run, for the ends of the ranges.
class SpanEdges : public RasterTest {
  protected:
    void SetUp() override {
        RasterTest::SetUp();
        texels.assign(16 * 16, 0);
        ASSERT_EQ(Raster_Set_Texture(reinterpret_cast<const u8*>(texels.data()), 16), 1);
    }
    // Sets the place of the span only; texture coordinates and levels stay as they were.
    void Span(i32 row, i32 first, i32 last) {
        Span_Params.row = row;
        Span_Params.first = first;
        Span_Params.last = last;
    }
    std::vector<u16> texels;
};

TEST_F(SpanEdges, LengthAndRowLimits) {
    // Assigning the same number of texels reuses the vector's storage, so the pointer given in
    // SetUp still holds.
    texels.assign(texels.size(), 0x1234);
    // Last is inclusive, so equal ends draw one pixel.
    Span(3, 7, 7);
    Span_Copy();
    EXPECT_EQ(At(6, 3), BACKGROUND);
    EXPECT_EQ(At(7, 3), 0x1234);
    EXPECT_EQ(At(8, 3), BACKGROUND);
    const std::vector<u16> before = page;
    for (i32 row : {-1, H}) {
        Span(row, 0, W - 1);
        Span_Copy();
    }
    Span(5, 9, 8);
    Span_Copy();
    EXPECT_EQ(page, before);
    // Past the target's right edge the span stops at its last column.
    Span(4, W - 2, W + 50);
    Span_Copy();
    EXPECT_EQ(At(W - 1, 4), 0x1234);
    // Rows follow each other in the page, so a write past column W - 1 of row 4 would show up
    // here.
    EXPECT_EQ(At(0, 5), BACKGROUND);
}

TEST_F(SpanEdges, AnEightHundredPixelSpanRunsEveryStep) {
    std::vector<u16> wide(800 * 2, BACKGROUND);
    // The pitch is in bytes: 800 pixels of two bytes make 1600.
    Raster_Set_Target(reinterpret_cast<u8*>(wide.data()), 800, 2, 1600);
    for (i32 i = 0; i < 16; ++i) texels[i] = static_cast<u16>(0x100 + i);
    // One texel a pixel in 16.16 fixed point, so column 17 shows texel 17 mod 16 = 1, which is
    // 0x101.
    Span_Params.du = 65536;
    Span(1, 0, 799);
    Span_Copy();
    for (i32 x = 0; x < 800; ++x) ASSERT_EQ(wide[800 + x], 0x100 + x % 16) << x;
    for (i32 x = 0; x < 800; ++x) ASSERT_EQ(wide[x], BACKGROUND) << x;
}

TEST_F(SpanEdges, LevelsAtTheEndsOfTheirRanges) {
    const u16 white = static_cast<u16>(Pack_Pixel(31, 31, 31));
    // The components are even, so halving loses nothing: 10 / 2 + 10 / 2 is 10 again.
    const u16 grey = static_cast<u16>(Pack_Pixel(10, 20, 6));
    texels.assign(texels.size(), grey);
    struct Case {
        const char* name;
        SpanRoutine routine;
        i32 shade, translucency;
        u16 colour, page, expected;
    } cases[] = {
        {"shaded 15 copies", Span_Shaded, 15, 0, 0, BACKGROUND, grey},
        {"shaded 0 is black", Span_Shaded, 0, 0, 0, BACKGROUND, 0},
        {"flat blend 15 writes the colour", Span_Flat_Blend, 0, 15, grey, white, grey},
        {"flat blend 0 keeps the page", Span_Flat_Blend, 0, 0, grey, grey, grey},
        {"flat add 0 keeps the page", Span_Flat_Add, 0, 0, white, grey, grey},
        {"flat add 0xF0 of white saturates", Span_Flat_Add, 0, 0xF0, white, grey, white},
        {"half of equal even colours", Span_Half, 0, 0, 0, grey, grey},
    };
    for (const Case& k : cases) {
        // Every case sets all levels, including those its routine does not read, so none carries
        // over from the case before.
        Span_Params.shade = k.shade;
        Span_Params.translucency = k.translucency;
        Span_Params.colour = k.colour;
        At(2, 2) = k.page;
        Span(2, 2, 2);
        k.routine();
        EXPECT_EQ(At(2, 2), k.expected) << k.name;
    }
}

TEST_F(SpanEdges, AlphaOfShadeByteAndSpriteTexels) {
    const u16 colour = static_cast<u16>(Pack_Pixel(12, 2, 30));
    const u16 under = static_cast<u16>(Pack_Pixel(4, 8, 16));
    std::vector<u8> bytes(3 * 16 * 16);
    // Fills every texel with one alpha byte and the same colour, then replaces the 16-bit texture
    // that SetUp installed.
    auto shade_byte = [&](u8 s) {
        for (size_t i = 0; i < bytes.size(); i += 3) {
            bytes[i] = s;
            bytes[i + 1] = static_cast<u8>(colour);
            bytes[i + 2] = static_cast<u8>(colour >> 8);
        }
        Raster_Set_Texture(bytes.data(), 16);
    };
    struct Case {
        const char* name;
        u8 shadeByte;
        SpanRoutine routine;
        u16 expected;
    } cases[] = {
        {"opaque blend", 0x1E, Span_Alpha_Blend, colour},
        {"clear blend", 0x01, Span_Alpha_Blend, under},
        {"clear or", 0x01, Span_Alpha_Or, under},
        {"opaque or", 0x1E, Span_Alpha_Or, static_cast<u16>(colour | under)},
    };
    for (const Case& k : cases) {
        shade_byte(k.shadeByte);
        At(1, 1) = under;
        Span(1, 1, 1);
        k.routine();
        EXPECT_EQ(At(1, 1), k.expected) << k.name;
    }
    // The first texel has alpha 15 and colour 0, so it blackens the page; the second has alpha 0
    // and full colour, so it leaves the page alone.
    const u16 spriteTexels[2] = {0xF000, 0x0FFF};
    Span_Params.sprite = spriteTexels;
    At(1, 1) = At(2, 1) = under;
    Span(1, 1, 2);
    Span_Sprite_4444();
    EXPECT_EQ(At(1, 1), 0);
    EXPECT_EQ(At(2, 1), under);
}

TEST_F(SpanEdges, ColumnsWrapAroundTheTexture) {
    texels[1] = 0x4321;
    // Column 17 of a 16-texel row wraps to column 1, the only texel that is not zero.
    Span_Params.u = 17 * 65536;
    Span_Params.du = 0;
    Span(0, 0, 0);
    Span_Copy();
    EXPECT_EQ(At(0, 0), 0x4321);
}

}  // namespace
