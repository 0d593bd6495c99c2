/*
 * Loads HMX sets through the three ways of LoadKind and checks what the record holds and what its
 * frames decode to. Files are built in memory, written to the test directory or into a pack,
 * loaded through the fixture's Load and compared with a reference decode converted by the rules
 * for the flags, the load kind and the screen format. Other tests feed missing, cut or
 * contradictory files and check the code left in LibError. The palette must be findable when a
 * paletted set is loaded, and a loaded set must be released before the record is used again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/files/pack.h"
#include "engine/sprites/hmx.h"
#include "tests/engine/sprite_env.h"
#include "tests/engine/sprite_fixtures.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/pak_writer.h"

using namespace sprite_test;

namespace {

class HmxLoad : public SpriteEnv {
  protected:
    // Frees the set and clears the record for its next load.
    void Release() {
        HMX_Free(&set);
        HMX_Init(&set);
    }
    void TearDown() override {
        Release();
        SpriteEnv::TearDown();
    }
    // The record is cleared, not freed, so a set that loaded must go through Release before the
    // next call.
    i32 Load(LoadKind kind, const char* name = "SET") {
        HMX_Init(&set);
        return kind == LoadKind::Screen ? HMX_Load_Screen(&set, name)
                                        : HMX_Load(&set, name, kind == LoadKind::Textures);
    }
    HMXSprite set{};
};

// A set of a few random frames (and an alias frame when the flags ask).
std::string Write_Set(std::uint8_t flags, std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    HmxWriter writer(w, h, flags, "PAL");
    for (std::uint32_t f = 0; f < 3; ++f)
        writer.frame(Random_Frame(w, h, flags == HMX_FLAGS_PALETTED, seed + f));
    // The fourth frame repeats the second one: alias numbers count from 1.
    if (flags & HMX_FLAG_ALIASES) writer.alias(2);
    return writer.str();
}

// Decodes the whole frame with the decoder its format calls for and compares
// every pixel with the reference decode converted by the format rules.
void Expect_Frames_Equal(const HMXSprite& set, const RefSet& ref, LoadKind kind, int screen) {
    const i32 w = set.width, h = set.height;
    // The flags are asked before the format, because a 0x88 set from the screen loader reports
    // format 8 just as a shaded one does, yet its pixels are palette indices.
    const bool paletted = set.flags == HMX_FLAGS_PALETTED;
    for (i32 f = 0; f < set.frameCount; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const std::vector<RefPixel>& grid = ref.frames[f];
        // Three bytes a pixel suit the shade decoder; the paletted one uses the first w * h. Both
        // buffers start at zero because the colour decoders skip clear pixels, which the
        // comparison then expects as 0.
        std::vector<u8> bytes(static_cast<std::size_t>(w * h * 3), 0);
        std::vector<u16> words(static_cast<std::size_t>(w * h), 0);
        if (paletted)
            ASSERT_EQ(HMX_Decode_Frame_Pal(&set, bytes.data(), 0, 0, w, h, f), 1);
        else if (set.pixelFormat == 8)
            ASSERT_EQ(HMX_Decode_Frame_Shade(&set, bytes.data(), 0, 0, w, h, f), 1);
        else
            ASSERT_EQ(HMX_Decode_Frame(&set, words.data(), 0, 0, w, h, f), 1);
        for (i32 i = 0; i < w * h; ++i) {
            const RefPixel& r = grid[i];
            SCOPED_TRACE(testing::Message() << "pixel " << i);
            if (paletted) {
                ASSERT_EQ(bytes[i], r.opaque ? r.word : set.palette->markerIndex);
                continue;
            }
            u16 expected = r.opaque ? Expected_Word(ref.flags, kind, screen, r.shade, r.word) : 0;
            if (set.pixelFormat == 8) {
                ASSERT_EQ(bytes[i * 3], r.opaque ? r.shade : 0);
                // The colour word follows the shade byte, low byte first: 0x08 then 0x7A reads as
                // 0x7A08.
                ASSERT_EQ(bytes[i * 3 + 1] | bytes[i * 3 + 2] << 8, expected);
            } else {
                ASSERT_EQ(words[i], expected);
            }
        }
    }
}

struct FormatCase {
    std::uint8_t flags;
    LoadKind kind;
    i32 format;  // expected pixel format; 0: the screen's
    // Flags the record holds after the load. In the table 0x80 is dropped, so 0x81 becomes 0x01
    // and 0xA0 becomes 0x20, but it stays in 0x88 and in 0x80 loaded for the screen.
    std::uint8_t storedFlags;
};

TEST_F(HmxLoad, EveryFormatOfTheTableDecodesLikeTheReference) {
    dir.write("PAL.CLM",
              ClmWriter().fill([](int i) { return i * 0x010203u; }).marker(7).build().str());
    const FormatCase cases[] = {
        {0x00, LoadKind::Pages, 0, 0x00},    {0x00, LoadKind::Textures, 6, 0x00},
        {0x00, LoadKind::Screen, 8, 0x00},   {0x01, LoadKind::Pages, 8, 0x01},
        {0x01, LoadKind::Textures, 5, 0x01}, {0x01, LoadKind::Screen, 8, 0x01},
        {0x80, LoadKind::Pages, 0, 0x00},    {0x80, LoadKind::Textures, 6, 0x00},
        {0x80, LoadKind::Screen, 8, 0x80},   {0x81, LoadKind::Pages, 8, 0x01},
        {0x81, LoadKind::Textures, 5, 0x01}, {0x81, LoadKind::Screen, 8, 0x01},
        {0x21, LoadKind::Pages, 8, 0x21},    {0xA0, LoadKind::Textures, 6, 0x20},
        {0x88, LoadKind::Pages, 9, 0x88},    {0x88, LoadKind::Textures, 9, 0x88},
        {0x88, LoadKind::Screen, 8, 0x88},
    };
    std::uint32_t seed = 1;
    for (i32 screen : {2, 3, 4}) {
        Use_Screen_Format(screen);
        for (const FormatCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " kind " << int(c.kind)
                                            << " screen " << screen);
            // Write_Set takes three seeds from here on, so steps of 10 give every case frames of
            // its own.
            std::string file = Write_Set(c.flags, 23, 17, seed += 10);
            dir.write("SET.HMX", file);
            ASSERT_EQ(Load(c.kind), 1);
            EXPECT_EQ(HMX_Get_Format(&set), c.format ? c.format : screen);
            EXPECT_EQ(set.flags, c.storedFlags);
            EXPECT_EQ(set.width, 23);
            EXPECT_EQ(set.height, 17);
            Expect_Frames_Equal(set, Ref_Decode(file), c.kind, screen);
            Release();
            // A fatal check inside Expect_Frames_Equal ends just that function, so the test asks
            // for failures itself and stops at the first bad case.
            if (HasFailure()) return;
        }
    }
}

TEST_F(HmxLoad, ColourConversionsOfSinglePixels) {
    struct Case {
        std::uint8_t flags;
        LoadKind kind;
        i32 screen;
        std::uint8_t shade;
        std::uint16_t stored;
        // Two rows by number: 0x0F84 has the components 15, 8 and 4, doubled to 30, 16 and 8,
        // which packed as 5-5-5 make 0x7A08. Shade 4 with 0x0421 gives alpha 2, and the three
        // components of 1 lose their lowest bit, leaving 0x2000.
        std::uint16_t loaded;
    } cases[] = {
        // 5-5-5 white on RGB565: every bit but the lowest green bit
        {0x00, LoadKind::Pages, 2, 31, 0x7FFF, 0xFFDF},
        {0x00, LoadKind::Pages, 3, 31, 0x7FFF, 0x7FFF},
        // pure 5-5-5 red on BGR565 moves to the low bits
        {0x00, LoadKind::Pages, 4, 31, 0x7C00, 0x001F},
        // 4-4-4 widened for the screen: each component doubled
        {0x81, LoadKind::Screen, 3, 31, 0x0F84, 0x7A08},
        // the same file for textures keeps its words as ARGB4444
        {0x81, LoadKind::Textures, 2, 31, 0x0F84, 0x0F84},
        // ARGB4444 from 5-5-5: alpha = shade >> 1, upper four bits of each
        {0x01, LoadKind::Textures, 2, 31, 0x7FFF, 0xFFFF},
        {0x01, LoadKind::Textures, 2, 4, 0x0421, 0x2000},
        // ARGB1555: bit 15 from a non-zero shade only
        {0x00, LoadKind::Textures, 2, 0, 0x1234, 0x1234},
        {0x00, LoadKind::Textures, 2, 1, 0x1234, 0x9234},
        // 0x80 without the shade bit: read as 5-5-5 by the screen loader
        {0x80, LoadKind::Screen, 3, 31, 0x0F84, 0x0F84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << std::hex << c.stored);
        Use_Screen_Format(c.screen);
        dir.write("SET.HMX", HmxWriter(1, 1, c.flags).frame({Hmx_Pixel(c.shade, c.stored)}).str());
        ASSERT_EQ(Load(c.kind), 1);
        u16 out = 0;
        if (set.pixelFormat == 8) {
            u8 px[3] = {};
            ASSERT_EQ(HMX_Decode_Frame_Shade(&set, px, 0, 0, 1, 1, 0), 1);
            out = static_cast<u16>(px[1] | px[2] << 8);
        } else {
            ASSERT_EQ(HMX_Decode_Frame(&set, &out, 0, 0, 1, 1, 0), 1);
        }
        EXPECT_EQ(out, c.loaded);
        Release();
    }
}

TEST_F(HmxLoad, SetsAndPalettesAreFoundInPacks) {
    std::string hmx = Write_Set(HMX_FLAGS_PALETTED, 8, 8, 5);
    // Names in the pack are upper case with an extension, while the test asks for them in lower
    // case without one. The palette has to come out of the pack too, as this test writes no
    // PAL.CLM to the directory.
    dir.write("ART.PAK", PakWriter()
                             .add("UNIT.HMX", hmx)
                             .add("PAL.CLM", ClmWriter().marker(3).build().str())
                             .build()
                             .str());
    ASSERT_EQ(Open_Pack("art"), 1);
    ASSERT_EQ(Load(LoadKind::Pages, "unit"), 1);
    ASSERT_NE(set.palette, nullptr);
    EXPECT_EQ(set.palette->markerIndex, 3);
    Expect_Frames_Equal(set, Ref_Decode(hmx), LoadKind::Pages, 2);
    Close_Pack_Number(1);
}

TEST_F(HmxLoad, AliasFramesDrawTheirTargetOnlyWithTheAliasFlag) {
    std::vector<std::int32_t> a(4 * 3, Hmx_Pixel(31, 0x1111));
    std::vector<std::int32_t> b(4 * 3, Hmx_Pixel(31, 0x2222));
    // Without the flag the alias byte is ignored and the frame's own rows count.
    std::string own = HmxWriter(4, 3, 0).frame(a).frame(b).str();
    // The second frame starts after the 13 bytes of file header and the whole first frame: 9
    // header bytes and three rows of 16, each a 2-byte run word, four 3-byte pixels and a 2-byte
    // row end. That makes 13 + 9 + 48 = 70, and the alias byte is the first of the frame.
    own[13 + 9 + 3 * (2 + 4 * 3 + 2)] = 1;  // the second frame's alias byte
    for (bool flagged : {false, true}) {
        std::string file = own;
        if (flagged) file[12] = HMX_FLAG_ALIASES;
        dir.write("SET.HMX", file);
        ASSERT_EQ(Load(LoadKind::Textures), 1);
        // Alias byte 1 means the first frame, index 0; when the byte is ignored, frame 1 stands
        // for itself.
        EXPECT_EQ(HMX_Resolve_Frame(&set, 1), flagged ? 0 : 1);
        u16 px = 0;
        ASSERT_EQ(HMX_Decode_Frame(&set, &px, 2, 1, 1, 1, 1), 1);
        // The non-zero shade sets bit 15: 0x1111 becomes 0x9111 and 0x2222 becomes 0xA222.
        EXPECT_EQ(px, flagged ? 0x9111 : 0xA222);
        Release();
    }
}

TEST_F(HmxLoad, MissingFilesAndPalettesFailWithTheFileLayersCode) {
    LibError = 0;
    EXPECT_EQ(Load(LoadKind::Pages, "NONE"), 0);
    EXPECT_EQ(LibError, LIBERR_OPEN_FAILED);
    dir.write("SET.HMX", Write_Set(HMX_FLAGS_PALETTED, 4, 4, 9));  // PAL.CLM is missing
    LibError = 0;
    EXPECT_EQ(Load(LoadKind::Pages), 0);
    EXPECT_EQ(LibError, LIBERR_OPEN_FAILED);
    // Seven bytes hold the width and break off inside the height, so the header read comes up
    // short. The code left by the previous load is a different one and could not pass for this
    // result.
    dir.write("SET.HMX", std::string("\x04\0\0\0\x04\0\0", 7));
    EXPECT_EQ(Load(LoadKind::Pages), 0);
    EXPECT_EQ(LibError, LIBERR_SHORT_READ);
}

// Sets that contradict themselves are refused with the bad-data code, never
// read past their data, and free cleanly.
TEST_F(HmxLoad, BrokenSetsAreRefused) {
    // One coded row of two pixels in 10 bytes: the word 0x8002 is a run of 2, then come three
    // bytes per pixel, shade first, and a zero word ends the row.
    const std::string row =
        std::string("\x02\x80\x01\x11\x11\x01\x22\x22", 8) + std::string(2, '\0');
    struct Case {
        const char* what;
        // The second and third arguments of raw_frame are the start column and the empty rows; a
        // fifth one states a size, here 11 for 10 bytes of data. The skip case adds a row that
        // skips 1 and runs 2, reaching 3 in a width of 2. In the alias of an alias, the second
        // frame names the third, which names the first.
        std::string file;
    } cases[] = {
        {"frame data past the end", HmxWriter(2, 1, 0).raw_frame(0, 0, 0, row, 11).str()},
        {"frame header past the end",
         HmxWriter(2, 1, 0).raw_frame(0, 0, 0, row).frame_count(2).str()},
        {"frame count beyond any data",
         HmxWriter(2, 1, 0).raw_frame(0, 0, 0, row).frame_count(0x7FFFFFFF).str()},
        {"width beyond 31 bits", HmxWriter(0x80000000u, 1, 0).raw_frame(0, 0, 0, row).str()},
        {"run crossing the row", HmxWriter(1, 1, 0).raw_frame(0, 0, 0, row).str()},
        {"start column pushes the run out", HmxWriter(2, 1, 0).raw_frame(0, 1, 0, row).str()},
        {"skip then run past the width",
         HmxWriter(2, 2, 0)
             .raw_frame(0, 0, 0, row + std::string("\x01\0\x02\x80\1\1\1\1\1\1\0\0", 12))
             .str()},
        {"run cut by the frame's end",
         HmxWriter(2, 1, 0).raw_frame(0, 0, 0, row.substr(0, 6)).str()},
        {"odd byte at the frame's end", HmxWriter(2, 1, 0).raw_frame(0, 0, 0, row + "x").str()},
        {"more empty rows than rows", HmxWriter(2, 1, 0).raw_frame(0, 0, 2, row).str()},
        {"fewer coded rows than the height", HmxWriter(2, 2, 0).raw_frame(0, 0, 0, row).str()},
        {"alias past the frame count",
         HmxWriter(2, 1, HMX_FLAG_ALIASES).raw_frame(0, 0, 0, row).alias(3).str()},
        {"alias of an alias",
         HmxWriter(2, 1, HMX_FLAG_ALIASES).raw_frame(0, 0, 0, row).alias(3).alias(1).str()},
        {"no frames", HmxWriter(2, 1, 0).str() + "123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("SET.HMX", c.file);
        LibError = 0;
        EXPECT_EQ(Load(LoadKind::Pages), 0);
        EXPECT_EQ(LibError, LIBERR_BAD_FILE_DATA);
        Release();
    }
    // The same rows in a sound frame load.
    dir.write("SET.HMX", HmxWriter(2, 1, 0).raw_frame(0, 0, 0, row).str());
    EXPECT_EQ(Load(LoadKind::Pages), 1);
}

}  // namespace

namespace {

TEST_F(HmxLoad, InitAndFreeLeaveWhatTheyDoNotOwn) {
    dir.write("PAL.CLM", ClmWriter().build().str());
    dir.write("SET.HMX", Write_Set(HMX_FLAGS_PALETTED, 4, 4, 2));
    set.pixelFormat = 1234;
    ASSERT_EQ(Load(LoadKind::Pages), 1);
    Palette* palette = set.palette;
    u8* data = set.data;
    HMX_Free(&set);
    EXPECT_EQ(set.palette, nullptr);
    EXPECT_EQ(set.data, data);  // a freed record is cleared with HMX_Init before reuse
    EXPECT_EQ(Palette_Load("PAL"), palette);  // the palette stays in the cache
    set.pixelFormat = 1234;
    // Clears the stale data pointer; without this the Release in TearDown would hand the same
    // block to HMX_Free again.
    HMX_Init(&set);
    EXPECT_EQ(set.pixelFormat, 1234);
    EXPECT_EQ(set.data, nullptr);
    EXPECT_EQ(set.frameCount, 0);
}

}  // namespace
