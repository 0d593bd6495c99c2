// The batched overlay surfaces (which tiles a rectangle changes, what a
// clear leaves, what a draw uploads and shows) and the message lines drawn
// in both modes: owner colours into the surface, plain yellow on the page.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "control/message/batch.h"
#include "control/message/message_lines.h"
#include "core/shell/game_fonts.h"
#include "engine/base/rect.h"
#include "engine/text/text.h"
#include "engine/textures/texture.h"
#include "tests/engine/display_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/syf_writer.h"
#include "units/unit/unit_hooks.h"

namespace {

// Checks the overlay surfaces first alone and then with message lines drawn on them. BatchSurface
// puts recording functions in the driver table, so a test can write pixels, mark a rectangle,
// draw, and then read from Seen what was uploaded and where the sprites went. Marks are given in
// screen points but pixels in surface coordinates, and for the message surface the two differ by
// (20, 100). MessageDrawing uses a headless display instead and reads the page or the surface
// itself.
struct SurfaceDriver {
    std::vector<std::vector<u16>> uploads;  // pixels of each upload, in order
    std::vector<std::pair<i32, i32>> sprites;
};
// Global because the driver functions are lambdas without captures and have no other place to
// record to.
SurfaceDriver Seen;

// Copies a square of side * side pixels, so that a record stays as it was when the source is
// written again.
std::vector<u16> Snapshot(const void* pixels, i32 side) {
    const u16* p = static_cast<const u16*>(pixels);
    return std::vector<u16>(p, p + side * side);
}

class BatchSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 4000), 0u);
        Seen = {};
        // Pointing driverCopy at the texture itself lets the upload function below cast its
        // DriverTexture back to a Texture and read the width.
        Driver_Table.Tex_Mem_Load = [](Texture* t) {
            t->driverCopy = t;
            Seen.uploads.push_back(Snapshot(t->Get_Pixels(), t->width));
            return 1;
        };
        Driver_Table.Tex_Mem_Evict = [](Texture* t) { t->driverCopy = nullptr; };
        Driver_Table.Drv_Upload_Texture = [](DriverTexture* d, const void* pixels, i32) {
            Seen.uploads.push_back(Snapshot(pixels, static_cast<Texture*>(d)->width));
            return 1;
        };
        Driver_Table.Drv_Draw_Sprite = [](DriverTexture*, i32 x, i32 y) {
            Seen.sprites.push_back({x, y});
            return 1;
        };
        ASSERT_NE(Create_Batch_MessageLines(), nullptr);
        ASSERT_NE(Create_Batch_TeamStatus(), nullptr);
    }
    void TearDown() override {
        // The batches go while the recording driver is still installed, so textures evicted on the
        // way find a function to call; the heap ends last.
        Free_Batches();
        Driver_Table = DriverTable{};
        End_Mem();
    }
    // Indices of the tiles waiting for an upload.
    static std::set<i32> Changed(const Batch& b) {
        std::set<i32> out;
        for (i32 t = 0; t < b.tileCount; ++t)
            if (b.tileStates[t] == BATCH_TILE_CHANGED) out.insert(t);
        return out;
    }
    // Takes surface coordinates, not screen ones: screen point (90, 103) is pixel (70, 3) of the
    // message surface.
    static u16& Pixel(Batch& b, i32 x, i32 y) { return b.pixels[y * b.width + x]; }
};

