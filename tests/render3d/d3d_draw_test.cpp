// The Direct3D drawing entries on the device: colour values, fills against
// the 2D driver's page, sprite surfaces against a keyed copy, and the face
// queue with models larger than the old fixed buffers.
#include <algorithm>

#include "d3d_fixture.h"
#include "render3d/models/model_draw.h"

namespace {

// 5-bit red of a 5-6-5 pixel.
int Red5(u16 p) {
    // Red fills the top five bits, so a white pixel, 0xffff, gives 31.
    return p >> 11;
}

// A screen-space mesh vertex at pixel (x, y) under the identity matrix and a
// zero screen centre.
MeshVertex At_Pixel(float x, float y) {
    // Mesh y grows upwards and screen y downwards, hence the sign: pixel row 30 is stored as y =
    // -30. The normal's z of -1 points at the viewer.
    MeshVertex v{};
    v.x = x;
    v.y = -y;
    v.nz = -1.0f;
    return v;
}

// A grid of small triangles, one per 16 x 16 cell, all facing the viewer:
// faces[i] lies in cell (i % 35, i / 35).
struct Grid {
    // 36 x 21 vertices enclose 35 x 20 = 700 cells, the largest grid the tests use. They cover 560
    // x 320 pixels, so each face lies on the 640 x 480 page.
    static constexpr int kColumns = 36, kRows = 21, kCell = 16;
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
    // Every face of a grid shares one normal: index 0 turns them towards the viewer, index 1 away.
    Vec3 normals[2] = {{0, 0, -1}, {0, 0, 1}};

    // The count must not exceed 700. Face 700 would start at vertex 20 * 36 = 720 and need vertex
    // 756, one past the last.
    explicit Grid(int count, int normal = 0) {
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                vertices.push_back(
                    At_Pixel(static_cast<float>(x * kCell), static_cast<float>(y * kCell)));
        for (int i = 0; i < count; ++i) {
            const int x = i % (kColumns - 1), y = i / (kColumns - 1);
            const int v = y * kColumns + x;
            // The corners are the cell's top left, top right and bottom left. Face 36 has x = 1
            // and y = 1, so v = 37 and its corners are 37, 38 and 73.
            faces.push_back(MeshFace{v, v + 1, v + kColumns, normal, {}, {}, {}, {}, {}, {}});
        }
    }
    // A pixel inside face i's triangle.
    static std::pair<int, int> Inside(int i) {
        // Three pixels right and down from the corner is inside the triangle, as 3 + 3 is less
        // than the cell's 16. Face 36 is sampled at (19, 19).
        return {(i % (kColumns - 1)) * kCell + 3, (i / (kColumns - 1)) * kCell + 3};
    }
};

class D3DDraw : public D3DTest {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        // Three pages are needed because some tests draw with Direct3D on page 1 and with the 2D
        // driver on page 2, then compare them.
        ASSERT_TRUE(Open(D3D_TEST_WINDOWED, 3));
        TextureSwitch = 0;
        // White without a texture makes a drawn face read back as 0xffff, the value Drawn_Faces
        // looks for.
        D3D_Set_Color(255.0f, 255.0f, 255.0f, 0);
    }
    void TearDown() override {
        // These are globals of the model drawing, and a shattering left on would change how later
        // tests draw.
        ModelDrawMode = MODEL_DRAW_NORMAL;
        ModelEffectKind = 0;
        ModelEffectTime = 0;
        D3DTest::TearDown();
    }
    void Black() { D3D_Fill_Rect(1, 0, 0, 0xff000000u, 640, 480); }
    // Counts the faces whose sample pixel is white. The page has to be blackened beforehand, or
    // old pixels would be counted too.
    int Drawn_Faces(int count) {
        const std::vector<u16> page = Page(1);
        int drawn = 0;
        for (int i = 0; i < count; ++i) {
            auto [x, y] = Grid::Inside(i);
            drawn += At(page, x, y) == 0xffff;
        }
        return drawn;
    }
};

}  // namespace

