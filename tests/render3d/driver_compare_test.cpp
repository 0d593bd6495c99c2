// The software and the Direct3D driver draw the same textured model at the
// same pose alike: away from the projected triangle edges every pixel agrees
// within one step of a 5-bit component, and the pixels that differ more lie
// next to an edge and are no more than the edges are long.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "d3d_fixture.h"
#include "render3d/math/light.h"
#include "render3d/math/vertex_transform.h"
#include "render3d/models/model.h"
#include "soft3d_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/x_cube.h"
#include "tools/formats/x_writer.h"

namespace {

// The texture: 4 x 2 regions of 16 x 32 texels, each one colour whose
// components are multiples of 8, so every driver and format shows them alike.
constexpr int kSide = 64, kRegionW = 16, kRegionH = 32;
constexpr int kRegionRgb[8][3] = {{248, 32, 0},  {248, 216, 0}, {0, 64, 248},    {0, 184, 0},
                                  {200, 0, 200}, {0, 200, 200}, {248, 248, 248}, {96, 96, 96}};

std::vector<std::int32_t> Region_Texture() {
    std::vector<std::int32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int* c = kRegionRgb[x / kRegionW + 4 * (y / kRegionH)];
            pixels[y * kSide + x] = Hmx_Pixel(31, (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3);
        }
    return pixels;
}

// The pose of the cube: turned and tilted so that three sides face the
// viewer.
std::array<float, 9> Cube_Rows() {
    const double turn = 0.6, tilt = 0.45;
    const double c = std::cos(turn), s = std::sin(turn), ct = std::cos(tilt), st = std::sin(tilt);
    const double rows[9] = {c, -s * st, -s * ct, 0, ct, -st, s, c * st, c * ct};
    std::array<float, 9> out;
    for (int k = 0; k < 9; ++k) out[k] = static_cast<float>(rows[k]);
    return out;
}

// Side s of the cube maps into texture region s, two texels inside its
// border: u0, v0, u1, v1.
std::array<float, 4> Region_Rect(int region) {
    return {(region % 4 * kRegionW + 2.0f) / kSide, (region / 4 * kRegionH + 2.0f) / kSide,
            (region % 4 * kRegionW + kRegionW - 2.0f) / kSide,
            (region / 4 * kRegionH + kRegionH - 2.0f) / kSide};
}

// A cube of half side 80 in the pose above.
MdlFrame Posed_Cube() {
    constexpr float h = 80;
    MdlFrame f;
    f.name = "CUBE";
    for (int i = 0; i < 8; ++i) {
        MdlVertex v;
        v.x = i & 1 ? h : -h;
        v.y = i & 2 ? h : -h;
        v.z = i & 4 ? h : -h;
        f.vertices.push_back(v);
    }
    const std::array<float, 9> rows = Cube_Rows();
    for (int k = 0; k < 9; ++k) f.matrix[k] = rows[k];
    MdlMaterial m;
    m.texture = "REGIONS";
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const int region = axis * 2 + side;
            std::array<float, 3> out{0, 0, 0};
            out[axis] = side ? 1.0f : -1.0f;
            const int normal = static_cast<int>(f.normals.size());
            f.normals.push_back(out);
            const int bit = 1 << axis, p = 1 << ((axis + 1) % 3), q = 1 << ((axis + 2) % 3);
            const int base = side ? bit : 0;
            int quad[4] = {base, base | p, base | p | q, base | q};
            // Round p then q turns about +axis; side 0 goes the other way, so
            // that every face is clockwise on the page when it faces the viewer.
            if (side == 0) std::swap(quad[1], quad[3]);
            const auto [u0, v0, u1, v1] = Region_Rect(region);
            m.faces.push_back(MdlFace{quad[0], quad[1], quad[2], normal, u0, u1, u1, v0, v0, v1});
            m.faces.push_back(MdlFace{quad[0], quad[2], quad[3], normal, u0, u1, u0, v0, v1, v1});
        }
    f.materials.push_back(m);
    MdlFrame root;
    root.children.push_back(f);
    return root;
}

// The same cube as an .X frame: six quads of four vertices each.
XFrame Posed_X_Cube() {
    std::array<std::array<float, 4>, 6> uv;
    for (int s = 0; s < 6; ++s) uv[s] = Region_Rect(s);
    return X_Textured_Cube_Frame(80, uv, "REGIONS", Cube_Rows());
}

