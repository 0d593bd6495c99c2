/*
 * Checks how the software driver turns triangles, sprites and tiled images into pixels. For queued
 * faces, Batch transforms the corners, a draw call records faces that index that batch, and
 * Soft3D_End_Scene sorts and draws them on page 1; colour, texture and render states must
 * therefore be set before the face is queued. Immediate triangles, sprites and the fade quad reach
 * the page without an end of scene. Much of the input is global state, such as TextureSwitch,
 * ModelDrawMode and BlendFactor, so tests set what they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/lib_error.h"
#include "engine/display/pixel_format.h"
#include "platform/process.h"
#include "render3d/images/tiled_image.h"
#include "render3d/math/lighting.h"
#include "tests/render3d/soft3d_fixture.h"
#include "tests/support/child_process.h"

namespace {

// Adds texture and face builders to the software fixture and keeps each texture it makes, so that
// a test need not free them.
class SoftScene : public SoftTest {
  protected:
    // A texture record over the driver's block, filled with one texel.
    SoftTexture* Make_Texture(i32 w, i32 h, u16 texel, i32 format = PIXEL_RGB565) {
        // Every texture is made at address 0 of the block, so uploading a new one overwrites the
        // texels of the one before. Tests that switch between textures need the same texel in
        // both.
        auto* t = static_cast<SoftTexture*>(Soft3D_Create_Texture(w, h, format, 0, 0, 0));
        // Two bytes per texel, so the format must be a 16-bit one.
        std::vector<u16> px(static_cast<size_t>(w) * h, texel);
        Soft3D_Upload_Texture(t, px.data(), 0);
        made.push_back(t);
        return t;
    }
    void TearDown() override {
        // The records go first, since the base class then clears the driver state they were made
        // under.
        for (SoftTexture* t : made) Soft3D_Free_Texture(t);
        SoftTest::TearDown();
    }
    // Queues the triangle as one untextured face of its own batch.
    void Queue_Flat(const std::vector<ScreenCorner>& corners, const Vec3& normal = {0, 0, -1}) {
        // The face's indices refer to the latest batch, so the transform has to come first. The
        // default normal points at the viewer and passes the culling.
        Batch(corners);
        const MeshFace f = Face(0, 1, 2);
        // The null texture argument does not decide the look: a texture bound beforehand is used
        // unless TextureSwitch is 0.
        Soft3D_Draw_Mesh(nullptr, 3, &normal, 1, &f, 1, nullptr);
    }
    std::vector<SoftTexture*> made;
};

TEST_F(SoftScene, TheQueueHoldsFiveHundredFacesAScene) {
    ASSERT_TRUE(Open());
    Soft3D_Begin_Scene();
    Batch({{10, 10, 1}, {20, 10, 1}, {10, 20, 1}});
    const Vec3 n{0, 0, -1};
    std::vector<MeshFace> faces(600, Face(0, 1, 2));
    // Of the 600 faces the first 500 fill the queue and the rest are dropped. One more face on the
    // full queue changes nothing, and the end of the scene empties it for the next one.
    Soft3D_Draw_Mesh(nullptr, 3, &n, 1, faces.data(), 600, nullptr);
    EXPECT_EQ(Soft3D_Polygons.count, 500);
    Soft3D_Draw_Mesh(nullptr, 3, &n, 1, faces.data(), 1, nullptr);
    EXPECT_EQ(Soft3D_Polygons.count, 500);
    EXPECT_EQ(Soft3D_End_Scene(), 1);
    EXPECT_EQ(Soft3D_Polygons.count, 0);
}

// A turned normal's z at -0.05 is queued, at -0.04 culled; the effects cull
// nothing.
TEST_F(SoftScene, CullingStopsJustShortOfEdgeOn) {
    ASSERT_TRUE(Open());
    struct Case {
        float z;
        i32 mode;
        i32 queued;
    } cases[] = {{-0.05f, 0, 1}, {-0.04f, 0, 0}, {0.5f, 0, 0},
                 {-0.04f, 1, 1}, {0.9f, 1, 1},   {0.9f, 2, 1}};
    for (const Case& c : cases) {
        Soft3D_Begin_Scene();
        ModelDrawMode = c.mode;
        // The y part is chosen to keep the normal at length one: z of 0.9 gives y of about 0.44.
        // Only the angle to the viewer differs between the cases.
        Queue_Flat({{10, 10, 1}, {20, 10, 1}, {10, 20, 1}}, Vec3{0, std::sqrt(1 - c.z * c.z), c.z});
        EXPECT_EQ(Soft3D_Polygons.count, c.queued) << c.z << " mode " << c.mode;
    }
    ModelDrawMode = 0;
    // Queued faces as the model drawing sends them are culled always.
    Soft3D_Begin_Scene();
    Batch({{10, 10, 1}, {20, 10, 1}, {10, 20, 1}});
    const Vec3 away{0, 0, 1};
    const MeshFace f = Face(0, 1, 2);
    // Mode 1 let a face with z 0.9 through Soft3D_Draw_Mesh above; Soft3D_Add_Faces must still
    // drop this one.
    ModelDrawMode = 1;
    Soft3D_Add_Faces(nullptr, 3, &away, 1, &f, 1);
    EXPECT_EQ(Soft3D_Polygons.count, 0);
}

// A grey current colour needs only the light's level; any tint gives the
// coloured spans.
TEST_F(SoftScene, GreyLightShadesAndColouredLightTints) {
    ASSERT_TRUE(Open());
    // Bound once for both cases, since the binding outlasts Soft3D_Begin_Scene. Without a texture
    // the face would get a flat colour instead of a shade.
    Soft3D_Bind_Texture(Make_Texture(16, 16, 0xFFFF));
    const Vec3 n{0, 0, -1};
    struct Case {
        // Red and green stay at 200, so a blue of 200 is grey and 201, a single step away, already
        // counts as a tint.
        float b;
        i32 kind;
    } cases[] = {{200, SOFT3D_KIND_GREY}, {201, SOFT3D_KIND_TINT}};
    for (const Case& c : cases) {
        Soft3D_Begin_Scene();
        Soft3D_Set_Color(200, 200, c.b, 1);
        Queue_Flat({{10, 10, 1}, {20, 10, 1}, {10, 20, 1}});
        ASSERT_EQ(Soft3D_Polygons.count, 1);
        const SoftPolygon& p = Soft3D_Polygons.records[0];
        EXPECT_EQ(p.kind, c.kind);
        // Repeats the lighting for the same normal and colour to get the expected value in
        // LitColor. A grey face stores one level, and red serves because the three are equal; a
        // tinted face stores a packed pixel.
        Light_Point_Color(&n, 200, 200, c.b);
        if (c.kind == SOFT3D_KIND_GREY)
            EXPECT_EQ(p.shade, LitColor.red);
        else
            EXPECT_EQ(p.shade, Pixel(LitColor.red, LitColor.green, LitColor.blue));
    }
}

// A current colour past 0..255, or not a number, is limited to 0..255
// before it makes a face's colour.
TEST_F(SoftScene, CurrentColoursOutOfRangeAreLimited) {
    ASSERT_TRUE(Open());
    // With texturing off the record carries the colour itself, which makes the limiting visible
    // directly.
    TextureSwitch = 0;
    const float nan = std::nanf("");
    // 3e9 does not fit a 32-bit integer, so the limit must act before the conversion. Not-a-number
    // and negative values become 0, and 128.9 loses its fraction to give 128.
    const struct {
        float r, g, b;
        u16 flat;
    } cases[] = {
        {3e9f, nan, -5.0f, Pixel(255, 0, 0)},
        {-3e9f, 1e30f, 128.9f, Pixel(0, 255, 128)},
        {nan, nan, nan, Pixel(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        Soft3D_Begin_Scene();
        Soft3D_Set_Color(c.r, c.g, c.b, 0);
        Queue_Flat({{10, 10, 1}, {20, 10, 1}, {10, 20, 1}});
        ASSERT_EQ(Soft3D_Polygons.count, 1);
        EXPECT_EQ(Soft3D_Polygons.records[0].flatColour, c.flat);
    }
    // Textured, the limited levels light the face.
    Soft3D_Bind_Texture(Make_Texture(16, 16, 0xFFFF));
    Soft3D_Begin_Scene();
    // All three levels end at 255, so the face counts as grey and its shade equals the light
    // computed from 255.
    Soft3D_Set_Color(3e9f, 3e9f, 3e9f, 1);
    Queue_Flat({{10, 10, 1}, {20, 10, 1}, {10, 20, 1}});
    const Vec3 n{0, 0, -1};
    Light_Point_Color(&n, 255, 255, 255);
    EXPECT_EQ(Soft3D_Polygons.records[0].kind, SOFT3D_KIND_GREY);
    EXPECT_EQ(Soft3D_Polygons.records[0].shade, LitColor.red);
}

// Far faces are drawn first whatever order they were queued in.
TEST_F(SoftScene, FarFacesAreDrawnFirst) {
    ASSERT_TRUE(Open());
    TextureSwitch = 0;
    for (bool farFirst : {true, false}) {
        Paint(1, 0);
        Soft3D_Begin_Scene();
        // Runs far then near in the first round and near then far in the second. Both triangles
        // have the same corners, so whichever is drawn last owns the pixel.
        for (bool far : {farFirst, !farFirst}) {
            Soft3D_Set_Color(far ? 255 : 0, far ? 0 : 255, 0, 0);
            // The key is the sum of the three corner depths: 3 x 10 = 30 for the far face and 3 x
            // 10/3 = 10 for the near one.
            const float depth = far ? 10.0f : 10.0f / 3.0f;  // keys 30 and 10
            Queue_Flat({{100, 100, depth}, {200, 100, depth}, {100, 200, depth}});
        }
        // Before the end of the scene the records are still in queue order, which proves that the
        // two rounds really start differently.
        EXPECT_EQ(Soft3D_Polygons.records[0].depthKey, farFirst ? 30.0f : 10.0f);
        ASSERT_EQ(Soft3D_End_Scene(), 1);
        EXPECT_EQ(At(Page(1), 120, 120), Pixel(0, 255, 0)) << farFirst;
    }
}

TEST_F(SoftScene, TranslucentUntexturedFacesBlendAtTheLevel) {
    ASSERT_TRUE(Open());
    TextureSwitch = 0;
    const u16 back = Pixel(0, 0, 255);
    const u16 flat = Pixel(255, 0, 0);
    for (u8 translucent : {0, 1}) {
        Paint(1, back);
        // Set before the face is queued, because the record's kind, 7 or 0, is chosen at that
        // time.
        Soft3D_Set_Render_State(33, translucent);
        BlendFactor = 8;
        Soft3D_Begin_Scene();
        Soft3D_Set_Color(255, 0, 0, 0);
        Queue_Flat({{100, 100, 1}, {200, 100, 1}, {100, 200, 1}});
        EXPECT_EQ(Soft3D_Polygons.records[0].kind, translucent ? 7 : 0);
        ASSERT_EQ(Soft3D_End_Scene(), 1);
        const u16 p = At(Page(1), 120, 120);
        if (translucent) {
            // A blend of red over blue matches neither colour, so this rules out both an opaque
            // face and an undrawn one.
            EXPECT_NE(p, flat);
            EXPECT_NE(p, back);
            EXPECT_EQ(Span_Params.translucency, 8);
        } else {
            EXPECT_EQ(p, flat);
        }
    }
}

// Batches that pass what the buffer holds in one scene draw what is queued
// and go on: every face of the scene reaches the page.
TEST_F(SoftScene, ManyBatchesInOneSceneDrawEveryFace) {
    ASSERT_TRUE(Open());
    TextureSwitch = 0;
    Paint(1, 0);
    Soft3D_Set_Color(255, 255, 255, 0);
    Soft3D_Begin_Scene();
    // Two batches of this size take all but two of the vertex records, so the third cannot fit and
    // forces the queued faces to be drawn in the middle of the scene.
    const i32 size = SOFT3D_VERTEX_RECORDS / 2 - 1;
    const Vec3 n{0, 0, -1};
    for (int k = 0; k < 3; ++k) {
        std::vector<ScreenCorner> corners(static_cast<size_t>(size), ScreenCorner{0, 0, 1});
        const float x = 50.0f + 100.0f * static_cast<float>(k);
        // The face uses the last three corners of the batch, so its indices are right only if they
        // count from that batch's own start. The triangles begin at x 50, 150 and 250.
        corners[size - 3] = {x, 50, 1};
        corners[size - 2] = {x + 40, 50, 1};
        corners[size - 1] = {x, 90, 1};
        Batch(corners);
        const MeshFace f = Face(size - 3, size - 2, size - 1);
        Soft3D_Draw_Mesh(nullptr, size, &n, 1, &f, 1, nullptr);
    }
    ASSERT_EQ(Soft3D_End_Scene(), 1);
    const std::vector<u16> page = Page(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(At(page, 55 + 100 * k, 55), Pixel(255, 255, 255)) << k;

    // Drawing the queue cannot make room for a single batch larger than the whole buffer, so that
    // request ends the program; hence the child process.
    ChildResult r = Run_In_Child([&] {
        std::vector<MeshVertex> v(SOFT3D_VERTEX_RECORDS + 1);
        void* out = nullptr;
        Soft3D_Transform_Vertices(&CombinedMatrix, v.data(), &out, static_cast<i32>(v.size()));
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_NE(r.out.find("#2000082"), std::string::npos) << r.out;
}

// The immediate triangle has records of its own: a queued face keeps its
// corners.
TEST_F(SoftScene, AnImmediateTriangleLeavesQueuedFacesAlone) {
    ASSERT_TRUE(Open());
    TextureSwitch = 0;
    Paint(1, 0);
    Soft3D_Set_Color(255, 0, 0, 0);
    Soft3D_Begin_Scene();
    Queue_Flat({{100, 100, 1}, {140, 100, 1}, {100, 140, 1}});
    MeshVertex v[3] = {};
    const float xs[3] = {300, 340, 300}, ys[3] = {300, 300, 340};
    for (int i = 0; i < 3; ++i) {
        // The immediate triangle takes screen positions directly, without a transform batch.
        v[i].screenX = xs[i];
        v[i].screenY = ys[i];
    }
    EXPECT_EQ(Soft3D_Draw_Triangle(&v[0], &v[1], &v[2]), DD_OK);
    // Had the immediate triangle shared these records, they would now hold 300 and 340, and the
    // queued face would be drawn in the wrong place.
    EXPECT_EQ(Soft3D_Vertices.records[0].x, 100);
    EXPECT_EQ(Soft3D_Vertices.records[1].x, 140);
    ASSERT_EQ(Soft3D_End_Scene(), 1);
    const std::vector<u16> page = Page(1);
    EXPECT_EQ(At(page, 105, 105), Pixel(255, 0, 0));
    EXPECT_EQ(At(page, 305, 305), 0xFFFF);  // untextured: white
}

// A texture the rasterizer refuses, or one that is not square, draws
// nothing rather than with the texture before it.
TEST_F(SoftScene, RefusedAndNonSquareTexturesDrawNothing) {
    ASSERT_TRUE(Open());
    const u16 texel = Pixel(0, 255, 0);
    MeshVertex v[3] = {};
    const float xs[3] = {100, 160, 100}, ys[3] = {100, 100, 160};
    const float us[3] = {0, 1, 0}, vs[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        v[i].screenX = xs[i];
        v[i].screenY = ys[i];
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    // 48 x 48 is square but of a size the rasterizer refuses; the last two cases fail for their
    // shape alone.
    struct Case {
        i32 w, h;
        bool drawn;
    } cases[] = {{16, 16, true}, {48, 48, false}, {32, 16, false}, {16, 32, false}};
    SoftTexture* good = Make_Texture(16, 16, texel);
    for (const Case& c : cases) {
        Paint(1, 0);
        // The good texture first, so a refusal cannot fall back on it.
        Soft3D_Bind_Texture(good);
        Soft3D_Draw_Triangle(&v[0], &v[1], &v[2]);
        // Wipes the triangle drawn with the good texture, so a pixel found below can come only
        // from the texture under test.
        Paint(1, 0);
        Soft3D_Bind_Texture(Make_Texture(c.w, c.h, texel));
        Soft3D_Draw_Triangle(&v[0], &v[1], &v[2]);
        Soft3D_Begin_Scene();
        Soft3D_Set_Color(255, 255, 255, 0);
        // The same texture goes through the queue as well, since the immediate and the queued path
        // must both refuse it.
        Queue_Flat({{300, 100, 1}, {360, 100, 1}, {300, 160, 1}});
        Soft3D_End_Scene();
        const std::vector<u16> page = Page(1);
        EXPECT_EQ(At(page, 110, 110) != 0, c.drawn) << c.w << "x" << c.h;
        EXPECT_EQ(At(page, 310, 110) != 0, c.drawn) << c.w << "x" << c.h;
    }
}

// Sprites read width x height texels.
TEST_F(SoftScene, SpritesDrawTheirOwnHeight) {
    ASSERT_TRUE(Open());
    Paint(1, 0);
    // In ARGB4444 the texel 0xFFFF is opaque white, so each covered pixel must change.
    SoftTexture* t = Make_Texture(16, 8, 0xFFFF, PIXEL_ARGB4444);
    EXPECT_EQ(Soft3D_Draw_Sprite(t, 20, 30), 1);
    const std::vector<u16> page = Page(1);
    // At 20, 30 the sprite covers x 20 to 35 and y 30 to 37. The first two checks are its opposite
    // corners, the other two lie one pixel below and one to the right; reading 16 x 16 texels
    // would fill row 38.
    EXPECT_NE(At(page, 20, 30), 0);
    EXPECT_NE(At(page, 35, 37), 0);
    EXPECT_EQ(At(page, 20, 38), 0);
    EXPECT_EQ(At(page, 36, 30), 0);
}

TEST_F(SoftScene, FadeQuadAddsOneColourAtTheAveragedLevel) {
    ASSERT_TRUE(Open());
    const u16 back = Pixel(0, 0, 64);
    Paint(1, back);
    MeshVertex p[4] = {};
    const float xs[4] = {100, 200, 200, 100}, ys[4] = {100, 100, 200, 200};
    for (int i = 0; i < 4; ++i) {
        p[i].screenX = xs[i];
        p[i].screenY = ys[i];
    }
    Soft3D_Draw_Fade_Quad(&p[0], &p[1], &p[2], &p[3], 255, 0, 0, 100, 200);
    // The two levels are averaged, (100 + 200) / 2 = 150, and that one level serves the whole
    // quad.
    EXPECT_EQ(Span_Params.translucency, 150);
    // The switch must be 0 after the quad, or later triangles would be drawn from both sides.
    EXPECT_EQ(Raster_Double_Sided, 0);
    const std::vector<u16> page = Page(1);
    // The two points lie on either side of the diagonal from the first corner to the third. Equal
    // pixels show that both halves are filled at the same level.
    EXPECT_NE(At(page, 110, 190), back);
    EXPECT_NE(At(page, 190, 110), back);
    EXPECT_EQ(At(page, 110, 190), At(page, 190, 110));
    EXPECT_EQ(At(page, 250, 150), back);
    // Levels and colours past their range, or not numbers, stay in range.
    const float nan = std::nanf("");
    // 2147483520 is the largest float below 2 to the power 31, so two of them added as 32-bit
    // integers would overflow; the result must still be 255. A level that is not a number counts
    // as 0, so with 100 the average is 50.
    const struct {
        float red, alpha1, alpha2;
        i32 level;
    } cases[] = {
        {255, 3e9f, 3e9f, 255},
        {255, -3e9f, -3e9f, 0},
        {1e30f, 2147483520.0f, 2147483520.0f, 255},
        {nan, nan, 100, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha1);
        Paint(1, back);
        Soft3D_Draw_Fade_Quad(&p[0], &p[1], &p[2], &p[3], c.red, 0, 0, c.alpha1, c.alpha2);
        EXPECT_EQ(Span_Params.translucency, c.level);
    }
}

// The tiled images through this driver: tiles are drawn, the sprite
// routines draw nothing, a light spot's edge reads no texel outside.
TEST_F(SoftScene, TiledImagesDrawThroughTheDriver) {
    ASSERT_TRUE(Open());
    Paint(1, 0);
    TiledImage image;
    TiledImage_Init(&image);
    auto* tile = new TileTexture;
    tile->ownedPixels = New_Mem(32 * 32 * 2);
    std::vector<u16> white(32 * 32, 0xFFFF);
    // The tile gets a pixel block of its own with the size that Texture_Link is told, 32 x 32 at
    // two bytes.
    std::memcpy(tile->ownedPixels, white.data(), white.size() * 2);
    Texture_Link(tile, 32, 32, PIXEL_RGB565, 0);
    tile->tileWidth = tile->tileHeight = 32;
    tile->uMax = tile->vMax = 1.0f;
    TiledImage_Add_Tile(&image, tile);
    const TileClip screen{0, 0, 639, 479};
    EXPECT_EQ(Image_Draw_Clipped(&image, screen, 100, 100, 0), 1);
    // The sprite calls report 1 although they draw nothing; pixel 316, 316, the middle of where
    // the tile would be, stays 0.
    EXPECT_EQ(Image_Draw_Sprite(&image, 300, 300), 1);
    EXPECT_EQ(Image_Draw_Sprites_Clipped(&image, screen, 300, 300), 1);
    std::vector<u16> page = Page(1);
    EXPECT_NE(At(page, 116, 116), 0);
    EXPECT_EQ(At(page, 316, 316), 0);
    // A spot centred on the tile's corner: coordinates below 0 at the edge.
    Paint(1, 0);
    // The centre is the tile's top left corner, so part of the spot lies outside the tile and has
    // no texels to read. Pixel 101, 101 is just inside and must be lit.
    EXPECT_EQ(Image_Draw_Light_Spot(tile, 100, 100, 16, &image, screen, 100, 100, 0, 255, 255, 255),
              1);
    page = Page(1);
    EXPECT_NE(At(page, 101, 101), 0);
    // Comes last because the spot above still uses both the tile and the image.
    TiledImage_Release(&image);
}

}  // namespace