TEST_F(D3DDraw, ColourValues) {
    // Components are cut to eight bits, so 0x1ff becomes 0xff. The top byte comes from
    // BlendFactor, which the fixture sets to full alpha.
    EXPECT_EQ(D3D_Make_Color(0x1ff, 0, 0), 0xffff0000u);
    EXPECT_EQ(D3D_Make_Color(1, 2, 3), 0xff010203u);
    D3D_Set_Color(300.0f, 0.0f, 0.0f, 0);
    // Here nothing is masked: 300 is 0x12c, and its ninth bit falls on an alpha bit that is
    // already set, giving 0xff2c0000.
    EXPECT_EQ(D3D_State.colour, 0xff000000u | 300u << 16);
    // Components are rounded to the nearest whole number: 10.4 gives 0x0a, 10.6 gives 0x0b and
    // -0.2 gives 0.
    D3D_Set_Color(10.4f, 10.6f, -0.2f, 0);
    EXPECT_EQ(D3D_State.colour, 0xff0a0b00u);
    BlendFactor = 0x40000000u;
    EXPECT_EQ(D3D_Make_Color(255, 255, 255), 0x40ffffffu);
    // Huge components are limited, not undefined.
    D3D_Set_Color(1e20f, 0.0f, 0.0f, 0);
    EXPECT_EQ(D3D_State.red, 1e20f);
}

TEST_F(D3DDraw, OpaqueFillsMatchThe2DDriverForEightStepColours) {
    // Multiples of eight have nothing in the three low bits that a 5-bit channel drops, so both
    // drivers must reach the same pixel however they round.
    const int colours[][3] = {
        {248, 8, 136}, {0, 0, 0}, {255 & ~7, 255 & ~7, 255 & ~7}, {64, 200, 16}};
    for (const auto& c : colours) {
        D3D_Fill_Rect(1, 10, 20, D3D_Make_Color(c[0], c[1], c[2]), 100, 50);
        DD_Fill_Rect(2, 10, 20, DD_Make_Color(c[0], c[1], c[2]), 100, 50);
        const std::vector<u16> d3d = Page(1), dd = Page(2);
        EXPECT_EQ(d3d, dd) << c[0] << " " << c[1] << " " << c[2];
    }
    // Negative positions are cut at the page's edge.
    D3D_Fill_Rect(1, -5, -5, D3D_Make_Color(8, 8, 8), 10, 10);
    // Of the 10 x 10 rectangle, 5 x 5 pixels remain in the corner of the page.
    DD_Fill_Rect(2, -5, -5, DD_Make_Color(8, 8, 8), 10, 10);
    EXPECT_EQ(Page(1), Page(2));
}

TEST_F(D3DDraw, HalfAndAlphaFillsBlendByTheirOwnAlpha) {
    Black();
    D3D_Fill_Rect_Half(1, 0, 0, 0x00ffffffu, 10, 10);
    // Alpha 64 whatever alpha the colour holds.
    D3D_Fill_Rect_Alpha(1, 20, 0, 64, 0xffffffffu, 10, 10);
    const std::vector<u16> page = Page(1);
    // Over black, the half fill leaves 127 * 31 / 255 = 15 of 31 and the alpha fill 64 * 31 / 255
    // = 7. The tolerance of 1 allows for the device's rounding.
    EXPECT_NEAR(Red5(At(page, 5, 5)), 127 * 31 / 255, 1);
    EXPECT_NEAR(Red5(At(page, 25, 5)), 64 * 31 / 255, 1);
    EXPECT_EQ(At(page, 15, 5), 0);
    // The fills leave the texture stage as they found it for textures.
    EXPECT_EQ(Stage(D3DTSS_ALPHAARG1), D3DTA_TEXTURE);
}

TEST_F(D3DDraw, SpriteSurfaceBlitsEqualACopySkippingTheKey) {
    const int w = 8, h = 6;
    std::vector<u16> pixels(w * h);
    // Every third pixel holds the key. The width of 8 is no multiple of 3, so the holes shift from
    // row to row and a slip by a row or column would show.
    for (int i = 0; i < w * h; ++i)
        pixels[i] = i % 3 == 0 ? static_cast<u16>(Color_Key_Pixel) : static_cast<u16>(0x1234 + i);
    DriverTexture* sprite = D3D_Create_Texture(w, h, PIXEL_SCREEN, 0, 0, 1);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(D3D_Upload_Texture(sprite, pixels.data(), 0), 1);
    D3D_Fill_Rect(1, 0, 0, D3D_Make_Color(0, 0, 248), 640, 480);
    // The expected page starts as a copy of the filled one, so the comparison also catches pixels
    // written outside the sprite or into its holes.
    std::vector<u16> want = Page(1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[y * w + x] != Color_Key_Pixel)
                want[static_cast<size_t>(y + 30) * 640 + x + 40] = pixels[y * w + x];
    EXPECT_EQ(D3D_Draw_Sprite(sprite, 40, 30), 1);
    EXPECT_EQ(Page(1), want);
    // A part: only the clipped rectangle, to its own place.
    D3D_Fill_Rect(1, 0, 0, D3D_Make_Color(0, 0, 248), 640, 480);
    std::vector<u16> part = Page(1);
    for (int y = 2; y < h; ++y)
        for (int x = 3; x < w; ++x)
            if (pixels[y * w + x] != Color_Key_Pixel)
                part[static_cast<size_t>(y + 30) * 640 + x + 40] = pixels[y * w + x];
    // The clip starts at (43, 32) and the sprite at (40, 30), so the first 3 columns and 2 rows
    // are left out. Its far corner lies beyond the sprite and cuts nothing.
    EXPECT_EQ(D3D_Draw_Sprite_Part(sprite, 43, 32, 200, 200, 40, 30), 1);
    EXPECT_EQ(Page(1), part);
    // The sprite covers columns 40 to 47 and rows 30 to 35, so this clip misses it and the call
    // returns 0.
    EXPECT_EQ(D3D_Draw_Sprite_Part(sprite, 100, 100, 200, 200, 40, 30), 0);
    // Partly off the page: cut, not refused.
    EXPECT_EQ(D3D_Draw_Sprite(sprite, 636, -2), 1);
    D3D_Free_Texture(sprite);
}

