/*
 * Checks how textures are shared by name and reference count, which pixel format they record, and
 * when their driver copies come and go. A recorder stands in for the graphics driver, so the tests
 * can compare its log and counters. Each test picks a driver with Use before it makes textures,
 * and Make notes them in made so that they are released while that driver still exists. The heap
 * and Screen_Format are program-wide, so the fixture sets them up and restores them around each
 * test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/textures/texture.h"
#include "engine/textures/texture_memory.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
// The recording driver table is shared with the 3D renderer's tests; this
// program builds it here.
#include "tests/render3d/recording_driver.cpp"

namespace {

class TextureListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 4000), 0u);
        savedScreen = Screen_Format;
        Screen_Format = PIXEL_RGB565;
    }
    // The order matters: textures go while their driver can still take their copies back, then the
    // palettes, and the heap closes last. An empty Texture_List shows that the test leaked no
    // texture.
    void TearDown() override {
        Release_Made();
        driver.reset();
        Palette_Free_All();
        EXPECT_EQ(Texture_List, nullptr);
        Screen_Format = savedScreen;
        End_Mem();
    }
    // Textures made under the old driver are released before it goes. The explicit reset ends the
    // old recorder before make_unique builds the next; assignment alone would have both alive for
    // a moment.
    RecordingDriver& Use(int type, int low = 0, int high = 2 << 20) {
        Release_Made();
        driver.reset();
        driver = std::make_unique<RecordingDriver>(type, low, high);
        return *driver;
    }
    // Releases until the count reaches zero, since Texture_Find may have added references. A test
    // that destroys a texture itself must take it out of made first, or this would touch freed
    // memory.
    void Release_Made() {
        for (Texture* t : made)
            while (Texture_Release(t) > 0) {
            }
        made.clear();
    }
    Texture* Make(const char* name, int w = 4, int h = 2, int format = PIXEL_RGB565) {
        // Three bytes a pixel is more than the 16-bit formats need. When the outer vector grows,
        // the inner buffers keep their addresses, so pointers into them stay good.
        pixels.emplace_back(static_cast<std::size_t>(w * h * 3), 0x5A);
        Texture* t = Texture_Create_Ref(pixels.back().data(), w, h, format, 0);
        if (name) Texture_Set_Name(t, name);
        made.push_back(t);
        return t;
    }

    TempDir dir{true};
    std::vector<std::vector<u8>> pixels;
    std::vector<Texture*> made;
    std::unique_ptr<RecordingDriver> driver;
    int savedScreen = 0;
};

TEST_F(TextureListTest, FindAddsAReferenceAndTheLastReleaseDestroys) {
    RecordingDriver& driver = Use(DRIVER_SOFTWARE);
    EXPECT_EQ(Texture_Find("none"), nullptr);
    EXPECT_EQ(Texture_Release(nullptr), 0);

    Texture* t = Make("Stone");
    made.clear();
    EXPECT_EQ(t->refCount, 1);
    EXPECT_EQ(t->byteSize, 4 * 2 * 2);
    // Either spelling finds the texture, and each find adds one reference: 1 becomes 3.
    // Texture_Lookup below adds none, so three releases count down 2, 1, 0.
    EXPECT_EQ(Texture_Find("STONE"), t);
    EXPECT_EQ(Texture_Find("stone"), t);
    EXPECT_EQ(t->refCount, 3);
    EXPECT_EQ(Texture_Lookup("stone"), t);
    EXPECT_EQ(t->refCount, 3);
    Texture_Bind(t);
    EXPECT_EQ(Texture_Release(t), 2);
    EXPECT_EQ(Texture_Release(t), 1);
    EXPECT_EQ(driver.freed, 0);
    EXPECT_EQ(Texture_Release(t), 0);
    // A resident texture gives its driver copy back when it goes.
    EXPECT_EQ(driver.freed, 1);
    EXPECT_EQ(Texture_Lookup("stone"), nullptr);
    EXPECT_EQ(Soft3D_Tex_Mem.head, nullptr);
}

TEST_F(TextureListTest, TheLastLinkedOfTwoEqualNamesWins) {
    Use(DRIVER_SOFTWARE);
    Texture* first = Make("wall");
    Texture* middle = Make("other");
    Texture* second = Make("WALL");
    EXPECT_EQ(Texture_Lookup("Wall"), second);
    EXPECT_EQ(Texture_List, second);
    // New textures are linked at the head, so the list runs second, middle, first.
    EXPECT_EQ(second->listNext, middle);
    // Unlinking from the head and from the middle keeps the list whole.
    made = {first};
    EXPECT_EQ(Texture_Release(second), 0);
    EXPECT_EQ(Texture_Lookup("wall"), first);
    EXPECT_EQ(Texture_Release(middle), 0);
    EXPECT_EQ(Texture_List, first);
    EXPECT_EQ(first->listPrev, nullptr);
    EXPECT_EQ(first->listNext, nullptr);
}

TEST_F(TextureListTest, RenamingInAnotherCaseKeepsTheStoredSpelling) {
    Use(DRIVER_SOFTWARE);
    Texture* t = Make("Grass");
    char* stored = t->name;
    EXPECT_EQ(Texture_Set_Name(t, "GRASS"), 1);
    // The same pointer shows that the stored name was not replaced when just the case differs.
    EXPECT_EQ(t->name, stored);
    EXPECT_STREQ(t->name, "Grass");
    EXPECT_EQ(Texture_Set_Name(t, "sand"), 1);
    EXPECT_STREQ(t->name, "sand");
}

TEST_F(TextureListTest, ShadeAndColourTexturesTakeTheScreenFormat) {
    Use(DRIVER_DIRECT3D);
    // Differs from the RGB565 set in SetUp, so the check proves that the format follows
    // Screen_Format.
    Screen_Format = PIXEL_BGR565;
    void* owned = New_Mem(4 * 4 * 3);
    Texture* t = Texture_Create_Owned(owned, 4, 4, PIXEL_SHADE_RGB, 0);
    made.push_back(t);
    EXPECT_EQ(t->format, PIXEL_BGR565);
    EXPECT_EQ(Make(nullptr, 2, 2, PIXEL_ARGB4444)->format, PIXEL_ARGB4444);
}

TEST_F(TextureListTest, DriverCopiesAreMadeOnFirstUseOnly) {
    RecordingDriver& driver = Use(DRIVER_DIRECT3D);
    Texture* t = Make("t", 8, 2);
    EXPECT_EQ(driver.created, 0);
    Texture_Bind(t);
    Texture_Bind(t);
    EXPECT_EQ(driver.created, 1);
    EXPECT_EQ(driver.Lines("Bind"), (std::vector<std::string>{"Bind 1", "Bind 1"}));
    // The copy holds exactly the texture's width x height pixels.
    ASSERT_EQ(driver.live.size(), 1u);
    // 8 x 2 pixels of two bytes make 32, though the source buffer holds 48; index 31 is the last
    // byte.
    EXPECT_EQ(driver.live[0]->pixels.size(), 8u * 2u * 2u);
    EXPECT_EQ(driver.live[0]->pixels[31], 0x5A);

    Texture_Upload(t);
    EXPECT_EQ(driver.live[0]->uploads, 2);
    Texture_Bind(nullptr);
    EXPECT_EQ(driver.log.back(), "Bind -1");

    Texture* u = Make("u");
    EXPECT_EQ(Texture_Draw(u, 3, 4), 1);
    // Drawing makes the missing copy by itself; u is the second one created, hence handle 2.
    EXPECT_EQ(driver.log.back(), "Draw_Sprite 2 3 4");
    EXPECT_EQ(Texture_Draw_Part(u, 0, 0, 1, 1, 5, 6), 1);
    EXPECT_EQ(driver.log.back(), "Draw_Sprite_Part 2 0 0 1 1 5 6");
    EXPECT_EQ(Texture_Draw(nullptr, 0, 0), 0);

    Texture_Evict(u);
    EXPECT_EQ(u->driverCopy, nullptr);
    // Evicting a texture without a copy does nothing, so freed stays at 1.
    Texture_Evict(u);
    EXPECT_EQ(driver.freed, 1);
}

TEST_F(TextureListTest, FlushingUnderADriverWithAFixedBoardEmptiesTheRing) {
    for (int type : {DRIVER_DIRECT3D, DRIVER_GLIDE}) {
        RecordingDriver& driver = Use(type, 0, 4 << 20);
        Texture* a = Make("a");
        Texture* b = Make("b");
        Texture_Bind(a);
        Texture_Bind(b);
        // Empties the log but not the counters, which is why created reaches 3 below: a, b, then a
        // again.
        driver.Clear();
        Texture_Flush_Driver();
        EXPECT_EQ(driver.log, (std::vector<std::string>{"Free_Texture 1", "Free_Texture 2"}));
        EXPECT_EQ(a->driverCopy, nullptr);
        EXPECT_EQ(b->driverCopy, nullptr);
        Texture_Bind(a);
        EXPECT_EQ(driver.created, 3);
    }
    // The software driver keeps its textures.
    Use(DRIVER_SOFTWARE);
    Texture* c = Make("c");
    Texture_Bind(c);
    Texture_Flush_Driver();
    EXPECT_NE(c->driverCopy, nullptr);
}

std::vector<std::int32_t> Square(int w, int h, std::int32_t value) {
    return std::vector<std::int32_t>(static_cast<std::size_t>(w * h), value);
}

TEST_F(TextureListTest, SpriteSetTexturesRecordTheSetsFormat) {
    Use(DRIVER_DIRECT3D);
    std::vector<std::int32_t> frame = Square(64, 8, Hmx_Pixel(31, 0x7C00));
    frame[1] = HMX_CLEAR;
    ASSERT_TRUE(HmxWriter(64, 8, 0).frame(frame).save(dir.file("PLAIN.HMX")));

    Texture* t = Texture_Load_HMX("plain.spr", 0, 0, 0, 0);
    ASSERT_NE(t, nullptr);
    made.push_back(t);
    EXPECT_EQ(t->width, 64);
    // The frame has 8 rows, but the texture is 64 high. Index 8 * 64 = 512 below is the first
    // pixel past the frame.
    EXPECT_EQ(t->height, 64);
    EXPECT_EQ(t->format, PIXEL_ARGB1555);
    EXPECT_EQ(t->name, nullptr);
    const u16* px = static_cast<const u16*>(t->Get_Pixels());
    EXPECT_EQ(px[0], 0xFC00);  // opaque red in ARGB1555
    EXPECT_EQ(px[1], 0);       // transparent stays clear
    EXPECT_EQ(px[8 * 64], 0);  // below the frame's 8 rows

    // Paletted sets stay paletted (Glide takes palettes without DirectDraw).
    Use(DRIVER_GLIDE);
    ASSERT_TRUE(ClmWriter().marker(255).set(3, 10, 20, 30).save(dir.file("PAL.CLM")));
    ASSERT_TRUE(HmxWriter(16, 16, HMX_FLAGS_PALETTED, "PAL")
                    .frame(Square(16, 16, 3))
                    .save(dir.file("INDEXED.HMX")));
    Texture* p = Texture_Load_HMX("indexed", 0, 4, 4, 8);
    ASSERT_NE(p, nullptr);
    made.push_back(p);
    EXPECT_EQ(p->format, PIXEL_PALETTE8);
    // An 8 x 8 piece at one byte a pixel takes 64 bytes, so index 63 is the last and holds palette
    // index 3.
    EXPECT_EQ(p->byteSize, 8 * 8);
    EXPECT_EQ(static_cast<const u8*>(p->Get_Pixels())[63], 3);

    EXPECT_EQ(Texture_Load_HMX("missing", 0, 0, 0, 0), nullptr);
    EXPECT_EQ(Texture_Load_HMX(std::string(256, 'a').c_str(), 0, 0, 0, 0), nullptr);
}

}  // namespace
