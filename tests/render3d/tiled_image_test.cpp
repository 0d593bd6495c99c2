/*
 * Checks how tiles are linked into an image, uploaded and drawn, by reading what the routines send
 * to a recording driver. Use installs a driver of the chosen type and replaces its triangle and
 * quad entries, so each shape is both logged and copied into Shapes. Add then links a tile with
 * its own pixels to the fixture's image, and a test calls a drawing routine and compares the log,
 * the corners or both. The log and Shapes grow until they are cleared, so tests that draw more
 * than once clear them or expect running totals.
 */
#include "render3d/images/tiled_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "tests/render3d/recording_driver.h"
#include "tests/render3d/state_reset.h"

namespace {

// What the routines hand the driver: the triangles' and quads' corners.
std::vector<std::vector<MeshVertex>> Shapes;

class TiledImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The heap has to exist before Add takes tile pixels from it with New_Mem.
        ASSERT_NE(Init_Mem(4 << 20, 4 << 20, 2000), 0u);
        Restore_3D_Start_State();
        savedScreen = Screen_Format;
        Screen_Format = PIXEL_RGB565;
        Shapes.clear();
    }
    void TearDown() override {
        // The image goes first, while a driver is still installed to take back its textures. The
        // texture list must then be empty, and the heap is closed last because the tiles' pixels
        // came from it.
        TiledImage_Release(&image);
        driver.reset();
        EXPECT_EQ(Texture_List, nullptr);
        Screen_Format = savedScreen;
        End_Mem();
    }
    RecordingDriver& Use(int type) {
        // Destroys the old driver before the new one is built. Assigning alone would build the new
        // one first, and both would be alive around the shared Driver_Table and
        // RecordingDriver::active.
        driver.reset();
        driver = std::make_unique<RecordingDriver>(type);
        // The table holds plain function pointers, so the lambdas cannot capture anything; they
        // reach the log through the static active pointer and the corners through the global
        // Shapes. The vertices are copied, so later changes by the caller do not alter the record.
        Driver_Table.Drv_Draw_Triangle = [](MeshVertex* a, MeshVertex* b, MeshVertex* c) {
            RecordingDriver::active->log.emplace_back("Triangle");
            Shapes.push_back({*a, *b, *c});
            return 1;
        };
        Driver_Table.Drv_Draw_Quad = [](MeshVertex* a, MeshVertex* b, MeshVertex* c,
                                        MeshVertex* d) {
            RecordingDriver::active->log.emplace_back("Quad");
            Shapes.push_back({*a, *b, *c, *d});
            return 1;
        };
        return *driver;
    }
    // A 4x4 tile texture drawn as a w x h rectangle at (x, y), owning its pixels.
    TileTexture* Add(const char* name, i32 x, i32 y, i32 w, i32 h) {
        auto* tile = new TileTexture;
        // Sixteen pixels of two bytes. Their values are left unset, since the tests look only at
        // calls and corners.
        tile->ownedPixels = New_Mem(4 * 4 * 2);
        Texture_Link(tile, 4, 4, PIXEL_RGB565, 0);
        Texture_Set_Name(tile, name);
        tile->x = x;
        tile->y = y;
        tile->tileWidth = w;
        tile->tileHeight = h;
        // The two limits differ, so a mix-up of u and v would show in the corners.
        tile->uMax = 0.75f;
        tile->vMax = 0.5f;
        EXPECT_EQ(TiledImage_Add_Tile(&image, tile), 1);
        return tile;
    }

    TiledImage image{nullptr, 0, 0};
    std::unique_ptr<RecordingDriver> driver;
    i32 savedScreen = 0;
};

TEST_F(TiledImageTest, TilesAreKeptNewestFirstAndNoTileChangesNothing) {
    TiledImage_Init(&image);
    // A value that adding tiles must leave as it is.
    image.ownerWord = 7;
    EXPECT_EQ(TiledImage_Add_Tile(&image, nullptr), 0);
    EXPECT_EQ(image.tileCount, 0);
    EXPECT_EQ(image.firstTile, nullptr);
    Use(DRIVER_SOFTWARE);
    TileTexture* a = Add("a", 0, 0, 4, 4);
    TileTexture* b = Add("b", 4, 0, 4, 4);
    EXPECT_EQ(image.tileCount, 2);
    EXPECT_EQ(image.firstTile, b);
    EXPECT_EQ(b->nextTile, a);
    EXPECT_EQ(image.ownerWord, 7);
}