// A loaded frame with texture coordinates in 0..1, written back as .MDL.
MdlFrame To_Mdl(const ModelFrame& f) {
    MdlFrame out;
    out.name = f.name;
    for (int k = 0; k < 12; ++k) out.matrix[k] = f.rest.m[k];
    for (i32 i = 0; i < f.vertexCount; ++i) {
        const MeshVertex& v = f.vertices[i];
        MdlVertex w;
        w.x = v.x;
        w.y = v.y;
        w.z = v.z;
        w.nx = v.nx;
        w.ny = v.ny;
        w.nz = v.nz;
        out.vertices.push_back(w);
    }
    for (i32 i = 0; i < f.normalCount; ++i)
        out.normals.push_back({f.normals[i].x, f.normals[i].y, f.normals[i].z});
    for (i32 m = 0; m < f.materialCount; ++m) {
        const Material& mat = f.materials[m];
        MdlMaterial w{mat.red, mat.green, mat.blue, mat.textureName, {}};
        for (i32 k = 0; k < mat.faceCount; ++k) {
            const MeshFace& x = mat.faces[k];
            w.faces.push_back(
                MdlFace{x.a, x.b, x.c, x.normal, x.ua.f, x.ub.f, x.uc.f, x.va.f, x.vb.f, x.vc.f});
        }
        out.materials.push_back(w);
    }
    for (const ModelFrame* c = f.child; c; c = c->sibling) out.children.push_back(To_Mdl(*c));
    return out;
}

// What the drivers' shared projection makes of the vertices they transform.
std::vector<ScreenPoint> Projected;
void (*Driver_Transform)(const Matrix34*, MeshVertex*, void**, i32) = nullptr;

void Recording_Transform(const Matrix34* m, MeshVertex* vertices, void** out, i32 count) {
    Projected.clear();
    Transform_Plain(*m, vertices, count, [](i32, const ScreenPoint& p) { Projected.push_back(p); });
    Driver_Transform(m, vertices, out, count);
}

