// Driver textures, presenting and losing the screen under Direct3D, the
// texture-memory manager on a small video memory, and the engine's text
// paths that open a scene only when none is open.
#include "d3d_fixture.h"
#include "engine/sprites/palette.h"
#include "engine/text/glyph_render.h"
#include "engine/text/string_cache.h"
#include "engine/textures/texture.h"
#include "engine/textures/texture_memory.h"
#include "platform/process.h"
#include "platform/screen_capture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/clm_writer.h"

namespace {

// Palette colours: index i is (8i, 255 - i, 3i) for i < 85, and index 0 is
// the transparent marker (66, 86, 76).
std::uint32_t Colour(int i) {
    if (i == 0) return 0x42564C;
    // The products wrap at 256, which red does from index 32 on: index 40 gives (64, 215, 120),
    // since 320 - 256 = 64, and index 84 gives (160, 171, 252).
    const int r = (i * 8) & 0xFF, g = 255 - i, b = (i * 3) & 0xFF;
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Copies the top left w by h pixels of a 16-bit surface into one vector without gaps, row after
// row.
std::vector<u16> Surface_Pixels(IDirectDrawSurface4* s, int w, int h) {
    std::vector<u16> out;
    DDSURFACEDESC2 desc{};
    // DirectDraw tells the version of the structure by its size, so this must be filled in before
    // the call.
    desc.dwSize = sizeof desc;
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may be more than w * 2, so the row address is worked out in
        // bytes before the cast to pixels.
        const u16* row = reinterpret_cast<const u16*>(static_cast<u8*>(desc.lpSurface) +
                                                      static_cast<size_t>(y) * desc.lPitch);
        out.insert(out.end(), row, row + w);
    }
    s->Unlock(nullptr);
    return out;
}

// Adds a palette file, PAL.CLM, to the device fixture. SetUp and TearDown also work as a pair
// within a test, which lets some tests below start over with another configuration.
class D3DTextures : public D3DTest {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        dir.write("PAL.CLM", ClmWriter().fill(Colour).build().str());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the palettes go before the base fixture is torn
        // down.
        Palette_Free_All();
        D3DTest::TearDown();
    }
    // Eight indexes: the marker and seven colours.
    std::vector<u8> Indexes() { return {0, 1, 2, 40, 84, 0, 7, 3}; }

    TempDir dir{true};
};

}  // namespace

TEST_F(D3DTextures, PalettedUploadsInEveryTargetFormat) {
    // A display layout, whether the device offers 8-bit paletted textures, the sprite argument for
    // the create call, and the format the texture is expected to be stored in.
    struct Case {
        DDLayout layout;
        bool palettedFormat;
        int sprite;
        int stored;
    } cases[] = {
        {DDLayout::RGB565, true, 1, PIXEL_RGB565},
        {DDLayout::RGB555, true, 1, PIXEL_RGB555},
        {DDLayout::BGR565, true, 1, PIXEL_BGR565},
        {DDLayout::RGB565, false, 0, PIXEL_ARGB1555},
    };
    for (const Case& c : cases) {
        // The layout and the device list must be in place before Open, so each case starts from a
        // fresh fixture. The first pass tears down the one the test framework set up.
        TearDown();
        SetUp();
        Platform_DD_Set_Layout(c.layout);
        D3DConfig config = Platform_D3D_Default_Config();
        // Takes the 8-bit paletted entries out of the device's format list, so the indexes have to
        // be converted to ARGB1555.
        if (!c.palettedFormat)
            std::erase_if(config.drivers[0].devices[0].textureFormats,
                          [](const DDPIXELFORMAT& f) { return f.dwFlags & DDPF_PALETTEINDEXED8; });
        Platform_D3D_Configure(config);
        ASSERT_TRUE(Open());
        Palette* palette = Palette_Load("PAL");
        ASSERT_NE(palette, nullptr);
        // The expected pixels below treat index 0 as the transparent one, which holds only if the
        // loader found the marker there.
        ASSERT_EQ(palette->markerIndex, 0);
        auto* t = static_cast<D3DTexture*>(
            D3D_Create_Texture(8, 1, PIXEL_PALETTE8, 0, palette->cacheIndex, c.sprite));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->storedFormat, c.stored);
        const std::vector<u8> indexes = Indexes();
        ASSERT_EQ(D3D_Upload_Texture(t, indexes.data(), 0), 1);
        const std::vector<u16> got = Surface_Pixels(t->surface, 8, 1);
        for (int x = 0; x < 8; ++x) {
            const int i = indexes[x];
            const u32 rgb = Colour(i);
            const u16 r = rgb >> 16, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
            u16 want = 0;
            // Index 40, (64, 215, 120), is expected as 0x46af in RGB565, 0x234f in RGB555, 0x7ea8
            // in BGR565 and 0xa34f in ARGB1555. The marker becomes the colour key in the screen
            // formats; in ARGB1555 it keeps its colour with the alpha bit clear, 0x2149.
            switch (c.stored) {
                case PIXEL_RGB565:
                    want = i ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3 : Color_Key_Pixel;
                    break;
                case PIXEL_RGB555:
                    want = i ? (r >> 3) << 10 | (g >> 3) << 5 | b >> 3 : Color_Key_Pixel;
                    break;
                case PIXEL_BGR565:
                    want = i ? (b >> 3) << 11 | (g >> 2) << 5 | r >> 3 : Color_Key_Pixel;
                    break;
                default:
                    want = static_cast<u16>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3 |
                                            (i ? 0x8000 : 0));
            }
            EXPECT_EQ(got[x], want) << "case " << c.stored << " pixel " << x;
        }
        D3D_Free_Texture(t);
    }
}

