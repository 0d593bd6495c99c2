/*
 * Decodes windows of small HMX sets and compares the buffers with a separate reference decode or
 * with values worked out by hand. A test builds a file with HmxWriter; Load writes it to the test
 * directory, loads it and keeps the reference result beside it; the decoder under test then fills
 * a buffer owned by the test. A paletted set also needs PAL.CLM on disk before Load. The fixture
 * has one record, so a second load in a test must come after Release.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/sprites/hmx.h"
#include "tests/engine/sprite_env.h"
#include "tests/engine/sprite_fixtures.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"

using namespace sprite_test;

namespace {

class HmxDecode : public SpriteEnv {
  protected:
    void Load(const std::string& file, i32 forTexture) {
        dir.write("SET.HMX", file);
        HMX_Init(&set);
        ASSERT_EQ(HMX_Load(&set, "SET", forTexture), 1);
        ref = Ref_Decode(file);
    }
    // Frees the set and clears the record for its next load.
    void Release() {
        HMX_Free(&set);
        HMX_Init(&set);
    }
    void TearDown() override {
        Release();
        SpriteEnv::TearDown();
    }
    HMXSprite set{};
    RefSet ref;
};

// Random windows, some reaching past the frame's right or bottom edge: buffer
// row r column k holds source pixel (x0 + k, y0 + r) where it exists; the
// rest keeps the buffer's fill.
TEST_F(HmxDecode, WindowsMatchTheReference) {
    const std::uint32_t W = 37, H = 29;
    HmxWriter w16(W, H, 0), wPal(W, H, HMX_FLAGS_PALETTED, "PAL");
    for (std::uint32_t f = 0; f < 4; ++f) {
        w16.frame(Random_Frame(W, H, false, 100 + f));
        wPal.frame(Random_Frame(W, H, true, 200 + f));
    }
    dir.write("PAL.CLM", ClmWriter().marker(201).build().str());
    std::mt19937 rng(7);
    for (bool paletted : {false, true}) {
        Release();
        Load(paletted ? wPal.str() : w16.str(), 1);
        for (int n = 0; n < 300; ++n) {
            // The origin stays inside the frame, since one outside is refused, while the far edge
            // may overshoot: x0 = 30 with w = 10 takes source columns 30 to 36 into the first
            // seven places and leaves three outside.
            i32 x0 = rng() % W, y0 = rng() % H, w = 1 + rng() % W, h = 1 + rng() % H;
            i32 frame = rng() % 4;
            SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " " << w << "x" << h);
            std::vector<u16> words(w * h, 0xBEEF);
            std::vector<u8> bytes(w * h, 0x55);
            if (paletted)
                ASSERT_EQ(HMX_Decode_Frame_Pal(&set, bytes.data(), x0, y0, w, h, frame), 1);
            else
                ASSERT_EQ(HMX_Decode_Frame(&set, words.data(), x0, y0, w, h, frame), 1);
            for (i32 r = 0; r < h; ++r)
                for (i32 k = 0; k < w; ++k) {
                    const i32 sx = x0 + k, sy = y0 + r;
                    const bool inside = sx < i32(W) && sy < i32(H);
                    const RefPixel px = inside ? ref.frames[frame][sy * W + sx] : RefPixel{};
                    // The paletted decoder writes the marker for clear pixels and past the frame's
                    // edge too, so a byte it skipped would show as 0x55; the word decoder leaves
                    // 0xBEEF in both places.
                    if (paletted)
                        ASSERT_EQ(bytes[r * w + k], px.opaque ? px.word : 201);
                    else
                        ASSERT_EQ(words[r * w + k], px.opaque ? Expected_Word(0, LoadKind::Textures,
                                                                              2, px.shade, px.word)
                                                              : 0xBEEF);
                }
        }
    }
}

TEST_F(HmxDecode, FirstCodedRowStartsAtTheHeaderColumnOnly) {
    // Bottom row: start column 3, one pixel; the row above: one pixel at 0.
    std::vector<std::int32_t> px(5 * 2, HMX_CLEAR);
    px[5 + 3] = Hmx_Pixel(31, 0x0001);
    px[0] = Hmx_Pixel(31, 0x0002);
    std::string file = HmxWriter(5, 2, 0).frame(px).str();
    EXPECT_EQ(HMX_Frame_Header(reinterpret_cast<const u8*>(file.data()) + 13).startColumn, 3);
    Load(file, 1);
    std::vector<u16> out(5 * 2, 0);
    ASSERT_EQ(HMX_Decode_Frame(&set, out.data(), 0, 0, 5, 2, 0), 1);
    // Bit 15 comes from the non-zero shade, and the lower pixel lands at 1 * 5 + 3 = 8. Were the
    // start column applied to the upper row too, 0x8002 would stand at 3.
    EXPECT_EQ(out, (std::vector<u16>{0x8002, 0, 0, 0, 0, 0, 0, 0, 0x8001, 0}));
}

TEST_F(HmxDecode, WindowInTheEmptyBottomRowsWritesNothing) {
    std::vector<std::int32_t> px(4 * 6, HMX_CLEAR);
    px[0] = 9;  // only the top row holds a pixel: five empty rows
    dir.write("PAL.CLM", ClmWriter().marker(77).build().str());
    std::string file = HmxWriter(4, 6, HMX_FLAGS_PALETTED, "PAL").frame(px).str();
    // A paletted file has 9 more bytes before its first frame, hence 22 and not 13.
    EXPECT_EQ(HMX_Frame_Header(reinterpret_cast<const u8*>(file.data()) + 22).emptyRows, 5);
    Load(file, 0);
    std::vector<u8> out(4 * 3, 1);
    // Rows 2 to 4 are all empty, yet every byte of the buffer turns from 1 into the marker.
    ASSERT_EQ(HMX_Decode_Frame_Pal(&set, out.data(), 0, 2, 4, 3, 0), 1);
    EXPECT_EQ(out, std::vector<u8>(12, 77));
    ASSERT_EQ(HMX_Decode_Frame_Pal(&set, out.data(), 0, 0, 4, 3, 0), 1);
    EXPECT_EQ(out[0], 9);
}

TEST_F(HmxDecode, RefusedWindowsAndFrames) {
    Load(HmxWriter(4, 4, 0).frame(Random_Frame(4, 4, false, 3)).str(), 1);
    u16 out[16];
    u8 shade[48];
    // An origin equal to the width or height is refused like a negative one, and so is frame 1 of
    // a set with one frame.
    struct Case {
        i32 x0, y0, frame;
    } refused[] = {{-1, 0, 0}, {0, -1, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const Case& c : refused) {
        EXPECT_EQ(HMX_Decode_Frame(&set, out, c.x0, c.y0, 4, 4, c.frame), 0);
        EXPECT_EQ(HMX_Decode_Frame_Shade(&set, shade, c.x0, c.y0, 4, 4, c.frame), 0);
    }
    // One shared pixel, the corner at (3, 3), is enough for the window to be accepted.
    EXPECT_EQ(HMX_Decode_Frame(&set, out, 3, 3, 4, 4, 0), 1);

    dir.write("PAL.CLM", ClmWriter().build().str());
    Release();
    Load(HmxWriter(4, 4, HMX_FLAGS_PALETTED, "PAL").frame(Random_Frame(4, 4, true, 3)).str(), 1);
    EXPECT_EQ(HMX_Decode_Frame_Shade(&set, shade, 0, 0, 4, 4, 0), 0);
    EXPECT_EQ(HMX_Decode_Frame(&set, out, 0, 0, 4, 4, 0), 0);
}

}  // namespace
