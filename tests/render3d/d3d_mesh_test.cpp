// Meshes under Direct3D: the faces the queue takes and their colours (flat,
// per vertex, in an effect), the transforms in the driver's vertex form, the
// directly drawn flat mesh and the fade quad.
#include "d3d_fixture.h"
#include "render3d/models/model_draw.h"

namespace {

MeshVertex Vertex(float x, float y, float z, float nz) {
    MeshVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    v.nz = nz;
    return v;
}

MeshTexCoord Coord(float f) {
    MeshTexCoord c;
    c.f = f;
    return c;
}

// Face 0 turns towards the viewer, face 1 away.
struct TwoFaces {
    MeshVertex vertices[4] = {Vertex(0, 0, 0, -1), Vertex(20, 0, 0, -1), Vertex(0, -20, 0, -1),
                              Vertex(20, -20, 0, 1)};
    Vec3 normals[2] = {{0, 0, -1}, {0, 0, 1}};
    MeshFace faces[2] = {
        {0, 1, 2, 0, Coord(0.1f), Coord(0.2f), Coord(0.3f), Coord(0.4f), Coord(0.5f), Coord(0.6f)},
        {1, 3, 2, 1, Coord(0), Coord(1), Coord(0), Coord(0), Coord(0), Coord(1)}};
};

class D3DMesh : public D3DTest {
  protected:
    void SetUp() override {
        D3DTest::SetUp();
        ASSERT_TRUE(Open());
        SetScreenCentre(100, 100, 0.0f);
        D3D_Set_Color(200.0f, 100.0f, 50.0f, 0);
    }
    void TearDown() override {
        D3D_Flush_Faces();
        ModelDrawMode = MODEL_DRAW_NORMAL;
        ModelEffectKind = 0;
        ModelEffectTime = 0;
        D3DTest::TearDown();
    }
    void Queue(TwoFaces& m) { D3D_Draw_Mesh(m.vertices, 4, m.normals, 2, m.faces, 2, nullptr); }
    // Ambient light only: half of the colour given.
    static constexpr u32 kLit = 100u << 16 | 50u << 8 | 25u;
};

}  // namespace

TEST_F(D3DMesh, FlatFacesTakeTheLitColourWhichBecomesCurrent) {
    TwoFaces m;
    void* out = nullptr;
    D3D_Transform_Vertices(&CombinedMatrix, m.vertices, &out, 4);
    Queue(m);
    ASSERT_EQ(D3D_Queued_Faces(), 1);
    const D3DTLVERTEX* f = D3D_Queued_Face(0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f[k].color, 0xff000000u | kLit) << k;
        EXPECT_EQ(f[k].rhw, 1.0f);
    }
    EXPECT_FLOAT_EQ(f[0].sx, 100.0f);
    EXPECT_FLOAT_EQ(f[2].sy, 120.0f);
    EXPECT_FLOAT_EQ(f[1].tu, 0.2f);
    EXPECT_FLOAT_EQ(f[2].tv, 0.6f);
    EXPECT_EQ(D3D_State.colour, 0xff000000u | kLit);
    // Untextured drawing takes the current colour as it is.
    D3D_Flush_Faces();
    TextureSwitch = 0;
    D3D_Set_Color(1, 2, 3, 0);
    Queue(m);
    EXPECT_EQ(D3D_Queued_Face(0)[0].color, 0xff010203u);
}