TEST_F(BatchSurface, MarkingChangesOnlyTheTilesUnderTheScreenRectangle) {
    // The hit is judged against the whole 512 by 80 surface, but the tiles cover only its top 64
    // rows, so a rectangle can hit and change none. Screen x 83 and 84 are surface columns 63 and
    // 64, the two sides of the border between tiles 0 and 1.
    struct Case {
        Batch** surface;
        i32 x0, y0, x1, y1;
        i32 hit;
        std::set<i32> tiles;
    } cases[] = {
        // The message surface sits at (20, 100): its x 64..127 is tile 1.
        {&Message_Batch, 84, 100, 147, 179, 1, {1}},
        {&Message_Batch, 83, 110, 84, 110, 1, {0, 1}},
        {&Message_Batch, 500, 150, 640, 300, 1, {7}},
        // Rows 64..79 lie under no tile.
        {&Message_Batch, 500, 170, 640, 300, 1, {}},
        {&Message_Batch, 0, 0, 19, 99, 0, {}},
        {&Message_Batch, 532, 100, 600, 120, 0, {}},
        {&TeamStatus_Batch, 95, 73, 95, 73, 1, {0}},
        {&TeamStatus_Batch, 96, 10, 120, 20, 0, {}},
    };
    for (const Case& c : cases) {
        Batch& b = **c.surface;
        // Marks add up, so each case starts from a cleared surface.
        b.ClearAll(Pack_Point(0, 0), Pack_Point(0, 0));
        EXPECT_EQ(b.MarkDirty(Pack_Point(c.x0, c.y0), Pack_Point(c.x1, c.y1)), c.hit) << c.x0;
        EXPECT_EQ(Changed(b), c.tiles) << c.x0 << "," << c.y0;
    }
}

TEST_F(BatchSurface, ClearingWithAnEmptyRectangleAtTheOriginLeavesNoPixelAndNoTile) {
    Batch& b = *Message_Batch;
    Pixel(b, 0, 0) = 0xF00F;
    Pixel(b, 511, 79) = 0x0FF0;
    // Covers the whole screen and so marks every tile, giving the clear something to undo.
    b.MarkDirty(Pack_Point(0, 0), Pack_Point(639, 479));
    EXPECT_EQ(b.ClearAll(Pack_Point(0, 0), Pack_Point(0, 0)), 0);
    EXPECT_EQ(Changed(b), std::set<i32>{});
    // Stricter than the line above, which would accept any state but changed.
    for (i32 t = 0; t < b.tileCount; ++t) EXPECT_EQ(b.tileStates[t], BATCH_TILE_CLEAN);
    EXPECT_EQ(Pixel(b, 0, 0), 0);
    EXPECT_EQ(Pixel(b, 511, 79), 0);
}

TEST_F(BatchSurface, ClearingRowsStopsAtTheSurfacesEdges) {
    Batch& b = *Message_Batch;
    for (i32 y : {77, 78, 79})
        for (i32 x : {499, 500, 511}) Pixel(b, x, y) = 1;
    // Eleven rows from 78 would run to 88, but the surface ends at row 79. Column 499 and row 77
    // lie just outside the cleared area and must keep their pixels.
    b.ClearRows(500, 78, 11);
    EXPECT_EQ(Pixel(b, 500, 77), 1);
    EXPECT_EQ(Pixel(b, 499, 78), 1);
    EXPECT_EQ(Pixel(b, 500, 78), 0);
    EXPECT_EQ(Pixel(b, 511, 79), 0);
}

TEST_F(BatchSurface, ANeverMarkedSurfaceDrawsNothingAndAChangedTileUploadsOnce) {
    Batch& b = *Message_Batch;
    b.Draw();
    EXPECT_TRUE(Seen.sprites.empty());
    EXPECT_TRUE(Seen.uploads.empty());

    Pixel(b, 70, 3) = 0x1234;
    Pixel(b, 70, 70) = 0x5678;  // below the tiles
    // Screen (90, 103) is surface pixel (70, 3), which lies in tile 1.
    b.MarkDirty(Pack_Point(90, 103), Pack_Point(90, 103));
    b.Draw();
    ASSERT_EQ(Seen.uploads.size(), 1u);
    std::vector<u16> tile(64 * 64, 0);
    // Column 70 is column 6 of tile 1, so the pixel is at 3 * 64 + 6 = 198. The one written in row
    // 70 must not appear.
    tile[3 * 64 + 6] = 0x1234;
    EXPECT_EQ(Seen.uploads[0], tile);
    EXPECT_EQ(Seen.sprites, (std::vector<std::pair<i32, i32>>{{84, 100}}));

    // An unchanged tile is drawn again without another upload: the sprites grow to two, the
    // uploads stay at one.
    b.Draw();
    EXPECT_EQ(Seen.uploads.size(), 1u);
    EXPECT_EQ(Seen.sprites.size(), 2u);

    // Column 64 is the first of tile 1, so the new value has to be at index 0 of the second
    // upload.
    Pixel(b, 64, 0) = 0x0F0F;
    b.MarkDirty(Pack_Point(84, 100), Pack_Point(84, 100));
    b.Draw();
    ASSERT_EQ(Seen.uploads.size(), 2u);
    EXPECT_EQ(Seen.uploads[1][0], 0x0F0F);
}