TEST_F(D3DDraw, FlushAfterAModelTurnedAwayDrawsNothing) {
    Grid grid(10, 1);
    EXPECT_EQ(D3D_Flush_Faces(), 0);
    void* out = nullptr;
    D3D_Transform_Vertices(&CombinedMatrix, grid.vertices.data(), &out,
                           static_cast<i32>(grid.vertices.size()));
    // Under both shadings the faces are dropped before they are queued, so the flush has nothing
    // to send to the device.
    for (int shading : {0, 1}) {
        D3D_Set_Render_State(STATE_SHADING, static_cast<u32>(shading));
        D3D_Draw_Mesh(grid.vertices.data(), static_cast<i32>(grid.vertices.size()), grid.normals, 2,
                      grid.faces.data(), 10, nullptr);
        EXPECT_EQ(D3D_Queued_Faces(), 0);
        Platform_D3D_Reset_Counts();
        EXPECT_EQ(D3D_Flush_Faces(), 0);
        EXPECT_EQ(Platform_D3D_Counts().draws, 0);
    }
}

TEST_F(D3DDraw, SevenHundredFrontFacesDrawWhole) {
    Black();
    Grid grid(700);
    void* out = nullptr;
    D3D_Transform_Vertices(&CombinedMatrix, grid.vertices.data(), &out,
                           static_cast<i32>(grid.vertices.size()));
    // After the plain transform the faces index shared vertices. The shatter transform sets this
    // to 0, since there each face moves by itself.
    EXPECT_EQ(IndexedVertices, 1);
    // The order matters: transform, queue the mesh, flush while the scene is open, and read the
    // page after the scene has ended.
    D3D_Begin_Scene();
    D3D_Draw_Mesh(grid.vertices.data(), static_cast<i32>(grid.vertices.size()), grid.normals, 2,
                  grid.faces.data(), 700, nullptr);
    EXPECT_EQ(D3D_Queued_Faces(), 700);
    EXPECT_EQ(D3D_Flush_Faces(), D3D_OK);
    D3D_End_Scene();
    EXPECT_EQ(Drawn_Faces(700), 700);
}

TEST_F(D3DDraw, AShatteredFrameOfSixHundredFacesDrawsWhole) {
    Black();
    Grid grid(600);
    ModelDrawMode = MODEL_DRAW_SHATTER;
    ModelEffectKind = 1;
    ModelEffectTime = 0;  // every face still in place
    void* out = nullptr;
    D3D_Transform_Vertices_Shatter(&CombinedMatrix, grid.vertices.data(), &out, grid.faces.data(),
                                   600, 1);
    EXPECT_EQ(IndexedVertices, 0);
    D3D_Begin_Scene();
    D3D_Draw_Mesh(grid.vertices.data(), static_cast<i32>(grid.vertices.size()), grid.normals, 2,
                  grid.faces.data(), 600, nullptr);
    EXPECT_EQ(D3D_Queued_Faces(), 600);
    D3D_Flush_Faces();
    D3D_End_Scene();
    EXPECT_EQ(Drawn_Faces(600), 600);
    // The faded alpha of the effect rides in the queued colours.
    ModelEffectTime = 25;
    D3D_Transform_Vertices_Shatter(&CombinedMatrix, grid.vertices.data(), &out, grid.faces.data(),
                                   600, 1);
    auto* buffer = static_cast<D3DTLVERTEX*>(out);
    // At time 25 about a sixth of the effect is left: 1 - 25 / 30 is 0.167, and times 510 that is
    // about 85 in the colour's top byte.
    EXPECT_EQ(buffer[0].color >> 24, static_cast<u32>((1.0f - 25 * 0.033333335f) * 510.0f));
}