TEST_F(D3DMesh, GouraudLightsEachEntryAndAnEffectKeepsItsAlpha) {
    TwoFaces m;
    D3D_Set_Render_State(STATE_SHADING, 1);
    void* out = nullptr;
    D3D_Transform_Vertices(&CombinedMatrix, m.vertices, &out, 4);
    Queue(m);
    ASSERT_EQ(D3D_Queued_Faces(), 1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(D3D_Queued_Face(0)[k].color, 0xff000000u | kLit);
    D3D_Flush_Faces();

    // A shattered model at 20 ticks: every face, back ones too, in the
    // faded alpha of the effect.
    ModelDrawMode = MODEL_DRAW_SHATTER;
    ModelEffectKind = 0;
    ModelEffectTime = 20;
    D3D_Transform_Vertices_Shatter(&CombinedMatrix, m.vertices, &out, m.faces, 2, 0);
    Queue(m);
    ASSERT_EQ(D3D_Queued_Faces(), 2);
    const u32 alpha = static_cast<u32>((1.0f - 20 * 0.033333335f) * 510.0f);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(D3D_Queued_Face(i)[k].color, alpha << 24 | kLit);
}

TEST_F(D3DMesh, AddedFacesAreTheFrontOnesInTheCurrentColour) {
    TwoFaces m;
    void* out = nullptr;
    D3D_Transform_Vertices(&CombinedMatrix, m.vertices, &out, 4);
    D3D_Set_Color(0, 0, 0, 0);
    D3D_Add_Faces(m.vertices, 4, m.normals, 2, m.faces, 2);
    ASSERT_EQ(D3D_Queued_Faces(), 1);
    EXPECT_EQ(D3D_Queued_Face(0)[2].color, 0xff000000u);
    Platform_D3D_Reset_Counts();
    // The flush draws into the open scene.
    ASSERT_EQ(D3D_Begin_Scene(), 0);
    EXPECT_EQ(D3D_Flush_Faces(), D3D_OK);
    D3D_End_Scene();
    EXPECT_EQ(Platform_D3D_Counts().draws, 1);
    EXPECT_EQ(D3D_Queued_Faces(), 0);
}

TEST_F(D3DMesh, TransformsStoreDepthAndAlphaInTheDriversForm) {
    TwoFaces m;
    m.vertices[1].z = 300.0f;
    SetScreenCentre(100, 100, 60.0f);  // the view depth becomes the matrix's z
    void* out = nullptr;
    D3D_Transform_Vertices(&CombinedMatrix, m.vertices, &out, 4);
    auto* v = static_cast<D3DTLVERTEX*>(out);
    EXPECT_EQ(IndexedVertices, 1);
    EXPECT_NEAR(v[1].sz, (300.0f + CombinedMatrix.m[11]) / 3000.0f + 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(v[1].sx, 120.0f);

    D3D_Transform_Vertices_Offset(m.vertices, &out, 4);
    EXPECT_NEAR(v[1].sz, (60.0f + 300.0f + 100.0f) / 3000.0f + 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(v[1].sx, 120.0f);

    ModelEffectKind = 0;
    ModelEffectTime = 0;
    D3D_Transform_Vertices_Fling(&CombinedMatrix, m.vertices, &out, 4, 0, 0);
    EXPECT_EQ(IndexedVertices, 1);
    EXPECT_EQ(v[1].color, 0xff000000u);
    EXPECT_NEAR(v[0].sz, CombinedMatrix.m[11] / 3000.0f, 1e-6);  // no 0.1 added
}

TEST_F(D3DMesh, FlatMeshDrawsItsLitFacesAtOnce) {
    MeshVertex v[4] = {Vertex(0, 0, 0, 0), Vertex(20, 0, 0, 0), Vertex(0, -20, 0, 0),
                       Vertex(20, -20, 0, 0)};
    // The first triangle turns towards the viewer, the second away.
    const u16 indices[6] = {0, 1, 2, 1, 2, 3};
    Platform_D3D_Reset_Counts();
    EXPECT_EQ(D3D_Draw_Mesh_Flat(v, 4, indices, 6), 1);
    EXPECT_EQ(Platform_D3D_Counts().draws, 1);
    EXPECT_EQ(D3D_Queued_Faces(), 0);
    // Indices beyond the vertices are not drawn.
    const u16 bad[3] = {0, 1, 9};
    EXPECT_EQ(D3D_Draw_Mesh_Flat(v, 4, bad, 3), 1);
    EXPECT_EQ(Platform_D3D_Counts().draws, 1);
}

TEST_F(D3DMesh, FadeQuadRisesFromItsEdgesToTheMiddleLine) {
    D3D_Fill_Rect(1, 0, 0, 0xff000000u, 640, 480);
    D3D_Bind_Texture(nullptr);
    // Edges a-b and d-c left and right; the middle line runs down x = 60.
    MeshVertex a{}, b{}, c{}, d{};
    a.screenX = 10, a.screenY = 10;
    b.screenX = 10, b.screenY = 90;
    c.screenX = 110, c.screenY = 90;
    d.screenX = 110, d.screenY = 10;
    ASSERT_EQ(D3D_Begin_Scene(), 0);
    D3D_Draw_Fade_Quad(&a, &b, &c, &d, 255.0f, 255.0f, 255.0f, 240.0f, 240.0f);
    D3D_End_Scene();
    const std::vector<u16> page = Page(1);
    auto red = [&](int x, int y) { return At(page, x, y) >> 11; };
    EXPECT_GT(red(60, 50), 24);  // near 240 of 255 at the middle
    EXPECT_LT(red(11, 50), 3);   // near nothing at the edge
    EXPECT_GT(red(40, 50), red(20, 50));
    EXPECT_EQ(red(5, 50), 0);  // nothing outside
    // The states are back for ordinary drawing.
    EXPECT_EQ(Render(D3DRENDERSTATE_SHADEMODE), D3DSHADE_FLAT);
    EXPECT_EQ(Render(D3DRENDERSTATE_SRCBLEND), D3DBLEND_SRCALPHA);
    EXPECT_EQ(Render(D3DRENDERSTATE_DESTBLEND), D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(Stage(D3DTSS_ALPHAARG1), D3DTA_TEXTURE);
    EXPECT_EQ(D3D_State.shading, 0);
}