TEST_F(D3DTextures, TexturesAreWidthByHeight) {
    ASSERT_TRUE(Open());
    std::vector<u16> pixels(32 * 8);
    // All 256 pixels differ and the sides are unequal, so swapped sides or a wrong row step would
    // show in the comparison.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<u16>(0x8000 | i);
    auto* t = static_cast<D3DTexture*>(D3D_Create_Texture(32, 8, PIXEL_ARGB1555, 0, 0, 0));
    ASSERT_NE(t, nullptr);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    t->surface->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, 32u);
    EXPECT_EQ(desc.dwHeight, 8u);
    ASSERT_EQ(D3D_Upload_Texture(t, pixels.data(), 0), 1);
    EXPECT_EQ(Surface_Pixels(t->surface, 32, 8), pixels);
    // 32 * 8 pixels of two bytes each.
    EXPECT_EQ(D3D_Texture_Size(32, 8, PIXEL_ARGB1555), 512);
    // A 24-bit format is refused with a null result.
    EXPECT_EQ(D3D_Create_Texture(8, 8, PIXEL_RGB24, 0, 0, 0), nullptr);
    D3D_Free_Texture(t);
}

TEST_F(D3DTextures, TheFlipProbeTellsWhetherPresentingSwapsThePages) {
    ASSERT_TRUE(Open(D3D_TEST_FULL_SCREEN));
    EXPECT_EQ(Driver_Table.Drv_Flip_Swaps_Pages(), 1);
    // A fresh fixture lets the same test open the display a second time, now in a window.
    TearDown();
    SetUp();
    ASSERT_TRUE(Open(D3D_TEST_WINDOWED));
    EXPECT_EQ(Driver_Table.Drv_Flip_Swaps_Pages(), 0);
}

TEST_F(D3DTextures, WindowedPresentCopiesPageOneToTheScreen) {
    ASSERT_TRUE(Open());
    D3D_Fill_Rect(1, 0, 0, D3D_Make_Color(0, 248, 0), 640, 480);
    D3D_Fill_Rect(1, 100, 100, D3D_Make_Color(248, 0, 0), 50, 50);
    // Left open on purpose: presenting has to close the scene itself.
    D3D_Begin_Scene();
    EXPECT_EQ(D3D_Present(), 0);
    EXPECT_EQ(D3D_In_Scene, 0);  // the open scene was closed
    // What the window shows.
    ScreenPicture shown;
    ASSERT_TRUE(Platform_Screen_Capture(&shown));
    ASSERT_EQ(shown.width, 640);
    auto rgb = [&](int x, int y) {
        // The captured picture has three bytes per pixel, red first, and no padding between rows.
        const size_t at = (static_cast<size_t>(y) * shown.width + x) * 3;
        return static_cast<u32>(shown.rgb[at]) << 16 | shown.rgb[at + 1] << 8 | shown.rgb[at + 2];
    };
    // The mask keeps the top five bits of each component, as the lower ones depend on how 16-bit
    // pixels are widened. The point lies in the red square, which covers 100 to 149 both ways.
    EXPECT_EQ(rgb(120, 120) & 0xf8f8f8, 0xf80000u);
    EXPECT_EQ(rgb(10, 10) & 0xf8f8f8, 0x00f800u);
    // The last pixel of the page, which shows that the copy reaches the far corner.
    EXPECT_EQ(rgb(639, 479) & 0xf8f8f8, 0x00f800u);
}