TEST_F(D3DDraw, TheFaceQueueStopsAtItsSizeInsteadOfOverrunning) {
    Grid grid(700);
    void* out = nullptr;
    D3D_Transform_Vertices(&CombinedMatrix, grid.vertices.data(), &out,
                           static_cast<i32>(grid.vertices.size()));
    // The division rounds down, so one more round makes the total exceed the queue size whatever
    // that size is.
    const int rounds = D3D_FACE_QUEUE_SIZE / 700 + 1;
    for (int i = 0; i < rounds; ++i)
        D3D_Draw_Mesh(grid.vertices.data(), static_cast<i32>(grid.vertices.size()), grid.normals, 2,
                      grid.faces.data(), 700, nullptr);
    // Faces that no longer fit are dropped, leaving the queue exactly full.
    EXPECT_EQ(D3D_Queued_Faces(), D3D_FACE_QUEUE_SIZE);
    D3D_Flush_Faces();
    EXPECT_EQ(D3D_Queued_Faces(), 0);
}

TEST_F(D3DDraw, TrianglesAndQuadsOpenASceneOnlyWhenNoneIsOpen) {
    MeshVertex a = At_Pixel(10, 10), b = At_Pixel(30, 10), c = At_Pixel(30, 30),
               d = At_Pixel(10, 30);
    for (MeshVertex* v : {&a, &b, &c, &d}) {
        // No transform runs in this test, so the screen positions these calls draw from are filled
        // in by hand.
        v->screenX = v->x;
        v->screenY = -v->y;
    }
    Platform_D3D_Reset_Counts();
    EXPECT_EQ(D3D_Draw_Triangle(&a, &b, &c), 1);
    EXPECT_EQ(D3D_Draw_Quad(&a, &b, &c, &d), 1);
    // Each call opened a scene of its own and closed it again, hence two scenes and none left
    // open.
    EXPECT_EQ(Platform_D3D_Counts().scenes, 2);
    EXPECT_EQ(D3D_In_Scene, 0);
    EXPECT_EQ(D3D_Begin_Scene(), 0);
    EXPECT_EQ(D3D_Draw_Quad(&a, &b, &c, &d), 1);
    // Only the explicit begin added a scene; the quad drew into the one already open.
    EXPECT_EQ(Platform_D3D_Counts().scenes, 3);
    EXPECT_EQ(D3D_End_Scene(), 1);
    Platform_D3D_Fail(D3DCall::BeginScene);
    // Without a scene the triangle cannot be drawn, and the call reports this with 0.
    EXPECT_EQ(D3D_Draw_Triangle(&a, &b, &c), 0);
    Platform_D3D_Fail_None();
}

namespace {

// A viewport that starts left of or above the page is cut at the page's
// edge and still ends at its own right and bottom edges.
TEST_F(D3DDraw, AViewportReachingOffThePageKeepsItsRightAndBottomEdges) {
    const struct {
        i32 x0, y0, x1, y1;
    } cases[] = {{-50, -30, 99, 59}, {-50, 20, 99, 59}, {20, -30, 99, 59}, {20, 20, 99, 59}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " " << c.y0);
        Black();
        // The quad is larger than each viewport, so the edges found on the page are the viewport's
        // and not the quad's.
        MeshVertex corner[4] = {At_Pixel(0, 0), At_Pixel(300, 0), At_Pixel(300, 300),
                                At_Pixel(0, 300)};
        for (MeshVertex& v : corner) {
            v.screenX = v.x;
            v.screenY = -v.y;
        }
        D3D_Set_Viewport(c.x0, c.y0, c.x1, c.y1);
        ASSERT_EQ(D3D_Draw_Quad(&corner[0], &corner[1], &corner[2], &corner[3]), 1);
        const std::vector<u16> page = Page(1);
        const int left = std::max(c.x0, 0), top = std::max(c.y0, 0);
        EXPECT_EQ(At(page, left, top), 0xffff);
        // The viewport's corners are inclusive: x1 and y1 are still painted, and the pixel after
        // them is not. Had the start at -50 been moved to 0 with the full width of 150 kept,
        // column 100 would be white.
        EXPECT_EQ(At(page, c.x1, c.y1), 0xffff);
        EXPECT_EQ(At(page, c.x1 + 1, c.y1), 0);
        EXPECT_EQ(At(page, c.x1, c.y1 + 1), 0);
        if (left > 0) EXPECT_EQ(At(page, left - 1, top), 0);
        if (top > 0) EXPECT_EQ(At(page, left, top - 1), 0);
    }
    // Opens the viewport to the whole 640 x 480 page again; the bounds are inclusive here too.
    D3D_Set_Viewport(0, 0, 639, 479);
}

}  // namespace