TEST_F(TiledImageTest, UploadAndDriverReleaseReachEveryTile) {
    RecordingDriver& d = Use(DRIVER_DIRECT3D);
    Add("a", 0, 0, 4, 4);
    Add("b", 4, 0, 4, 4);
    Image_Upload(&image);
    EXPECT_EQ(d.Count("Create_Texture"), 2);
    Image_Upload(&image);
    // The log was not cleared, so two tiles in two passes give four uploads.
    EXPECT_EQ(d.Count("Upload"), 4);
    Image_Release_Driver(&image);
    EXPECT_EQ(d.Count("Free_Texture"), 2);
    // Two textures freed and none left alive means the second upload reused the first one's
    // textures.
    EXPECT_TRUE(d.live.empty());
}

// The rectangle's corners A, B, C, D at the offset, depth 0, with the inset
// texture coordinates; one quad under Direct3D, two triangles elsewhere.
TEST_F(TiledImageTest, ClippedDrawingGivesQuadsUnderDirect3DAndTrianglesElsewhere) {
    for (int type : {DRIVER_DIRECT3D, DRIVER_SOFTWARE, DRIVER_GLIDE}) {
        SCOPED_TRACE(type);
        // The image is emptied before Use swaps the driver, so its tiles are released under the
        // driver that drew them.
        TiledImage_Release(&image);
        TiledImage_Init(&image);
        Shapes.clear();
        RecordingDriver& d = Use(type);
        Add("t", 10, 20, 30, 40);
        EXPECT_EQ(Image_Draw_Clipped(&image, TileClip{0, 0, 639, 479}, 100, 200, 1), 1);
        const bool software = type == DRIVER_SOFTWARE;
        // Only the software driver gets its drawing wrapped in a scene.
        EXPECT_EQ(d.Count("Begin_Scene"), software ? 1 : 0);
        EXPECT_EQ(d.Count("End_Scene"), software ? 1 : 0);
        EXPECT_EQ(d.Count("Set_Color 255 255 255 1"), 1);
        ASSERT_EQ(d.Count("Bind"), 1);
        std::vector<MeshVertex> abcd;
        if (type == DRIVER_DIRECT3D) {
            ASSERT_EQ(Shapes.size(), 1u);
            abcd = Shapes[0];
        } else {
            ASSERT_EQ(Shapes.size(), 2u);
            const std::vector<MeshVertex>& t1 = Shapes[0];
            const std::vector<MeshVertex>& t2 = Shapes[1];
            // The triangles are A, B, C and A, C, D, so the fourth corner is the last one of the
            // second triangle. The two checks below confirm that it shares A and C with the first.
            abcd = {t1[0], t1[1], t1[2], t2[2]};
            EXPECT_EQ(t2[0].screenX, t1[0].screenX);
            EXPECT_EQ(t2[1].screenY, t1[2].screenY);
        }
        // Offset plus tile position plus size: 100 + 10 = 110 and 110 + 30 = 140 across, 200 + 20
        // = 220 and 220 + 40 = 260 down.
        const float xs[4] = {110, 140, 140, 110}, ys[4] = {220, 220, 260, 260};
        const float us[4] = {0.002f, 0.75f, 0.75f, 0.002f}, vs[4] = {0.002f, 0.002f, 0.5f, 0.5f};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(abcd[i].screenX, xs[i]);
            EXPECT_EQ(abcd[i].screenY, ys[i]);
            EXPECT_EQ(abcd[i].viewZ, 0.0f);
            EXPECT_EQ(abcd[i].u, us[i]);
            EXPECT_EQ(abcd[i].v, vs[i]);
        }
    }
}