// The lines on a headless display with a font of solid glyphs.
class MessageDrawing : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_NE(Create(2), nullptr);
        SyfWriter w(0, 4, 4, 'a', 0, 0, 0, 4, 4);
        for (i32 k = 0; k < 26; ++k) w.glyph(4, SyfBitmap(4, 4).fill(0, 0, 2, 3));
        ASSERT_TRUE(w.save("M.SYF"));
        ASSERT_EQ(Font_Load_SYF("M", &SystemFont), 1);
        Message_Lines = {};
        ResetMessageLines();
        // Team 2 is pure red and the others a pale red, so a line drawn with the wrong team's
        // colour would show.
        Unit_Hooks.teamColour = [](i32 team, u8* rgb) {
            rgb[0] = 255;
            rgb[1] = rgb[2] = static_cast<u8>(team == 2 ? 0 : 200);
            return 1;
        };
        // Blanks the page, because the yellow test counts every nonzero pixel as text.
        DD_Fill_Rect(1, 0, 0, 0, 640, 480);
    }
    void TearDown() override {
        ResetMessageLines();
        Free_Batches();
        Unit_Hooks.teamColour = nullptr;
        Hardware_3D = 0;
        Font_Free(&SystemFont);
        DisplayTest::TearDown();
    }
    // Asks the driver currently installed, so the value is in the same format as the pixels it is
    // compared with.
    u16 Colour(i32 r, i32 g, i32 b) {
        return static_cast<u16>(Driver_Table.Drv_Make_Color(r, g, b));
    }
    TempDir dir{true};
};

TEST_F(MessageDrawing, WithoutTexturesEveryLineIsYellowWhateverItsOwner) {
    ShowMessageText("abc", 2);
    ShowMessageText("abc", MESSAGE_OWNER_SYSTEM);
    DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
    const std::vector<u16> page = Page(1);
    const u16 yellow = Colour(255, 255, 0);
    i32 yellowCount = 0, other = 0;
    for (u16 p : page) {
        yellowCount += p == yellow;
        // Counts pixels that are neither background nor yellow; one drawn in team 2's colour would
        // land here.
        other += p != yellow && p != 0;
    }
    EXPECT_GT(yellowCount, 0);
    EXPECT_EQ(other, 0);
    // Both lines: at y 100 and 112 from x 20.
    EXPECT_EQ(At(page, 20, 100), yellow);
    EXPECT_EQ(At(page, 20, 112), yellow);
}

TEST_F(MessageDrawing, UnderA3DDriverLinesAreRenderedIntoTheSurfaceInTheirOwnersColours) {
    // A 3D driver's colours are 0xRRGGBB; the surface holds them as ARGB4444.
    Driver_Table.Drv_Make_Color = [](i32 r, i32 g, i32 b) { return u32(r << 16 | g << 8 | b); };
    // Keeps the top four bits of each channel under full alpha: (255, 76, 76) becomes 0xFF44.
    auto argb4444 = [](i32 r, i32 g, i32 b) {
        return u16(0xF000 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4);
    };
    Hardware_3D = 1;
    Create_Batch_MessageLines();
    ShowMessageText("abc", 2);
    ShowMessageText("abc", MESSAGE_OWNER_SYSTEM);
    DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
    const Batch& b = *Message_Batch;
    // Team 2's red lightened by 30% towards white; a system line's yellow.
    EXPECT_EQ(b.pixels[0], argb4444(255, 76, 76));
    // Lines are 12 rows apart, so row 12 starts the second one and row 24, checked next, a third
    // that has no text.
    EXPECT_EQ(b.pixels[12 * b.width], argb4444(255, 255, 80));
    EXPECT_EQ(b.pixels[24 * b.width], 0);
    // Rendered only after a change: a second draw leaves a cleared pixel.
    Message_Batch->pixels[0] = 0;
    DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
    EXPECT_EQ(b.pixels[0], 0);
}

}  // namespace
