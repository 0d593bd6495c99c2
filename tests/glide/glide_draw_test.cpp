// Triangles, sprites, the fade quad, the current colour, the transforms
// into the driver's vertices and the mesh entries.
#include <cmath>
#include <vector>

#include "glide_fixture.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/lighting.h"
#include "render3d/math/view.h"

namespace {

using Lines = std::vector<std::string>;

MeshVertex Screen(float x, float y, float viewZ, float u = 0, float v = 0) {
    MeshVertex m{};
    m.screenX = x;
    m.screenY = y;
    m.viewZ = viewZ;
    m.u = u;
    m.v = v;
    return m;
}

TEST(GlideSnap, RoundsToTheNearestSixteenth) {
    // One step is 0.0625, so 0.03 lies under half a step and goes to 0, while 0.032 lies over it
    // and goes up. The last two are ties: minus half a step goes to 0, and one and a half steps,
    // 0.09375, to two, 0.125. Sixteenths are exact in binary, so the results are compared without
    // a tolerance.
    const float cases[][2] = {{0.03f, 0.0f},     {0.032f, 0.0625f}, {10.04f, 10.0625f},
                              {-1.97f, -2.0f},   {100.5f, 100.5f},  {639.99f, 640.0f},
                              {-0.03125f, 0.0f}, {0.09375f, 0.125f}};
    for (const auto& c : cases) EXPECT_EQ(Glide_Snap(c[0]), c[1]) << c[0];
}

TEST_F(GlideDrawing, TrianglesCarrySnappedPositionsDepthAndTexels) {
    MeshVertex a = Screen(10.03f, 20.04f, 5.0f, 0.0f, 1.0f);
    MeshVertex b = Screen(30.5f, 20.0f, -50.0f, 0.5f, 0.25f);
    MeshVertex c = Screen(10.0f, 40.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(Glide_Draw_Triangle(&a, &b, &c), 1);
    ASSERT_EQ(board->triangles.size(), 1u);
    const GrVertex* v = board->triangles[0].v;
    // The columns are x, y, ooz, sow, tow and oow. Depth is viewZ plus 100, so -50 gives 50, and
    // texture coordinates are scaled by 255, so 0.5 gives 127.5. The y of 20.04 is 320.64
    // sixteenths, which rounds to 321, or 20.0625. With oow at 1 throughout, texels run linearly
    // across the screen whatever the depth.
    const float expected[3][6] = {{10.0f, 20.0625f, 105.0f, 0.0f, 255.0f, 1.0f},
                                  {30.5f, 20.0f, 50.0f, 127.5f, 63.75f, 1.0f},
                                  {10.0f, 40.0f, 100.0f, 255.0f, 0.0f, 1.0f}};
    for (int k = 0; k < 3; ++k) {
        const float got[6] = {v[k].x,  v[k].y, v[k].ooz, v[k].tmuvtx[0].sow, v[k].tmuvtx[0].tow,
                              v[k].oow};
        for (int f = 0; f < 6; ++f) EXPECT_EQ(got[f], expected[k][f]) << k << " " << f;
    }
}

TEST_F(GlideDrawing, SpritesCoverTheirTextureWithTwoTriangles) {
    // Without a driver copy nothing is drawn and the call answers 0.
    EXPECT_EQ(Glide_Draw_Sprite(nullptr, 0, 0), 0);
    EXPECT_TRUE(board->triangles.empty());
    Texture* texture = Make_Texture(32, 16);
    Texture_Bind(texture);
    ASSERT_NE(texture->driverCopy, nullptr);
    // Dropping the calls made by the bind leaves the sprite's own grTexSource as the one to be
    // counted.
    board->log.clear();
    EXPECT_EQ(Glide_Draw_Sprite(texture->driverCopy, 100, 50), 1);
    EXPECT_EQ(board->Lines("grTexSource").size(), 1u);
    ASSERT_EQ(board->triangles.size(), 2u);
    const GrVertex* t0 = board->triangles[0].v;
    const GrVertex* t1 = board->triangles[1].v;
    // A (100, 50), B (132, 50), C (132, 66), D (100, 66): (A, B, C), (A, C, D).
    const float first[3][4] = {{100, 50, 0, 0}, {132, 50, 255, 0}, {132, 66, 255, 255}};
    // Each row is x, y, sow, tow. Positions follow the texture's 32 by 16 size, but both texture
    // axes run to 255.
    const float second[3][4] = {{100, 50, 0, 0}, {132, 66, 255, 255}, {100, 66, 0, 255}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ((std::vector<float>{t0[k].x, t0[k].y, t0[k].tmuvtx[0].sow, t0[k].tmuvtx[0].tow}),
                  std::vector<float>(first[k], first[k] + 4));
        EXPECT_EQ((std::vector<float>{t1[k].x, t1[k].y, t1[k].tmuvtx[0].sow, t1[k].tmuvtx[0].tow}),
                  std::vector<float>(second[k], second[k] + 4));
        EXPECT_EQ(t0[k].ooz, 100.0f);
        EXPECT_EQ(t1[k].oow, 1.0f);
    }
}

TEST_F(GlideDrawing, FadeQuadRisesFromTheEdgesToTheMiddleAdditively) {
    MeshVertex p[4] = {Screen(0, 0, 0), Screen(100, 0, 0), Screen(100, 40, 0), Screen(0, 40, 0)};
    // Four different depths show which corner a vertex took its depth from. The middle points
    // below get 120 and 140, the depths of p[1] and p[3], not the 125 halfway between the ends of
    // their own edges.
    for (int k = 0; k < 4; ++k) p[k].z = 10.0f * (k + 1);
    Glide_Draw_Fade_Quad(&p[0], &p[1], &p[2], &p[3], 200, 100, 50, 128, 64);
    EXPECT_EQ(Glide_State.textureCombine, 0);
    // The source is scaled by its alpha and added to what is on the screen. The corners have alpha
    // 0 and add nothing, while the middle of the left edge, at 128, adds about half of 200, 100,
    // 50.
    EXPECT_EQ(board->Lines("grAlphaBlendFunction"),
              Lines{Call("grAlphaBlendFunction",
                         {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO})});
    EXPECT_EQ(board->log.front(),
              Call("grColorCombine",
                   {GR_COMBINE_FUNCTION_SCALE_OTHER_ADD_LOCAL_ALPHA, GR_COMBINE_FACTOR_LOCAL,
                    GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT, 0}));
    ASSERT_EQ(board->triangles.size(), 4u);
    // (a, M1, M2), (a, M2, b), (M1, d, M2), (d, c, M2) as x, y, alpha, depth.
    struct Point {
        float x, y, a, ooz;
    };
    const Point a{0, 0, 0, 110}, b{100, 0, 0, 120}, c{100, 40, 0, 130}, d{0, 40, 0, 140};
    const Point m1{0, 20, 128, 120}, m2{100, 20, 64, 140};
    const Point expected[4][3] = {{a, m1, m2}, {a, m2, b}, {m1, d, m2}, {d, c, m2}};
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 3; ++k) {
            const GrVertex& v = board->triangles[t].v[k];
            const Point& e = expected[t][k];
            EXPECT_EQ((std::vector<float>{v.x, v.y, v.a, v.ooz, v.r, v.g, v.b}),
                      (std::vector<float>{e.x, e.y, e.a, e.ooz, 200, 100, 50}))
                << t << " " << k;
        }
    // Depth tests are off while it draws and on again afterwards.
    EXPECT_EQ(Glide_State.depthState, 1);
}

TEST_F(GlideDrawing, CurrentColourIsMadeAsUnderDirect3DAndBecomesTheConstantColour) {
    struct Case {
        float r, g, b;
        i32 lit;
        u32 blend;
    };
    const Case cases[] = {{300, 0, 0, 0, 0xff000000u},
                          {10.4f, 20.6f, 30, 0, 0x80000000u},
                          {100, 100, 100, 1, 0xff000000u},
                          {100, 100, 100, 1, 0x40000000u}};
    for (const Case& c : cases) {
        // Both drivers take the blend from this global, so it is set before either call. Giving
        // both the same numbers makes the Direct3D result the expected value for fractions, light
        // and values over 255 alike.
        BlendFactor = c.blend;
        D3D_Set_Color(c.r, c.g, c.b, c.lit);
        Glide_Set_Color(c.r, c.g, c.b, c.lit);
        EXPECT_EQ(Glide_State.colour, D3D_State.colour);
        EXPECT_EQ(board->constant, D3D_State.colour);
    }
    BlendFactor = 0xff000000u;
    Glide_Set_Color(300, 0, 0, 0);
    // Red is not clamped. 300 is 0x12c, and its ninth bit lands in the alpha byte, which is
    // already 0xff, so the result is 0xff2c0000 with a red of 44.
    EXPECT_EQ(Glide_State.colour, 0xff000000u | 300u << 16);
}

// Five vertices and three faces, where face i uses vertices i, i + 1 and i + 2. The first vertex
// of each face has its own x, so Drawn can tell which faces were drawn. Face 2's normal, at -0.03,
// tells the two shading rules apart: flat drawing skips it for falling short of 0.05, Gouraud
// drawing takes it because it is negative.
class GlideMeshes : public GlideDrawing {
  protected:
    void SetUp() override {
        GlideDrawing::SetUp();
        ScreenCentre = ScreenCentre3{320.0f, 0.0f, 240.0f};
        Matrix34_Identity(&CombinedMatrix);
        CombinedMatrix.m[9] = 0.3f;
        CombinedMatrix.m[11] = 7.0f;
        // Faces 0 and 2 face the viewer, face 1 turns away.
        normals = {{0, 0, -1}, {0, 0, 1}, {0, 0, -0.03f}};
        for (int i = 0; i < 5; ++i) {
            MeshVertex v{};
            // The extra 0.01 keeps x off the sixteenth grid, so a missing or unwanted snap shows.
            v.x = 10.0f * i + 0.01f;
            // Squares keep three neighbouring vertices off a common line, so the faces have an
            // area.
            v.y = static_cast<float>(i * i);
            v.z = static_cast<float>(i);
            v.nz = -1.0f;
            vertices.push_back(v);
        }
        for (int i = 0; i < 3; ++i) {
            MeshFace f{};
            f.a = i;
            f.b = i + 1;
            f.c = i + 2;
            f.normal = i;
            // The coordinates differ from corner to corner, so a mix-up of corners or axes would
            // show in the drawn vertices.
            f.ua.f = 10.0f * i;
            f.ub.f = 20.0f;
            f.uc.f = 30.0f;
            f.va.f = 1.0f;
            f.vb.f = 2.0f;
            f.vc.f = 3.0f * i;
            faces.push_back(f);
        }
        Glide_Set_Color(100, 50, 25, 0);
        board->log.clear();
    }
    // The transform hands back the driver's own buffer, so the next transform overwrites what this
    // one wrote.
    void Transform() {
        void* out = nullptr;
        Glide_Transform_Vertices(&CombinedMatrix, vertices.data(), &out, 5);
        EXPECT_EQ(out, Glide_Vertex_Buffer.entry);
    }
    // Takes its screen positions from Glide_Vertex_Buffer, so Transform or another transform must
    // have run for the same mesh.
    void Draw() {
        Glide_Draw_Mesh(vertices.data(), 5, normals.data(), 3, faces.data(), 3, nullptr);
    }
    // First vertex x of each drawn triangle.
    std::vector<float> Drawn() const {
        std::vector<float> out;
        for (const StandinTriangle& t : board->triangles) out.push_back(t.v[0].x);
        return out;
    }
    std::vector<MeshVertex> vertices;
    std::vector<Vec3> normals;
    std::vector<MeshFace> faces;
};

TEST_F(GlideMeshes, TransformsWriteTheDriverVertices) {
    Transform();
    // At 1 the buffer holds one entry for each mesh vertex and faces index it directly. After a
    // shatter it is 0, since each face then has three entries of its own.
    EXPECT_EQ(IndexedVertices, 1);
    for (int i = 0; i < 5; ++i) {
        // The shared transform gives the expected point, which leaves the snap and the 100 added
        // to the depth as the driver's own part.
        const ScreenPoint p = Transform_Plain_Point(CombinedMatrix, vertices[i]);
        const GrVertex& v = Glide_Vertex_Buffer.entry[i];
        EXPECT_EQ(v.x, Glide_Snap(p.x));
        EXPECT_EQ(v.y, Glide_Snap(p.y));
        EXPECT_EQ(v.ooz, p.depth + 100.0f);
        EXPECT_EQ(v.a, 255.0f);
    }
    void* out = nullptr;
    Glide_Transform_Vertices_Offset(vertices.data(), &out, 5);
    // Here the vertex is only moved by the screen centre: 320 plus 10.01 stays 330.01.
    EXPECT_EQ(Glide_Vertex_Buffer.entry[1].x, 320.0f + vertices[1].x);  // not snapped
    EXPECT_EQ(Glide_Vertex_Buffer.entry[1].ooz, vertices[1].z + 100.0f);

    ModelEffectKind = 0;
    ModelEffectTime = 20;
    Glide_Transform_Vertices_Shatter(&CombinedMatrix, vertices.data(), &out, faces.data(), 3, 1);
    EXPECT_EQ(IndexedVertices, 0);
    for (int i = 0; i < 3; ++i) {
        const MeshFace& f = faces[i];
        const ShatterFace face =
            Shatter_Face(CombinedMatrix, i, 1, vertices[f.a], vertices[f.b], vertices[f.c]);
        const ScreenPoint p = Shatter_Point(CombinedMatrix, face, vertices[f.b]);
        // Corner b of face i is entry 3 * i + 1, so face 2 has its corner b in entry 7.
        const GrVertex& v = Glide_Vertex_Buffer.entry[3 * i + 1];
        EXPECT_EQ(v.x, Glide_Snap(p.x));
        // A shattered vertex has its depth snapped as well, unlike the plain transform above.
        EXPECT_EQ(v.ooz, Glide_Snap(p.depth + 100.0f));
        EXPECT_EQ(v.a, p.alpha);  // as a float, not truncated
    }
    ModelEffectKind = 3;
    Glide_Transform_Vertices_Fling(&CombinedMatrix, vertices.data(), &out, 5, 2, 0);
    EXPECT_EQ(IndexedVertices, 1);
    // The fling's values are kept in Glide_State under the key passed in, here 2, and the vertices
    // take their alpha from there.
    EXPECT_EQ(Glide_State.fling.key, 2);
    EXPECT_EQ(Glide_Vertex_Buffer.entry[0].a, Glide_State.fling.alpha);
    // These are globals, not members of the fixture, so the test puts them back itself.
    ModelEffectKind = 0;
    ModelEffectTime = 0;
}

TEST_F(GlideMeshes, FlatMeshesLightEachFrontFaceIntoTheConstantColour) {
    Transform();
    Draw();
    // Only the faces whose normal turns at least 0.05 towards the viewer.
    EXPECT_EQ(Drawn(), (std::vector<float>{Glide_Vertex_Buffer.entry[0].x}));
    const Vec3 view{0, 0, -1};
    // Face 0's normal is this same vector, so the shared light function, which leaves its result
    // in LitColor, gives the colour the face must have.
    Light_Point_Color(&view, 100, 50, 25);
    const u32 lit = 0xff000000u | static_cast<u32>(LitColor.red) << 16 |
                    static_cast<u32>(LitColor.green) << 8 | static_cast<u32>(LitColor.blue);
    EXPECT_EQ(board->triangles[0].constant, lit);
    // In an effect the faces turned away are drawn too.
    board->triangles.clear();
    // The vertices from the first Transform still serve, because only the choice of faces changes.
    ModelDrawMode = 1;
    Draw();
    EXPECT_EQ(board->triangles.size(), 3u);
    ModelDrawMode = 0;
    // With the texture combine active the face's texels go into its vertices.
    Texture* texture = Make_Texture(32, 32);
    Texture_Bind(texture);
    board->triangles.clear();
    Draw();
    ASSERT_EQ(board->triangles.size(), 1u);
    const GrVertex* v = board->triangles[0].v;
    // The face's values arrive unscaled: ub of 20 is a sow of 20, where a plain triangle's u would
    // be multiplied by 255. The last value is vc, which is 0 for face 0.
    EXPECT_EQ((std::vector<float>{v[0].tmuvtx[0].sow, v[1].tmuvtx[0].sow, v[2].tmuvtx[0].tow}),
              (std::vector<float>{0.0f, 20.0f, 0.0f}));
    // Unlit: the texture is dropped and the face drawn in blue.
    TextureSwitch = 0;
    board->triangles.clear();
    Draw();
    EXPECT_EQ(Glide_State.textureCombine, 0);
    // Opaque blue, although the current colour is still 100, 50, 25.
    EXPECT_EQ(board->triangles[0].constant, 0xff0000ffu);
}

TEST_F(GlideMeshes, GouraudMeshesLightEveryVertex) {
    // With this state at 1 the same Draw lights vertices instead of faces.
    Glide_Set_Render_State(6, 1);
    // The top byte, 0x80, comes out as the vertex alpha of 128.
    BlendFactor = 0x80000000u;
    Transform();
    Draw();
    // Faces whose normal's view z is not negative are skipped.
    EXPECT_EQ(Drawn(),
              (std::vector<float>{Glide_Vertex_Buffer.entry[0].x, Glide_Vertex_Buffer.entry[2].x}));
    // Each vertex in the fixture has this normal, so one light call gives the expected colour for
    // any of them.
    const Vec3 n{0, 0, -1};
    Light_Point_Color_Float(&n, 100, 50, 25);
    const GrVertex& v = board->triangles[0].v[1];
    EXPECT_EQ((std::vector<float>{v.r, v.g, v.b, v.a}),
              (std::vector<float>{LitColorF.red, LitColorF.green, LitColorF.blue, 128.0f}));
    // Unlit vertices take the colour as given.
    TextureSwitch = 0;
    board->triangles.clear();
    Draw();
    const GrVertex& u = board->triangles[0].v[0];
    EXPECT_EQ((std::vector<float>{u.r, u.g, u.b}), (std::vector<float>{100, 50, 25}));
}

TEST_F(GlideMeshes, AddedFacesAreDrawnAtOnceFromTheirIndices) {
    Transform();
    Glide_Add_Faces(vertices.data(), 5, normals.data(), 3, faces.data(), 3);
    // Face 2 is left out here as in flat drawing, so the same 0.05 limit applies.
    EXPECT_EQ(Drawn(), (std::vector<float>{Glide_Vertex_Buffer.entry[0].x}));
    // Faces naming vertices the transform did not write are left out.
    faces[0].c = 7;
    board->triangles.clear();
    Glide_Add_Faces(vertices.data(), 5, normals.data(), 3, faces.data(), 3);
    Draw();
    // The transform wrote entries 0 to 4, so index 7 rules out face 0. Face 1 is turned away and
    // face 2 falls short of the limit, which leaves nothing to draw by either entry.
    EXPECT_TRUE(board->triangles.empty());
}

// A shattered frame draws every face of the largest model the loader
// takes, as under Direct3D: the buffer holds three vertices a face.
TEST_F(GlideMeshes, AShatteredFrameOfTheLargestModelDrawsWhole) {
    ModelDrawMode = 1;
    ModelEffectKind = 1;
    ModelEffectTime = 0;
    for (const i32 count : {600, MODEL_MAX_TRIANGLES}) {
        SCOPED_TRACE(count);
        // Copies of one face reach any count with just five mesh vertices. The buffer still needs
        // three entries for each copy, 1800 for 600 faces.
        std::vector<MeshFace> many(static_cast<std::size_t>(count), faces[0]);
        void* out = nullptr;
        Glide_Transform_Vertices_Shatter(&CombinedMatrix, vertices.data(), &out, many.data(), count,
                                         1);
        board->triangles.clear();
        // The vertex count stays at 5 although the buffer holds far more entries, so a check of
        // shattered faces against that count would drop nearly all of them.
        Glide_Draw_Mesh(vertices.data(), 5, normals.data(), 3, many.data(), count, nullptr);
        EXPECT_EQ(board->triangles.size(), static_cast<std::size_t>(count));
    }
    ModelDrawMode = 0;
    ModelEffectKind = 0;
}

}  // namespace