// Tiles that touch the clip's edges are drawn whole; one pixel past is not.
TEST_F(TiledImageTest, TilesTouchingTheClipAreDrawnAndTilesPastItAreNot) {
    RecordingDriver& d = Use(DRIVER_SOFTWARE);
    Add("left", 0, 0, 10, 10);    // x1 = 10 = clip x0
    Add("right", 50, 0, 10, 10);  // x0 = 50 = clip x1
    // Its top, 31, lies one pixel below the clip's bottom edge at 30.
    Add("below", 20, 31, 10, 10);
    // Its right edge is 0 + 9 = 9, one pixel short of the clip's left edge at 10.
    Add("beside", 0, 20, 9, 10);
    Image_Draw_Clipped(&image, TileClip{10, 0, 50, 30}, 0, 0, 0);
    // Two tiles of two triangles each; a touching tile is not cut to the clip.
    EXPECT_EQ(Shapes.size(), 4u);
    EXPECT_EQ(d.Count("Bind"), 2);
    d.Clear();
    Shapes.clear();
    Image_Draw(&image, 0, 0, 0);  // no clip test, the whole inset
    EXPECT_EQ(Shapes.size(), 8u);
    // The unclipped routine insets by 0.01, where the clipped one uses 0.002.
    EXPECT_EQ(Shapes[0][0].u, 0.01f);
}

TEST_F(TiledImageTest, SpriteRoutinesBlitOnlyUnderDirect3D) {
    for (int type : {DRIVER_SOFTWARE, DRIVER_GLIDE, DRIVER_DIRECT3D}) {
        SCOPED_TRACE(type);
        TiledImage_Release(&image);
        TiledImage_Init(&image);
        RecordingDriver& d = Use(type);
        Add("t", 8, 16, 4, 4);
        // The sprite routines return 1 under every driver, even where they send nothing.
        EXPECT_EQ(Image_Draw_Sprites_Clipped(&image, TileClip{1, 2, 300, 400}, 100, 200), 1);
        EXPECT_EQ(Image_Draw_Sprite(&image, 50, 60), 1);
        if (type == DRIVER_DIRECT3D) {
            // The texture's number, the four clip edges, then the offset plus the tile's position:
            // 100 + 8 and 200 + 16.
            EXPECT_EQ(d.Lines("Draw_Sprite_Part"),
                      std::vector<std::string>{"Draw_Sprite_Part 1 1 2 300 400 108 216"});
            // The space after the name keeps the Draw_Sprite_Part lines out of the match.
            EXPECT_EQ(d.Lines("Draw_Sprite "), std::vector<std::string>{"Draw_Sprite 1 58 76"});
        } else {
            EXPECT_EQ(d.Count("Draw_Sprite"), 0);
            EXPECT_EQ(d.Count("Create_Texture"), 0);
        }
    }
}

TEST_F(TiledImageTest, LightSpotCoordinatesRunAcrossTheSpot) {
    RecordingDriver& d = Use(DRIVER_SOFTWARE);
    Add("t", 50, 50, 50, 100);  // corners at x 50 and 100, y 50 and 150
    EXPECT_EQ(Image_Draw_Light_Spot(nullptr, 100, 100, 50, &image, TileClip{0, 0, 639, 479}, 0, 0,
                                    1, 10, 20, 30),
              1);
    ASSERT_EQ(Shapes.size(), 2u);
    const std::vector<MeshVertex>& abc = Shapes[0];
    // The spot runs from 50 to 150, and the coordinates are the share of that width less 0.01. A
    // corner at 50 gives -0.01, one at 100 gives 0.5 - 0.01 = 0.49, and one at 150 gives 0.99.
    EXPECT_FLOAT_EQ(abc[0].u, -0.01f);
    EXPECT_FLOAT_EQ(abc[1].u, 0.49f);
    EXPECT_FLOAT_EQ(abc[0].v, -0.01f);
    EXPECT_FLOAT_EQ(abc[2].v, 0.99f);
    EXPECT_EQ(d.Count("Render_State 31 2"), 1);
    EXPECT_EQ(d.Count("Set_Color 10 20 30 0"), 1);
    EXPECT_EQ(d.Count("Render_State 7 1"), 1);
}

