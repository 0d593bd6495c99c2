/*
 * Compares the sprite draw functions with a slow per-pixel model. Setup writes one plain and one
 * paletted sprite file and decodes both independently of the engine; the sets are then loaded for
 * the current driver and screen format. A draw goes into a guarded page filled with known pixels,
 * and Expected works out the same page from the decoded frame, the clip and the mode. Further
 * tests cover refused arguments, a page that cannot be locked and edge values of the modes. Driver
 * and format must be set before the sets are loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/sprites/palette.h"
#include "tests/engine/sprite_env.h"
#include "tests/engine/sprite_fixtures.h"
#include "tests/engine/sprite_test_page.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"

using namespace sprite_test;

namespace {

constexpr i32 PAGE = 1;
constexpr i32 W = GuardedPage::WIDTH;
constexpr i32 H = GuardedPage::HEIGHT;

// The screen layouts, written out here rather than taken from the engine.
struct Layout {
    // Indexed red, green, blue. Each component is used as five bits, which is why green in a 5-6-5
    // layout has shift 6 although its mask begins at bit 5.
    u32 mask[3];
    u32 shift[3];
    // Keeps everything but the lowest bit of each field, so two pixels can be halved and added
    // without a carry between components.
    u16 half;
};
Layout Layout_Of(i32 format) {
    switch (format) {
        case 2:
            return {{0xF800, 0x07E0, 0x001F}, {11, 6, 0}, 0xF7DE};
        case 3:
            return {{0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, 0x7BDE};
        default:
            return {{0x001F, 0x07E0, 0xF800}, {0, 6, 11}, 0xF7DE};
    }
}

// Names the pixel rule that Expected applies; several draw functions share one rule, such as the
// clipped and unclipped copies.
enum class Mode { Plain, Mirrored, Half, Blend, Light, Pal, PalHalf, Grey, Scaled };

// Both corners are inclusive: 140, 140, 140, 140 is a clip of one pixel, and the last valid column
// is W - 1.
struct Clip {
    i32 x0, y0, x1, y1;
};

// One draw function under test, called with a uniform argument list.
struct Draw {
    const char* name;
    // Picks the paletted set and its reference instead of the plain ones.
    bool paletted;
    // If false, the call ignores the clip and the whole frame is expected on the page.
    bool clipped;
    Mode mode;
    std::function<i32(HMXSprite*, i32 x, i32 y, const Clip&, i32 frame)> call;
};

// Shared by the scaled draw and the model so that both use the same factors. Red 31 becomes 24,
// since 31 * 200 / 255 is cut, and blue is unchanged.
const float SCALE_R = 200, SCALE_G = 100, SCALE_B = 255;

// Built once, on the first call, and returned by reference. The lambdas bring the different
// argument lists of the engine into one shape, so a new draw function needs just a row here and a
// rule in Expected.
const std::vector<Draw>& Draws() {
    static const std::vector<Draw> draws = {
        {"HMX_Draw", false, false, Mode::Plain,
         [](HMXSprite* s, i32 x, i32 y, const Clip&, i32 f) { return HMX_Draw(s, PAGE, x, y, f); }},
        {"HMX_Draw paletted", true, false, Mode::Pal,
         [](HMXSprite* s, i32 x, i32 y, const Clip&, i32 f) { return HMX_Draw(s, PAGE, x, y, f); }},
        {"HMX_Draw_Grey", true, false, Mode::Grey,
         [](HMXSprite* s, i32 x, i32 y, const Clip&, i32 f) {
             return HMX_Draw_Grey(s, PAGE, x, y, f);
         }},
        {"HMX_Draw_Blend", false, false, Mode::Blend,
         [](HMXSprite* s, i32 x, i32 y, const Clip&, i32 f) {
             return HMX_Draw_Blend(s, PAGE, x, y, f);
         }},
        {"HMX_Draw_Flipped", false, false, Mode::Mirrored,
         [](HMXSprite* s, i32 x, i32 y, const Clip&, i32 f) {
             return HMX_Draw_Flipped(s, PAGE, x, y, f);
         }},
        {"HMX_Draw_Flipped_Clipped", false, true, Mode::Mirrored,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             // The trailing 1, 2, 3 would darken the sprite almost to black if they were applied;
             // the model expects them to have no effect on an unpaletted set.
             return HMX_Draw_Flipped_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f, 1, 2, 3);
         }},
        {"HMX_Draw_Clipped", false, true, Mode::Plain,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             return HMX_Draw_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f, 1, 2, 3);
         }},
        {"HMX_Draw_Clipped paletted", true, true, Mode::Pal,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             // Three times 255 means no scaling, so the plain palette colours are expected.
             return HMX_Draw_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f, 255, 255, 255);
         }},
        {"HMX_Draw_Clipped scaled", true, true, Mode::Scaled,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             return HMX_Draw_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f, SCALE_R, SCALE_G,
                                     SCALE_B);
         }},
        {"HMX_Draw_Grey_Clipped", true, true, Mode::Grey,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             return HMX_Draw_Grey_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f);
         }},
        {"HMX_Draw_Half_Clipped", false, true, Mode::Half,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             return HMX_Draw_Half_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f);
         }},
        {"HMX_Draw_Blend_Clipped", false, true, Mode::Blend,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             // The last three values must not influence the result; the model has no term for
             // them.
             return HMX_Draw_Blend_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f, 9, 9, 9);
         }},
        {"HMX_Draw_Pal_Half_Clipped", true, true, Mode::PalHalf,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             // The 77 has no counterpart in the model either: the mix is expected to be half and
             // half whatever it is.
             return HMX_Draw_Pal_Half_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f, 77, 255,
                                              255, 255);
         }},
        {"HMX_Draw_Light_Clipped", false, true, Mode::Light,
         [](HMXSprite* s, i32 x, i32 y, const Clip& c, i32 f) {
             return HMX_Draw_Light_Clipped(s, PAGE, x, y, c.x0, c.y0, c.x1, c.y1, f, 9, 9, 9);
         }},
    };
    return draws;
}

u32 Colour(int i) {
    return (static_cast<u32>(i) * 0x3B2917u + 0x0A0B0Cu) & 0xFFFFFF;
}

class SpriteDraw : public SpriteEnv {
  protected:
    void SetUp() override {
        SpriteEnv::SetUp();
        ClmWriter clm;
        clm.fill(Colour).marker(40);
        dir.write("PAL.CLM", clm.build().str());
        // The plain set carries a shade per pixel, which the blend and light modes use as their
        // weight or as a test.
        HmxWriter plain(61, 47, HMX_FLAG_ALIASES | HMX_FLAG_SHADE);
        HmxWriter pal(53, 41, HMX_FLAGS_PALETTED, "PAL");
        for (std::uint32_t f = 0; f < 3; ++f) {
            plain.frame(Random_Frame(61, 47, false, 10 + f));
            pal.frame(Random_Frame(53, 41, true, 20 + f));
        }
        // Adds a fourth entry after frames 0 to 2, so the plain set has a frame 3 that the
        // paletted one lacks.
        plain.alias(2);
        plainFile = plain.str();
        palFile = pal.str();
        dir.write("PLAIN.HMX", plainFile);
        dir.write("PAL.HMX", palFile);
        // The references come from the file bytes, not from a loaded set, so a loader error cannot
        // hide in both sides of the comparison.
        plainRef = Ref_Decode(plainFile);
        palRef = Ref_Decode(palFile);
    }
    void TearDown() override {
        HMX_Free(&plainSet);
        HMX_Free(&palSet);
        SpriteEnv::TearDown();
    }
    // Loads both sets for the screen format and driver in force.
    void Load_Sets() {
        // On the first call the sets are still zeroed by their member initialisers. Later calls
        // drop the data converted for the previous format, and the sets are freed before the
        // palettes they use.
        HMX_Free(&plainSet);
        HMX_Free(&palSet);
        Palette_Free_All();
        HMX_Init(&plainSet);
        HMX_Init(&palSet);
        ASSERT_EQ(HMX_Load_Screen(&plainSet, "PLAIN"), 1);
        ASSERT_EQ(HMX_Load_Screen(&palSet, "PAL"), 1);
    }

    // The page after the draw, pixel by pixel from the reference decode.
    const std::vector<u16>& Expected(const Draw& d, const std::vector<u16>& before, i32 x, i32 y,
                                     const Clip* clip, i32 frame, i32 format) {
        const Layout L = Layout_Of(format);
        // Grey and scaled colours appear only under the software driver; with the other driver
        // value the model expects the palette's normal colours from the same calls.
        const bool software = Driver_Type == DRIVER_SOFTWARE;
        auto comp = [&](u32 p, int c) { return (p & L.mask[c]) >> L.shift[c]; };
        auto pack = [&](u32 r, u32 g, u32 b) {
            return static_cast<u16>(r << L.shift[0] | g << L.shift[1] | b << L.shift[2]);
        };
        // Halves both pixels before adding, so the sum cannot overflow a field. In RGB565, 0xFFDF
        // over 0xFFFF gives 0x7BEF + 0x7BEF = 0xF7DE.
        auto half = [&](u32 s, u32 dd) {
            return static_cast<u16>(((s & L.half) >> 1) + ((dd & L.half) >> 1));
        };
        // Scales each component by k fifteenths and cuts it: 31 at k = 7 becomes 14.
        auto dark = [&](u32 p, u32 k) {
            return pack(comp(p, 0) * k / 15, comp(p, 1) * k / 15, comp(p, 2) * k / 15);
        };
        auto palette = [&](u32 index) -> u16 {
            // Index 40 is the marker set in SetUp; its colour comes from the marker and not from
            // Colour.
            const u32 c = index == 40 ? 0x42564C : Colour(static_cast<int>(index));
            // Keeps the top five bits of each byte. The marker 0x42564C gives 8, 10 and 9, which
            // is 0x4289 in RGB565.
            const u16 px = pack((c >> 19) & 31, (c >> 11) & 31, (c >> 3) & 31);
            if (software && d.mode == Mode::Grey)
                return pack(comp(px, 1), comp(px, 1), comp(px, 1));
            if (software && d.mode == Mode::Scaled) {
                // Works on the five-bit component, not on the original byte, and truncates. The
                // marker's green 10 times 100 / 255 is 3.9 and becomes 3.
                auto sc = [&](int c2, float v) {
                    return static_cast<u32>(static_cast<float>(comp(px, c2)) * (v * 0.003921569f));
                };
                return pack(sc(0, SCALE_R), sc(1, SCALE_G), sc(2, SCALE_B));
            }
            return px;
        };
        const RefSet& ref = d.paletted ? palRef : plainRef;
        const std::vector<RefPixel>& grid = ref.frames.at(frame);
        // The result lives in a member to avoid a new page-sized buffer per draw. The returned
        // reference is therefore overwritten by the next call.
        std::vector<u16>& page = expected;
        page = before;
        for (i32 fy = 0; fy < i32(ref.height); ++fy)
            for (i32 fx = 0; fx < i32(ref.width); ++fx) {
                const RefPixel& px = grid[fy * ref.width + fx];
                // A mirrored draw puts the frame's column fx at the far side of the box.
                const i32 px_ = d.mode == Mode::Mirrored ? x + i32(ref.width) - 1 - fx : x + fx;
                const i32 py = y + fy;
                // Transparent pixels leave the background as it was, in every mode.
                if (!px.opaque) continue;
                if (clip && (px_ < clip->x0 || px_ > clip->x1 || py < clip->y0 || py > clip->y1))
                    continue;
                u16& dst = page[py * W + px_];
                // In a paletted frame the word is a palette index, resolved by the palette lambda
                // below, so there is no direct colour to convert.
                const u16 s = d.paletted ? 0
                                         : Expected_Word(ref.flags, LoadKind::Screen, format,
                                                         px.shade, px.word);
                switch (d.mode) {
                    case Mode::Plain:
                    case Mode::Mirrored:
                        dst = s;
                        break;
                    case Mode::Half:
                        dst = half(s, dst);
                        break;
                    case Mode::Blend: {
                        // Turns the five-bit shade into a weight from 0 to 15: shade 31 gives 15
                        // and shows only the sprite, shades 0 and 1 show only the page.
                        const u32 a = (px.shade >> 1) & 15;
                        // The weights add up to 15 and both parts round down, so a component stays
                        // at 31 or less and the plain addition cannot carry. Two components of 31
                        // at weight 7 give 14 + 16 = 30.
                        dst = static_cast<u16>(dark(s, a) + dark(dst, 15 - a));
                        break;
                    }
                    case Mode::Light:
                        // Here the shade only switches the pixel on or off; its size has no
                        // further effect.
                        if (px.shade == 0) break;
                        dst =
                            pack(std::min<u32>(31, comp(dst, 0) + comp(dst, 0) * comp(s, 0) / 16),
                                 std::min<u32>(31, comp(dst, 1) + comp(dst, 1) * comp(s, 1) / 16),
                                 std::min<u32>(31, comp(dst, 2) + comp(dst, 2) * comp(s, 2) / 16));
                        break;
                    case Mode::Pal:
                    case Mode::Grey:
                    case Mode::Scaled:
                        dst = palette(px.word);
                        break;
                    case Mode::PalHalf:
                        dst = half(palette(px.word), dst);
                        break;
                }
            }
        return page;
    }

    void Expect_Page(GuardedPage& page, const std::vector<u16>& expected) {
        // A write outside the page is reported first. This assertion leaves only the helper, so
        // the calling test goes on.
        ASSERT_TRUE(page.guards_intact());
        const u16* got = page.pixels();
        // The quick comparison handles the normal case; the slow loop runs just to name the first
        // differing pixel as column and row.
        if (std::equal(expected.begin(), expected.end(), got)) return;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "at " << i % W << "," << i / W;
    }

    std::string plainFile, palFile;
    RefSet plainRef, palRef;
    // Scratch page filled by Expected.
    std::vector<u16> expected;
    HMXSprite plainSet{}, palSet{};
};

// One position and clip, used for both frame sizes. At x = 90 the 61-wide frame ends at column
// 150, exactly on a clip whose x1 is 150, while the 53-wide one ends at 142.
struct Placement {
    const char* what;
    i32 x, y;
    Clip clip;
};

// Frame boxes against clip rectangles for every clip variant: 61x47 and
// 53x41 frames.
const Placement PLACEMENTS[] = {
    {"inside the clip", 200, 150, {100, 100, 500, 400}},
    {"touching the screen's far corner", W - 61, H - 47, {0, 0, W - 1, H - 1}},
    {"at the origin", 0, 0, {0, 0, W - 1, H - 1}},
    {"right edge cut", 480, 150, {100, 100, 500, 400}},
    {"left edge cut", 80, 150, {100, 100, 500, 400}},
    {"top cut", 200, 80, {100, 100, 500, 400}},
    {"bottom cut", 200, 380, {100, 100, 500, 400}},
    {"bottom rows cut", 200, 370, {100, 100, 500, 404}},
    {"all edges", 90, 90, {100, 100, 130, 120}},
    {"all edges, right edge at clip x1", 90, 150, {100, 100, 150, 400}},
    {"left and bottom", 90, 390, {100, 100, 500, 400}},
    {"one pixel", 120, 120, {140, 140, 140, 140}},
};

// The same seed always yields the same page. Random values fill all 16 bits, including those that
// the engine's own pixels leave clear.
void Random_Page(std::vector<u16>& page, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (u16& p : page) p = static_cast<u16>(rng());
}

TEST_F(SpriteDraw, EveryDrawMatchesThePerPixelReference) {
    GuardedPage page;
    std::vector<u16> before(std::size_t{W} * H);
    for (i32 driver : {DRIVER_NONE, DRIVER_SOFTWARE})
        for (i32 format : {2, 3, 4}) {
            // Driver and format come before Load_Sets because the loaded pixels and palettes
            // depend on them.
            Driver_Type = driver;
            Use_Screen_Format(format);
            Load_Sets();
            Random_Page(before, format * 10 + driver);
            for (const Draw& d : Draws())
                for (const Placement& p : PLACEMENTS)
                    for (i32 frame : {0, 2, 3}) {
                        HMXSprite* set = d.paletted ? &palSet : &plainSet;
                        if (frame >= set->frameCount) continue;
                        SCOPED_TRACE(testing::Message()
                                     << d.name << ", " << p.what << ", frame " << frame
                                     << ", format " << format << ", driver " << driver);
                        // Each draw starts from the same background, since the blending modes
                        // depend on what is already on the page.
                        page.load(before);
                        const bool fits = p.x + set->width <= W && p.y + set->height <= H;
                        const i32 result = d.call(set, p.x, p.y, p.clip, frame);
                        if (!d.clipped && !fits) {
                            ASSERT_EQ(result, 0);
                            continue;
                        }
                        ASSERT_EQ(result, 1);
                        Expect_Page(page, Expected(d, before, p.x, p.y,
                                                   d.clipped ? &p.clip : nullptr, frame, format));
                        if (d.paletted) {
                            // Grey and scaled draws switch the palette while they work; the base
                            // must be active again afterwards, or the next draw would come out in
                            // the wrong colours.
                            ASSERT_EQ(set->palette->activeKind, PALETTE_BASE);
                        }
                    }
        }
}

TEST_F(SpriteDraw, AClippedFrameInsideItsClipDrawsAsUnclipped) {
    GuardedPage page;
    Load_Sets();
    std::vector<u16> before(std::size_t{W} * H);
    Random_Page(before, 3);
    for (HMXSprite* set : {&plainSet, &palSet}) {
        page.load(before);
        ASSERT_EQ(HMX_Draw(set, PAGE, 300, 200, 1), 1);
        const std::vector<u16> unclipped = page.copy();
        page.load(before);
        // The clip is the frame's own box, with inclusive far corners, so nothing may be cut even
        // though each edge touches the limit.
        ASSERT_EQ(HMX_Draw_Clipped(set, PAGE, 300, 200, 300, 200, 300 + set->width - 1,
                                   200 + set->height - 1, 1, 255, 255, 255),
                  1);
        EXPECT_EQ(page.copy(), unclipped);
    }
}

TEST_F(SpriteDraw, RefusedCallsDrawNothing) {
    GuardedPage page;
    Load_Sets();
    std::vector<u16> before(std::size_t{W} * H);
    Random_Page(before, 4);
    page.load(before);
    HMXSprite* s = &plainSet;
    HMXSprite* p = &palSet;
    // Unclipped: the whole box must lie on the screen.
    EXPECT_EQ(HMX_Draw(s, PAGE, W - 60, 0, 0), 0);
    EXPECT_EQ(HMX_Draw(s, PAGE, 0, H - 46, 0), 0);
    EXPECT_EQ(HMX_Draw(s, PAGE, -1, 0, 0), 0);
    EXPECT_EQ(HMX_Draw(s, PAGE, 0, -1, 0), 0);
    // The plain set has frames 0 to 3, which makes 4 the first invalid index.
    EXPECT_EQ(HMX_Draw(s, PAGE, 0, 0, 4), 0);
    EXPECT_EQ(HMX_Draw(s, PAGE, 0, 0, -1), 0);
    EXPECT_EQ(HMX_Draw_Blend(s, PAGE, 0, 0, -5), 0);
    // Clipped: the clip rectangle must lie on the screen and meet the box.
    const Clip bad[] = {{0, 0, W - 1, H}, {0, 0, W, 10},   {-1, 0, 10, 10},     {0, -1, 10, 10},
                        {20, 0, 10, 10},  {0, 20, 10, 10}, {200, 200, 300, 300}};
    // The first four clips leave the screen by one, the next two have their corners swapped, and
    // the last is valid but misses the box at 0 to 60.
    for (const Clip& c : bad)
        EXPECT_EQ(HMX_Draw_Clipped(s, PAGE, 0, 0, c.x0, c.y0, c.x1, c.y1, 0, 255, 255, 255), 0);
    EXPECT_EQ(HMX_Draw_Clipped(s, PAGE, 0, 0, 0, 0, 10, 10, -1, 255, 255, 255), 0);
    EXPECT_EQ(HMX_Draw_Light_Clipped(s, PAGE, 0, 0, 0, 0, 10, 10, 4, 0, 0, 0), 0);
    // Sets a mode does not accept.
    EXPECT_EQ(HMX_Draw_Grey(s, PAGE, 0, 0, 0), 0);
    EXPECT_EQ(HMX_Draw_Grey_Clipped(s, PAGE, 0, 0, 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(HMX_Draw_Blend(p, PAGE, 0, 0, 0), 0);
    EXPECT_EQ(HMX_Draw_Blend_Clipped(p, PAGE, 0, 0, 0, 0, 10, 10, 0, 0, 0, 0), 0);
    EXPECT_EQ(HMX_Draw_Light_Clipped(p, PAGE, 0, 0, 0, 0, 10, 10, 0, 0, 0, 0), 0);
    EXPECT_EQ(HMX_Draw_Half_Clipped(p, PAGE, 0, 0, 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(HMX_Draw_Flipped(p, PAGE, 0, 0, 0), 0);
    EXPECT_EQ(HMX_Draw_Flipped_Clipped(p, PAGE, 0, 0, 0, 0, 10, 10, 0, 255, 255, 255), 0);
    EXPECT_EQ(HMX_Draw_Flipped(s, PAGE, W - 60, 0, 0), 0);
    EXPECT_EQ(HMX_Draw_Flipped_Clipped(s, PAGE, 0, 0, 200, 200, 300, 300, 0, 255, 255, 255), 0);
    // All refusals so far happen before the page is locked.
    EXPECT_EQ(page.locks, 0);
    // The paletted half draw tests the set only after locking the page.
    EXPECT_EQ(HMX_Draw_Pal_Half_Clipped(s, PAGE, 0, 0, 0, 0, 10, 10, 0, 0, 255, 255, 255), 0);
    // Even so, the lock is released exactly once before the call fails.
    EXPECT_EQ(page.locks, 1);
    EXPECT_EQ(page.unlocks, 1);
    EXPECT_EQ(page.copy(), before);
    EXPECT_TRUE(page.guards_intact());
}

TEST_F(SpriteDraw, AFailedLockDrawsNothingAndLeavesThePaletteAsItWas) {
    Driver_Type = DRIVER_SOFTWARE;
    GuardedPage page;
    Load_Sets();
    // Set after loading, so only the draws meet the failing lock.
    page.failLock = true;
    EXPECT_EQ(HMX_Draw_Grey(&palSet, PAGE, 0, 0, 0), 0);
    EXPECT_EQ(palSet.palette->activeKind, PALETTE_BASE);
    // The factors 1, 2, 3 ask for a scaled palette under the software driver; after the failure
    // the base table must still be the active one.
    EXPECT_EQ(HMX_Draw_Clipped(&palSet, PAGE, 0, 0, 0, 0, 9, 9, 0, 1, 2, 3), 0);
    EXPECT_EQ(palSet.palette->active, palSet.palette->base);
    EXPECT_EQ(HMX_Draw(&plainSet, PAGE, 0, 0, 0), 0);
}

// Single pixels of the modes' edge values on an RGB565 page.
TEST_F(SpriteDraw, ModeEdgeValues) {
    GuardedPage page;
    // Makes a set of one pixel from a file that is overwritten on each call. The set is returned
    // by value, and the caller has to free it with HMX_Free.
    auto one = [&](std::uint8_t shade, u16 colour) {
        HMXSprite set{};
        HMX_Init(&set);
        dir.write("ONE.HMX", HmxWriter(1, 1, 0).frame({Hmx_Pixel(shade, colour)}).str());
        EXPECT_EQ(HMX_Load(&set, "ONE", 0), 1);
        return set;
    };
    // Shade 31 with all fifteen colour bits set loads as 0xFFDF on this page.
    HMXSprite white = one(31, 0x7FFF);
    page.at(5, 5) = 0xFFFF;
    ASSERT_EQ(HMX_Draw_Half_Clipped(&white, PAGE, 5, 5, 0, 0, 9, 9, 0), 1);
    EXPECT_EQ(page.at(5, 5), 0xF7DE);  // bits 0, 5 and 11 clear, no carry out of red
    page.at(5, 5) = 0x1234;
    // Shade 31 gives the sprite weight 15 and the page weight 0, so nothing of 0x1234 remains.
    ASSERT_EQ(HMX_Draw_Blend(&white, PAGE, 5, 5, 0), 1);
    EXPECT_EQ(page.at(5, 5), 0xFFDF);  // the source, lowest green bit 0
    HMX_Free(&white);
    HMXSprite dark = one(0, 0x7FFF);
    page.at(5, 5) = 0x4321;
    ASSERT_EQ(HMX_Draw_Light_Clipped(&dark, PAGE, 5, 5, 0, 0, 9, 9, 0, 0, 0, 0), 1);
    EXPECT_EQ(page.at(5, 5), 0x4321);  // shade 0 leaves the page
    HMX_Free(&dark);
    EXPECT_TRUE(page.guards_intact());
}

}  // namespace