TEST_F(D3DTextures, AfterLostSurfacesSuspendAndRestoreDrawAgain) {
    ASSERT_TRUE(Open());
    Platform_DD_Lose_Surfaces();
    // Suspending succeeds although the surfaces are already lost, and it drops the back device.
    EXPECT_EQ(D3D_Suspend(), 1);
    EXPECT_EQ(D3D_State.backDevice, nullptr);
    // The lost depth buffer is restored first; the next call brings the rest.
    EXPECT_EQ(D3D_Restore(), 0);
    EXPECT_EQ(D3D_Restore(), 1);
    ASSERT_NE(Back(), nullptr);
    // The device is there again after the restore, and it must have its start states too, not just
    // its surfaces.
    EXPECT_EQ(Render(D3DRENDERSTATE_ZENABLE), D3D_TRUE);
    D3D_Fill_Rect(1, 10, 10, D3D_Make_Color(248, 248, 0), 4, 4);
    EXPECT_EQ(At(Page(1), 11, 11), DD_Make_Pixel(248, 248, 0));
    // A failing restore of the pages is reported.
    D3D_Suspend();
    Platform_DD_Lose_Surfaces();
    Platform_DD_Fail_Restore(true);
    EXPECT_EQ(D3D_Restore(), 0);
    Platform_DD_Fail_Restore(false);
    // The failed attempt did not use up the depth buffer step, so two more calls are needed once
    // restoring works.
    EXPECT_EQ(D3D_Restore(), 0);  // the depth buffer again
    EXPECT_EQ(D3D_Restore(), 1);
}