// The reference rectangle's corners go to the texture's corners, turned
// about its centre by the angle.
TEST_F(TiledImageTest, TransformedMapsTheReferenceRectangleOntoTheTexture) {
    struct Case {
        float angle;
        float u0, v0, u1, v1;  // at the top-left and bottom-right corner
    };
    // Half a turn swaps opposite corners, and a quarter turn sends the top-left corner to (1, 0).
    const Case cases[] = {{0.0f, 0, 0, 1, 1}, {3.14159265f, 1, 1, 0, 0}, {1.57079633f, 1, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Shapes.clear();
        TiledImage_Release(&image);
        TiledImage_Init(&image);
        RecordingDriver& d = Use(DRIVER_SOFTWARE);
        Add("t", 20, 40, 60, 80);
        // The reference rectangle, 20 to 80 by 40 to 120, is exactly the tile's, so the tile's
        // corners must land on the texture's corners.
        Image_Draw_Transformed(nullptr, 20, 40, 80, 120, &image, TileClip{0, 0, 639, 479}, 0, 0,
                               c.angle);
        ASSERT_EQ(Shapes.size(), 2u);
        EXPECT_NEAR(Shapes[0][0].u, c.u0, 1e-5);
        EXPECT_NEAR(Shapes[0][0].v, c.v0, 1e-5);
        EXPECT_NEAR(Shapes[0][2].u, c.u1, 1e-5);
        EXPECT_NEAR(Shapes[0][2].v, c.v1, 1e-5);
        EXPECT_EQ(d.Count("Bind"), 0);
        EXPECT_EQ(d.log.back(), "End_Scene");
    }
}

TEST_F(TiledImageTest, BlendedRoutinesSetAndRestoreTheirStates) {
    RecordingDriver& d = Use(DRIVER_SOFTWARE);
    Add("t", 0, 0, 4, 4);
    const TileClip all{0, 0, 639, 479};
    Image_Draw_Multiply(&image, all, 0, 0);
    // The whole sequence matters. The texture is created and uploaded inside the scene, just
    // before it is first bound, and the three states are put back before the scene ends.
    const std::vector<std::string> multiply = {
        "Render_State 31 3", "Set_Color 255 255 255 0",
        "Begin_Scene",       "Render_State 4 0",
        "Render_State 7 0",  "Create_Texture 1 4x4 format 2 at 0",
        "Upload 1",          "Bind 1",
        "Triangle",          "Triangle",
        "Render_State 31 0", "Render_State 4 1",
        "Render_State 7 1",  "End_Scene"};
    EXPECT_EQ(d.log, multiply);
    // Clearing makes index 0 the first call of the next routine.
    d.Clear();
    Image_Draw_Additive(&image, all, 0, 0);
    EXPECT_EQ(d.log[0], "Render_State 31 4");
    EXPECT_EQ(d.log[1], "Set_Color 255 255 255 1");
    d.Clear();
    Image_Fill_Black(&image, all, 0, 0);
    // Here the colour comes before the blend state, the reverse of the two routines above, and the
    // state is restored as the very last call.
    EXPECT_EQ(d.log[0], "Set_Color 0 0 0 0");
    EXPECT_EQ(d.log[1], "Render_State 31 8");
    EXPECT_EQ(d.log.back(), "Render_State 31 0");
}

TEST_F(TiledImageTest, SingleTrianglesArePlacedFromTheirModelPositions) {
    RecordingDriver& d = Use(DRIVER_SOFTWARE);
    MeshVertex v[3] = {};
    const float xs[3] = {0, 8, 0}, ys[3] = {0, 0, 8};
    for (int i = 0; i < 3; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = 0.25f * static_cast<float>(i);
        // A stale depth, to prove that the routine sets it to 0.
        v[i].viewZ = 5.0f;
    }
    EXPECT_EQ(Texture_Draw_Triangle(nullptr, v, 100, 50), 1);
    ASSERT_EQ(Shapes.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        // The results are read from v itself, because the routine writes the screen position into
        // the caller's vertices.
        EXPECT_EQ(v[i].screenX, 100 + xs[i]);
        EXPECT_EQ(v[i].screenY, 50 + ys[i]);
        EXPECT_EQ(v[i].viewZ, 0.0f);
        EXPECT_EQ(v[i].u, 0.25f * static_cast<float>(i));
    }
    EXPECT_EQ(d.Count("Bind"), 0);
    d.Clear();
    Texture_Draw_Triangle_Blend(nullptr, v, 0, 0, 1, 1, 2, 3);
    // With a null texture the blended routine still binds, as -1, where the plain one above makes
    // no Bind call. Neither opens a scene in these logs.
    const std::vector<std::string> blend = {
        "Render_State 31 2", "Set_Color 1 2 3 0", "Render_State 4 0", "Render_State 7 1",
        "Bind -1",           "Triangle",          "Render_State 31 0"};
    EXPECT_EQ(d.log, blend);
}

}  // namespace
