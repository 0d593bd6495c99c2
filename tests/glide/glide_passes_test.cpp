// The mesh passes over models of any size: every front face is drawn in
// every pass, however many the side buffer holds at once.
#include <map>
#include <vector>

#include "glide_fixture.h"
#include "render3d/math/light.h"
#include "render3d/math/view.h"

namespace {

// One more front face than the side buffer holds.
constexpr int kFaces = GLIDE_SIDE_FACES + 1;

class GlidePasses : public GlideDrawing {
  protected:
    void SetUp() override {
        GlideDrawing::SetUp();
        ScreenCentre = ScreenCentre3{0.0f, 0.0f, 0.0f};
        Matrix34_Identity(&CombinedMatrix);
        // Vertex i lies at x = i, so a triangle's first x names its face.
        for (int i = 0; i < kFaces + 2; ++i) {
            MeshVertex v{};
            v.x = static_cast<float>(i);
            v.y = -static_cast<float>(i % 7);
            vertices.push_back(v);
        }
        normals = {{0, 0, -1}, {0, 0, 1}};
        for (int i = 0; i < kFaces; ++i) faces.push_back(Face(i, 0));
        // Faces turned away are never drawn here.
        faces.push_back(Face(0, 1));
        faces.push_back(Face(5, 1));
        void* out = nullptr;
        Glide_Transform_Vertices(&CombinedMatrix, vertices.data(), &out,
                                 static_cast<i32>(vertices.size()));
        mesh = Make_Texture(64, 64);
        Glide_Set_Color(100, 50, 25, 0);
        board->log.clear();
    }
    void TearDown() override {
        TexturedLightList = Light3DList{};
        GlideDrawing::TearDown();
    }
    static MeshFace Face(int first, int normal) {
        MeshFace f{};
        f.a = first;
        f.b = first + 1;
        f.c = first + 2;
        f.normal = normal;
        f.ua.f = f.ub.f = f.uc.f = 7.0f;
        f.va.f = f.vb.f = f.vc.f = 9.0f;
        return f;
    }
    void Add_Shadow(i32 left, i32 top, i32 right, i32 bottom) {
        Texture* t = Make_Texture(32, 32);
        Model_Add_Shadow(0, 0, 0, left, top, right, bottom, 0, t);
    }
    void Add_Light() {
        light = Light3D{};
        light.red = 1.0f;
        light.green = 0.5f;
        light.blue = 0.25f;
        light.x = 100.0f;
        light.y = 50.0f;
        light.radius = 40.0f;
        light.texture = Make_Texture(16, 16);
        TexturedLightList.entry[0] = &light;
        TexturedLightList.count = 1;
    }
    // How often each face was drawn, by its first vertex's x.
    std::map<int, int> Draws_Per_Face() const {
        std::map<int, int> out;
        for (const StandinTriangle& t : board->triangles) ++out[static_cast<int>(t.v[0].x)];
        return out;
    }
    void Expect_Every_Face_Drawn(int times) {
        const std::map<int, int> draws = Draws_Per_Face();
        ASSERT_EQ(draws.size(), static_cast<size_t>(kFaces));
        for (const auto& [face, count] : draws) ASSERT_EQ(count, times) << "face " << face;
    }
    void Pass2() {
        Glide_Draw_Mesh_Pass2(vertices.data(), static_cast<i32>(vertices.size()), normals.data(), 2,
                              faces.data(), static_cast<i32>(faces.size()), mesh);
    }

    std::vector<MeshVertex> vertices;
    std::vector<Vec3> normals;
    std::vector<MeshFace> faces;
    Texture* mesh = nullptr;
    Light3D light{};
};

TEST_F(GlidePasses, AShadowOverMoreFacesThanTheSideBufferHoldsDrawsThemAll) {
    Add_Shadow(0, 0, 255, 510);
    Pass2();
    // Once as they come, once under the shadow.
    Expect_Every_Face_Drawn(2);
    // Under the shadow the texels come from the screen position.
    int projected = 0;
    for (const StandinTriangle& t : board->triangles) {
        if (t.constant != 0xffffffffu) continue;
        ++projected;
        for (const GrVertex& v : t.v) {
            ASSERT_FLOAT_EQ(v.tmuvtx[0].sow, v.x / (255 * 0.0039215689f));
            ASSERT_FLOAT_EQ(v.tmuvtx[0].tow, v.y / (510 * 0.0039215689f));
        }
    }
    EXPECT_EQ(projected, kFaces);
    // The faces after the first passes are drawn in the colour the first
    // ones had.
    std::map<u32, int> colours;
    for (const StandinTriangle& t : board->triangles)
        if (t.constant != 0xffffffffu) ++colours[t.constant];
    EXPECT_EQ(colours.size(), 1u);
}

TEST_F(GlidePasses, TexturedLightsDrawTheirSpotsOverEveryFace) {
    Add_Light();
    Add_Shadow(0, 0, 255, 255);
    Add_Shadow(10, 10, 265, 265);
    Pass2();
    // The spot, the texture over it, the colour added, and two shadows.
    Expect_Every_Face_Drawn(5);
    // The blend modes of one round of passes, twice: the side buffer
    // filled once.
    std::vector<std::string> modes;
    for (const std::string& line : board->Lines("grAlphaBlendFunction")) modes.push_back(line);
    int rounds = 0;
    for (size_t i = 0; i + 2 < modes.size(); ++i)
        if (modes[i] == Call("grAlphaBlendFunction",
                             {GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO}))
            ++rounds;
    EXPECT_EQ(rounds, 2);
    // Spot texels: the light's square of side 2 x radius spans 0..255.
    bool spotSeen = false;
    for (const StandinTriangle& t : board->triangles) {
        const GrVertex& v = t.v[0];
        const float k = 2 * 40.0f * 0.0039215689f;
        if (v.tmuvtx[0].sow == (v.x - 60.0f) / k && v.tmuvtx[0].tow == (v.y - 10.0f) / k)
            spotSeen = true;
    }
    EXPECT_TRUE(spotSeen);
}

TEST_F(GlidePasses, PassThreeDrawsEveryFaceInEachOfItsPasses) {
    Add_Light();
    Add_Shadow(0, 0, 255, 255);
    Glide_Draw_Mesh_Pass3(vertices.data(), static_cast<i32>(vertices.size()), normals.data(), 2,
                          faces.data(), static_cast<i32>(faces.size()), mesh);
    // Black, the spot, the texture, the colour added, the shadow.
    Expect_Every_Face_Drawn(5);
}

TEST_F(GlidePasses, WithoutShadowsOrSpotsTheFacesAreDrawnOnce) {
    Pass2();
    Expect_Every_Face_Drawn(1);
    EXPECT_TRUE(board->Lines("grTexSource").empty());
}

}  // namespace