namespace {

// The smallest video-memory limit under which one more texture of the size
// can be made.
i64 Limit_For_One_More(int side) {
    // Binary search that relies on creation succeeding at every limit above the smallest one that
    // works. Limits below low have failed and high is taken to work, so the two meet at the
    // answer. Textures that already exist take their share, so the result depends on when this is
    // called.
    i64 low = 0, high = i64{1} << 30;
    while (low < high) {
        const i64 mid = (low + high) / 2;
        Platform_DD_Video_Memory(mid);
        DriverTexture* t = D3D_Create_Texture(side, side, PIXEL_ARGB1555, 0, 0, 0);
        if (t) {
            // Freed at once, so that every trial starts with the same memory in use.
            D3D_Free_Texture(t);
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    Platform_DD_Video_Memory(-1);
    return low;
}

}  // namespace

TEST_F(D3DTextures, ASmallVideoMemoryEvictsTheOldestTextureFirst) {
    ASSERT_TRUE(Open());
    // Two bytes per pixel: 64 * 64 * 2 = 8192.
    constexpr int side = 64, bytes = side * side * 2;
    Texture* t[3];
    for (Texture*& texture : t) {
        auto* pixels = static_cast<u16*>(New_Mem(bytes));
        ASSERT_NE(pixels, nullptr);
        std::fill(pixels, pixels + side * side, 0x8000);
        // The texture takes over the pixel block, so the test releases only the texture.
        texture = Texture_Create_Owned(pixels, side, side, PIXEL_ARGB1555, 0);
        ASSERT_NE(texture, nullptr);
    }
    // Only the first texture gets a driver copy before the limit is measured, so the measured
    // limit is that of two textures side by side.
    Texture_Upload(t[0]);
    ASSERT_NE(t[0]->driverCopy, nullptr);
    // No room for a second texture beside the first.
    Platform_DD_Video_Memory(Limit_For_One_More(side) - 1);
    // The limit is one below what a second copy needs, so this upload can succeed only after the
    // copy of the first texture is given up. The texture itself survives without its driver copy.
    Texture_Upload(t[1]);
    EXPECT_EQ(t[0]->driverCopy, nullptr);  // the oldest went first
    EXPECT_NE(t[1]->driverCopy, nullptr);
    // The second texture is now the oldest with a driver copy, so it is the next to make room.
    Texture_Upload(t[2]);
    EXPECT_EQ(t[1]->driverCopy, nullptr);
    EXPECT_NE(t[2]->driverCopy, nullptr);
    Platform_DD_Video_Memory(-1);
    for (Texture* texture : t) Texture_Release(texture);
}

TEST_F(D3DTextures, CachedStringsOpenASceneOnlyOutsideOne) {
    ASSERT_TRUE(Open());
    auto* pixels = static_cast<u16*>(New_Mem(16 * 16 * 2));
    // 16 * 16 = 256 pixels of opaque white in ARGB4444.
    std::fill(pixels, pixels + 256, 0xffff);
    Texture* glyph = Texture_Create_Owned(pixels, 16, 16, PIXEL_ARGB4444, 0);
    ASSERT_NE(glyph, nullptr);
    static CachedString record;
    // The record is static, so it is cleared here before its one glyph is filled in.
    record = CachedString{};
    record.glyphCount = 1;
    record.glyphs[0] = glyph;

    Platform_D3D_Reset_Counts();
    EXPECT_EQ(CachedString_Draw(&record, 10, 10, 0xffffff), 1);
    // Drawn outside a scene, the string opens one for itself and closes it again.
    EXPECT_EQ(Platform_D3D_Counts().scenes, 1);
    EXPECT_EQ(D3D_In_Scene, 0);
    EXPECT_EQ(At(Page(1), 12, 12), 0xffff);

    ASSERT_EQ(D3D_Begin_Scene(), 0);
    // Reset after the scene was begun, so that the count shows only scenes the string opens
    // itself.
    Platform_D3D_Reset_Counts();
    EXPECT_EQ(CachedString_Draw(&record, 40, 10, 0xffffff), 1);
    EXPECT_EQ(Platform_D3D_Counts().scenes, 0);
    // The scene belongs to the caller: the string leaves it open, both in the driver's flag and on
    // the device.
    EXPECT_EQ(D3D_In_Scene, 1);
    EXPECT_TRUE(Back()->In_Scene());
    D3D_End_Scene();
    EXPECT_EQ(At(Page(1), 42, 12), 0xffff);

    // Textured quads of glyphs follow the same rule.
    Platform_D3D_Reset_Counts();
    EXPECT_EQ(Draw_Texture_Quad(glyph, 16, 0, 0, 639, 479, 80, 10, 8, 8), 1);
    EXPECT_EQ(Platform_D3D_Counts().scenes, 1);
    EXPECT_EQ(D3D_In_Scene, 0);
    ASSERT_EQ(D3D_Begin_Scene(), 0);
    EXPECT_EQ(Draw_Texture_Quad(glyph, 16, 0, 0, 639, 479, 100, 10, 8, 8), 1);
    // The counts were not reset in between: one scene is from the first quad, the other is the one
    // the test began, and the second quad adds none.
    EXPECT_EQ(Platform_D3D_Counts().scenes, 2);
    EXPECT_EQ(D3D_In_Scene, 1);
    D3D_End_Scene();
    Texture_Release(glyph);
}

TEST_F(D3DTextures, UploadingIntoALostSpriteSurfaceIsFatal) {
    // The upload is expected to end the process, so it runs in a child and the test looks at how
    // that child ended.
    ChildResult r = Run_In_Child([&] {
        if (!Open()) return;
        std::vector<u16> pixels(16, 0x1234);
        DriverTexture* sprite = D3D_Create_Texture(4, 4, PIXEL_SCREEN, 0, 0, 1);
        // Leaving early skips the fatal upload, so a failed setup shows up in the status and
        // message checks below.
        if (!sprite) return;
        // The surface is lost between creation and upload, so the upload is the first to meet it.
        Platform_DD_Lose_Surfaces();
        D3D_Upload_Texture(sprite, pixels.data(), 0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_NE(r.out.find("Lib System error: #2000009"), std::string::npos) << r.out;
}
