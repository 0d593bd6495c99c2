// Screen sets shared between holders hold exactly what a load of their own
// gives, and only while the pack opening and the screen layout they were
// read under stay.
#include "engine/sprites/hmx_shared.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/files/pack.h"
#include "engine/memory/arena.h"
#include "engine/sprites/hmx.h"
#include "tests/engine/sprite_env.h"
#include "tests/engine/sprite_fixtures.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/pak_writer.h"

using namespace sprite_test;

namespace {

std::string Write_Set(std::uint8_t flags, std::uint32_t seed) {
    HmxWriter writer(19, 13, flags, "PAL");
    for (std::uint32_t f = 0; f < 3; ++f)
        writer.frame(Random_Frame(19, 13, flags == HMX_FLAGS_PALETTED, seed + f));
    if (flags & HMX_FLAG_ALIASES) writer.alias(2);
    return writer.str();
}

void Expect_Same_Set(const HMXSprite& shared, const HMXSprite& plain) {
    EXPECT_EQ(shared.width, plain.width);
    EXPECT_EQ(shared.height, plain.height);
    EXPECT_EQ(shared.flags, plain.flags);
    EXPECT_EQ(shared.pixelFormat, plain.pixelFormat);
    EXPECT_EQ(shared.palette, plain.palette);
    ASSERT_EQ(shared.frameCount, plain.frameCount);
    for (i32 f = 0; f < plain.frameCount; ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        ASSERT_EQ(std::memcmp(shared.frameHeaders[f], plain.frameHeaders[f], HMX_FRAME_HEADER_SIZE),
                  0);
        const u32 size = HMX_Frame_Header(plain.frameHeaders[f]).size;
        EXPECT_EQ(shared.framePixels[f] - shared.frameHeaders[f],
                  plain.framePixels[f] - plain.frameHeaders[f]);
        EXPECT_EQ(std::memcmp(shared.framePixels[f], plain.framePixels[f], size), 0);
    }
}

class HmxShared : public SpriteEnv {
  protected:
    void SetUp() override {
        SpriteEnv::SetUp();
        dir.write("PAL.CLM", ClmWriter().fill([](int i) { return i * 0x030507u; }).build().str());
    }
    void TearDown() override {
        for (HMXSprite* s : {&a, &b}) HMX_Free_Shared(s);
        HMX_Free(&plain);
        Close_Pack("ART");
        SpriteEnv::TearDown();
    }
    void Write_Pack(const std::string& hmx) {
        dir.write("ART.PAK", PakWriter().add("SET.HMX", hmx).build().str());
    }
    i32 Load_Plain() {
        HMX_Free(&plain);
        HMX_Init(&plain);
        return HMX_Load_Screen(&plain, "SET");
    }
    static i32 Load_Shared(HMXSprite* set) {
        HMX_Init(set);
        return HMX_Load_Screen_Shared(set, "SET");
    }

