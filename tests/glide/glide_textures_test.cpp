// Textures in the board's memory: their sizes, levels of detail and aspect
// ratios, downloads that copy only their texels, and palettes.
#include <cstring>
#include <vector>

#include "engine/display/pixel_format.h"
#include "glide_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Opens the board but creates no texture; each test makes and frees its own.
class GlideTextures : public GlideTest {
  protected:
    void SetUp() override {
        GlideTest::SetUp();
        ASSERT_TRUE(Open());
        board->log.clear();
    }
};

TEST_F(GlideTextures, SizeAsksTheBoardForTheLevelAndAspectOfBothSides) {
    EXPECT_EQ(Glide_Texture_Size(64, 32, PIXEL_ARGB1555), 64 * 32 * 2);
    // The longer side picks the level and the ratio of the sides picks the aspect: 64 is level 2
    // (256 >> 2) and 64 to 32 is 2x1. The same level is passed as smallest and largest, so only
    // one level is counted.
    EXPECT_EQ(board->log,
              Lines{Call("grTexCalcMemRequired", {2, 2, GR_ASPECT_2x1, GR_TEXFMT_ARGB_1555})});
    struct Case {
        i32 width, height, format;
        GrLOD_t lod;
        GrAspectRatio_t aspect;
        GrTextureFormat_t board;
        i32 bytes;
    };
    // The byte counts follow from the texel size: 8x64 with a palette takes 512 bytes at one byte
    // each, while 64x8 in ARGB1555 takes 1024 at two. The last row is level 7, whose longer side
    // is 256 >> 7 = 2.
    const Case cases[] = {
        {256, 256, PIXEL_ARGB4444, GR_LOD_256, GR_ASPECT_1x1, GR_TEXFMT_ARGB_4444, 131072},
        {8, 64, PIXEL_PALETTE8, 2, GR_ASPECT_1x8, GR_TEXFMT_P_8, 512},
        {64, 8, PIXEL_ARGB1555, 2, GR_ASPECT_8x1, GR_TEXFMT_ARGB_1555, 1024},
        {16, 64, PIXEL_ARGB1555, 2, GR_ASPECT_1x4, GR_TEXFMT_ARGB_1555, 2048},
        {1, 1, PIXEL_ARGB1555, GR_LOD_1, GR_ASPECT_1x1, GR_TEXFMT_ARGB_1555, 2},
        {1, 2, PIXEL_ARGB4444, 7, GR_ASPECT_1x2, GR_TEXFMT_ARGB_4444, 4},
    };
    for (const Case& c : cases) {
        board->log.clear();
        EXPECT_EQ(Glide_Texture_Size(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height;
        EXPECT_EQ(board->log,
                  Lines{Call("grTexCalcMemRequired", {c.lod, c.lod, c.aspect, c.board})});
        auto* t = static_cast<GlideTexture*>(
            Glide_Create_Texture(c.width, c.height, c.format, 8192, 3, 0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->info.smallLod, c.lod);
        EXPECT_EQ(t->info.largeLod, c.lod);
        EXPECT_EQ(t->info.aspectRatio, c.aspect);
        EXPECT_EQ(t->info.format, c.board);
        // Stays null until an upload supplies the pixels.
        EXPECT_EQ(t->info.data, nullptr);
        EXPECT_EQ(t->start, 8192);
        EXPECT_EQ(t->evenOdd, 3);
        EXPECT_EQ(t->size, c.width);
        EXPECT_EQ(t->height, c.height);
        Glide_Free_Texture(t);
    }
}

TEST_F(GlideTextures, ShapesAndFormatsTheBoardCannotHoldAreRefused) {
    struct Case {
        i32 width, height, format;
    };
    // Covers formats the driver does not take, sides that are not powers of two, ratios of 16 to 1
    // where 8 to 1 is the limit, a side above 256, and zero or negative sides.
    const Case cases[] = {
        {64, 32, PIXEL_RGB24},      {64, 32, PIXEL_RGB565},  {48, 64, PIXEL_ARGB1555},
        {64, 48, PIXEL_ARGB1555},   {64, 4, PIXEL_ARGB1555}, {4, 64, PIXEL_ARGB1555},
        {512, 512, PIXEL_ARGB1555}, {0, 8, PIXEL_ARGB1555},  {-8, 8, PIXEL_ARGB1555},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Glide_Texture_Size(c.width, c.height, c.format), 0)
            << c.width << "x" << c.height << " format " << c.format;
        EXPECT_EQ(Glide_Create_Texture(c.width, c.height, c.format, 0, 0, 0), nullptr);
    }
    // Refusals are decided before the board is asked, for both the size and the creation.
    EXPECT_TRUE(board->log.empty());
}

TEST_F(GlideTextures, DownloadsCopyOnlyTheTexturesOwnTexels) {
    // Pixels in a block of exactly their own size: a download reading past
    // them is an address-sanitizer report.
    const int w = 64, h = 32;
    std::vector<u16> pixels(static_cast<size_t>(w) * h);
    // The values run from 1 to 14330 without wrapping or repeating, so shifted texels fail the
    // comparison and any texel copied too far shows up as non-zero.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u16>(i * 7 + 1);
    auto* t = static_cast<GlideTexture*>(Glide_Create_Texture(w, h, PIXEL_ARGB1555, 4096, 0, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Glide_Upload_Texture(t, pixels.data(), 0), 1);
    // The texture keeps the caller's pointer rather than a copy of the pixels.
    EXPECT_EQ(t->info.data, pixels.data());
    EXPECT_EQ(board->log.back(), Call("grTexDownloadMipMap", {GR_TMU0, 4096, 3, 2, 2, GR_ASPECT_2x1,
                                                              GR_TEXFMT_ARGB_1555}));
    // Taken only after the upload, because the first download allocates the texture memory.
    const u8* memory = board->textureMemory.data();
    EXPECT_EQ(std::memcmp(memory + 4096, pixels.data(), pixels.size() * 2), 0);
    // The texture fills bytes 4096 to 8191; the same length after it must still be zero.
    for (size_t at = 4096 + pixels.size() * 2; at < 4096 + 2 * pixels.size() * 2; ++at)
        ASSERT_EQ(memory[at], 0) << at;
    // No pixels: nothing is sent.
    board->log.clear();
    EXPECT_EQ(Glide_Upload_Texture(t, nullptr, 0), 1);
    EXPECT_TRUE(board->log.empty());
    Glide_Free_Texture(t);
}

TEST_F(GlideTextures, PalettesGoToTheTextureUnitWholeOrInPart) {
    std::vector<u32> palette(256);
    // Each entry carries its own index in the low byte, so the logged entries show which ones were
    // reached. The partial download ends in 0x1f, which is entry 31 of the whole table; a pointer
    // moved on by 16 entries would have shown 0x2f.
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = 0xff000000u | static_cast<u32>(i);
    Glide_Set_Palette(palette.data());
    Glide_Set_Palette_Range(palette.data(), 16, 31);
    EXPECT_EQ(board->log, (Lines{"grTexDownloadTable 0 2 0xff000000 0xff0000ff",
                                 "grTexDownloadTablePartial 0 2 16 31 0xff00001f"}));
}

TEST_F(GlideTextures, PixelsAreRgb565WhateverTheScreenFormat) {
    Screen_Format = PIXEL_RGB555;
    EXPECT_EQ(Glide_Make_Pixel(255, 255, 255), 0xffff);
    // Each channel is cut, not rounded: 0x80 gives 16 << 11, 0x40 gives 16 << 5 and 0x20 gives 4,
    // together 0x8204.
    EXPECT_EQ(Glide_Make_Pixel(0x80, 0x40, 0x20), 0x8204);
    EXPECT_EQ(Glide_Make_Pixel(0x07, 0x03, 0x07), 0x0000);
}

}  // namespace