// Distance from point (px, py) to the segment a-b.
double Segment_Distance(double px, double py, const ScreenPoint& a, const ScreenPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

class DriverCompare : public SoftTest {
  protected:
    void SetUp() override {
        SoftTest::SetUp();
        ASSERT_TRUE(HmxWriter(kSide, kSide, 0).frame(Region_Texture()).save("REGIONS.HMX"));
        ASSERT_TRUE(MdlWriter(Posed_Cube()).save("CUBE.MDL"));
    }
    void TearDown() override {
        SoftTest::TearDown();
        D3D_State = D3DDriverState{};
        D3D_In_Scene = 0;
        Platform_D3D_Reset();
    }

    // Releases the display under the software driver and binds Direct3D.
    void Switch_To_Direct3D() {
        SoftTest::TearDown();
        DisplayTest::SetUp();
        Bind_Fresh_Direct3D();
    }

    // Releases the display and binds a fresh driver of the type.
    void Restart(i32 type) {
        TearDown();
        SoftTest::SetUp();
        if (type == DRIVER_DIRECT3D) Switch_To_Direct3D();
    }

    // Opens the display, draws the cube at full light over black and
    // returns the drawn page.
    std::vector<u16> Draw(i32 type, Model* (*load)(const char*) = Model_Load_MDL) {
        EXPECT_TRUE(Create(SOFT_TEST_MODE, 2, 1));
        EXPECT_EQ(Get_Driver_Type(), type);
        Restore_3D_Start_State();
        ModelDrawMode = MODEL_DRAW_NORMAL;
        SetSunLight(0, 0, -1, 0, 1, 1, 1);
        SunMode = 1;
        AmbientLevel = 1.0f;
        Clear_Screen();
        Model* model = load("CUBE");
        EXPECT_NE(model, nullptr);
        if (!model) return {};
        Driver_Transform = Driver_Table.Drv_Transform_Vertices;
        Driver_Table.Drv_Transform_Vertices = Recording_Transform;
        const DriverTable& d = Driver_Table;
        d.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
        d.Drv_Clear_Z();
        d.Drv_Begin_Scene();
        Model_Draw(model, 320, 240, 300.0f);
        d.Drv_End_Scene();
        Driver_Table.Drv_Transform_Vertices = Driver_Transform;
        Model_Free(model);
        Free_Mem(model);
        return Page(SOFT3D_SCRATCH_PAGE);
    }

    TempDir dir{true};
};

TEST_F(DriverCompare, SoftwareAndDirect3DAgreeAwayFromEdges) {
    const std::vector<u16> soft = Draw(DRIVER_SOFTWARE);
    const std::vector<ScreenPoint> points = Projected;
    Switch_To_Direct3D();
    const std::vector<u16> d3d = Draw(DRIVER_DIRECT3D);
    ASSERT_EQ(soft.size(), d3d.size());
    ASSERT_EQ(points.size(), 8u);
    ASSERT_EQ(Projected.size(), 8u);
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(Projected[i].x, points[i].x);
        EXPECT_FLOAT_EQ(Projected[i].y, points[i].y);
    }

    // The edges of the faces turned to the viewer (clockwise on the page).
    std::set<std::pair<int, int>> edges;
    const MdlFrame cube = Posed_Cube();
    for (const MdlFace& f : cube.children[0].materials[0].faces) {
        const ScreenPoint &a = points[f.a], &b = points[f.b], &c = points[f.c];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;
        for (auto [p, q] : {std::pair{f.a, f.b}, {f.b, f.c}, {f.c, f.a}})
            edges.insert({std::min(p, q), std::max(p, q)});
    }
    ASSERT_EQ(edges.size(), 12u);  // three sides: 9 outline and inner edges, 3 diagonals
    double length = 0;
    for (auto [p, q] : edges)
        length += std::hypot(points[q].x - points[p].x, points[q].y - points[p].y);

    int drawn = 0, far = 0, near = 0;
    for (int y = 0; y < Screen_Height; ++y)
        for (int x = 0; x < Screen_Width; ++x) {
            const u16 s = At(soft, x, y), t = At(d3d, x, y);
            drawn += s != 0;
            const int dr = std::abs((s >> 11) - (t >> 11));
            const int dg = std::abs((s >> 5 & 63) - (t >> 5 & 63));
            const int db = std::abs((s & 31) - (t & 31));
            if (dr <= 1 && dg <= 2 && db <= 1) continue;
            bool by_edge = false;
            for (auto [p, q] : edges)
                by_edge |= Segment_Distance(x + 0.5, y + 0.5, points[p], points[q]) <= 1.5;
            ++(by_edge ? near : far);
            if (!by_edge && far <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " software " << std::hex << s
                              << " Direct3D " << t;
        }
    EXPECT_GT(drawn, 20000);
    EXPECT_EQ(far, 0);
    EXPECT_LE(near, length);
}

// Under each driver the cube written as .X draws the very page of the same
// cube written as .MDL: its texture coordinates reach the driver in the same
// form.
TEST_F(DriverCompare, TheCubeAsXDrawsThePageOfTheCubeAsMdl) {
    ASSERT_TRUE(XWriter().frame(Posed_X_Cube()).save("CUBE.X"));
    // Loaded under Direct3D, which keeps the coordinates as they are.
    Restart(DRIVER_DIRECT3D);
    ASSERT_TRUE(Create(SOFT_TEST_MODE, 2, 1));
    Model* x = Model_Load_X("CUBE");
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->root->child->vertexCount, 8);
    ASSERT_TRUE(MdlWriter(To_Mdl(*x->root)).save("CUBE.MDL"));
    Model_Free(x);
    Free_Mem(x);
    for (i32 type : {DRIVER_SOFTWARE, DRIVER_DIRECT3D}) {
        Restart(type);
        const std::vector<u16> mdl = Draw(type);
        Restart(type);
        const std::vector<u16> fromX = Draw(type, Model_Load_X);
        ASSERT_EQ(mdl.size(), fromX.size());
        int drawn = 0, differ = 0;
        for (size_t i = 0; i < mdl.size(); ++i) {
            drawn += mdl[i] != 0;
            differ += mdl[i] != fromX[i];
        }
        EXPECT_GT(drawn, 20000) << type;
        EXPECT_EQ(differ, 0) << type;
    }
}

}  // namespace