    HMXSprite a{}, b{}, plain{};
};

// Every kind of set, under every screen layout, read once for two holders.
TEST_F(HmxShared, ASharedSetHoldsWhatItsOwnLoadGives) {
    std::uint32_t seed = 3;
    for (i32 screen : {2, 3, 4}) {
        Use_Screen_Format(screen);
        for (std::uint8_t flags : {0x00, 0x01, 0x80, 0x81, 0x21, 0xA1, 0x88}) {
            SCOPED_TRACE(testing::Message() << "flags " << int(flags) << " screen " << screen);
            Write_Pack(Write_Set(flags, seed += 7));
            ASSERT_EQ(Open_Pack("ART"), 1);
            ASSERT_EQ(Load_Shared(&a), 1);
            ASSERT_EQ(Load_Shared(&b), 1);
            ASSERT_EQ(Load_Plain(), 1);
            EXPECT_EQ(b.data, a.data);
            EXPECT_EQ(HMX_Shared_Holders(&a), 2);
            Expect_Same_Set(a, plain);
            Expect_Same_Set(b, plain);
            // The last holder frees the frames, and not before.
            const u32 used = Mem_Get_Used_Blocks();
            HMX_Free_Shared(&a);
            EXPECT_EQ(a.data, nullptr);
            EXPECT_EQ(Mem_Get_Used_Blocks(), used);
            EXPECT_EQ(HMX_Shared_Holders(&b), 1);
            HMX_Free_Shared(&b);
            EXPECT_EQ(Mem_Get_Used_Blocks(), used - 3);
            Close_Pack("ART");
            if (HasFailure()) return;
        }
    }
}

// A pack opened again may hold other bytes under the same name, and colours
// converted for another screen layout differ: neither is shared.
TEST_F(HmxShared, SharingEndsWithThePackOpeningAndTheScreenLayout) {
    Write_Pack(Write_Set(0x01, 40));
    ASSERT_EQ(Open_Pack("ART"), 1);
    ASSERT_EQ(Load_Shared(&a), 1);
    Use_Screen_Format(3);
    ASSERT_EQ(Load_Shared(&b), 1);
    EXPECT_NE(b.data, a.data);
    ASSERT_EQ(Load_Plain(), 1);
    Expect_Same_Set(b, plain);
    HMX_Free_Shared(&b);

    Use_Screen_Format(2);
    Close_Pack("ART");
    Write_Pack(Write_Set(0x01, 90));
    ASSERT_EQ(Open_Pack("ART"), 1);
    ASSERT_EQ(Load_Shared(&b), 1);
    EXPECT_NE(b.data, a.data);
    EXPECT_EQ(HMX_Shared_Holders(&a), 1);
    ASSERT_EQ(Load_Plain(), 1);
    Expect_Same_Set(b, plain);
}

// A plain file may change between loads, and an arena frees its blocks only
// as a whole: each load reads its own set.
TEST_F(HmxShared, PlainFilesAndArenaLoadsAreReadEachTime) {
    dir.write("SET.HMX", Write_Set(0x00, 5));
    ASSERT_EQ(Load_Shared(&a), 1);
    dir.write("SET.HMX", Write_Set(0x00, 6));
    ASSERT_EQ(Load_Shared(&b), 1);
    EXPECT_EQ(HMX_Shared_Holders(&a), 0);
    ASSERT_EQ(Load_Plain(), 1);
    Expect_Same_Set(b, plain);
    HMX_Free_Shared(&a);
    HMX_Free_Shared(&b);

    Write_Pack(Write_Set(0x00, 7));
    ASSERT_EQ(Open_Pack("ART"), 1);
    ASSERT_EQ(Arena_Create(0, 1 << 20), 1);
    Arena_Enable(1);
    ASSERT_EQ(Load_Shared(&a), 1);
    ASSERT_EQ(Load_Shared(&b), 1);
    EXPECT_NE(b.data, a.data);
    EXPECT_EQ(HMX_Shared_Holders(&a), 0);
    HMX_Free_Shared(&a);
    HMX_Free_Shared(&b);
    Arena_Free_All();
}

// A paletted set asks the palette cache for its palette on every load, as its
// own load does: the cache may have been emptied and filled again since.
TEST_F(HmxShared, EachHolderOfAPalettedSetFindsThePaletteAgain) {
    Write_Pack(Write_Set(HMX_FLAGS_PALETTED, 11));
    ASSERT_EQ(Open_Pack("ART"), 1);
    ASSERT_EQ(Load_Shared(&a), 1);
    a.palette = nullptr;  // the palette freed below is not a's to keep
    Palette_Free_All();
    dir.write("PAL.CLM", ClmWriter().marker(9).build().str());
    ASSERT_EQ(Load_Shared(&b), 1);
    EXPECT_EQ(b.data, a.data);
    ASSERT_NE(b.palette, nullptr);
    EXPECT_EQ(b.palette->markerIndex, 9);
    ASSERT_EQ(Load_Plain(), 1);
    Expect_Same_Set(b, plain);
    // With no palette to be had the load fails, as its own would.
    HMX_Free_Shared(&b);
    Palette_Free_All();
    dir.write("PAL.CLM", "");
    EXPECT_EQ(Load_Shared(&b), 0);
    EXPECT_EQ(Load_Plain(), 0);
    EXPECT_EQ(HMX_Shared_Holders(&a), 1);
}

}  // namespace
