// A textured cube written as .X and the same cube written as .MDL reach the
// board as the very same triangles.
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "glide_fixture.h"
#include "render3d/math/light.h"
#include "render3d/math/view.h"
#include "render3d/models/model.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/x_cube.h"

namespace {

// Builds one textured cube, saves it in both model formats, draws each file under the same light
// and position, and compares the recorded triangles byte for byte. As_Mdl derives the .MDL frame
// from the very mesh written to the .X file, so both start from the same numbers.
// GlideModels::Draw takes the loader as its argument and is otherwise the same for both, which
// leaves the loaders as the source of any difference.
constexpr float kHalf = 80;
// Turned and tilted so that three sides face the viewer.
constexpr std::array<float, 9> kPose = {0.8253356f, -0.2471688f, -0.5076875f,
                                        0.0f,       0.9004471f,  -0.4349655f,
                                        0.5646425f, 0.3612907f,  0.7420737f};

// Each side has its own patch of the 64 x 64 texture, so mixed-up sides would show. Side 5 spans
// 52 to 59 across and 21 to 50 down, still inside the texture.
XFrame Textured_Cube() {
    std::array<std::array<float, 4>, 6> uv;
    for (int s = 0; s < 6; ++s)
        uv[s] = {(s * 10 + 2) / 64.0f, (s * 4 + 1) / 64.0f, (s * 10 + 9) / 64.0f,
                 (s * 4 + 30) / 64.0f};
    return X_Textured_Cube_Frame(kHalf, uv, "REGIONS", kPose);
}

// The same cube as .MDL: the corners shared, each quad split into the
// triangles (a, b, c) and (a, c, d), a normal for each side.
MdlFrame As_Mdl(const XMeshData& mesh) {
    MdlFrame f;
    f.name = "CUBE";
    for (int k = 0; k < 9; ++k) f.matrix[k] = kPose[k];
    // Maps each mesh vertex to its shared .MDL vertex. Positions are compared exactly, so only
    // identical coordinates are merged.
    std::vector<int> corner(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const XVector& p = mesh.vertices[i];
        size_t found = 0;
        while (found < f.vertices.size() &&
               (f.vertices[found].x != p[0] || f.vertices[found].y != p[1] ||
                f.vertices[found].z != p[2]))
            ++found;
        if (found == f.vertices.size()) {
            MdlVertex v;
            v.x = p[0], v.y = p[1], v.z = p[2];
            // The vertex normal points outwards along the diagonal with length 1: (80, -80, 80)
            // gives about (0.577, -0.577, 0.577).
            const float d = 1.0f / std::sqrt(3.0f);
            v.nx = std::copysign(d, p[0]), v.ny = std::copysign(d, p[1]);
            v.nz = std::copysign(d, p[2]);
            f.vertices.push_back(v);
        }
        corner[i] = static_cast<int>(found);
    }
    MdlMaterial m;
    m.texture = "REGIONS";
    for (const XFace& q : mesh.faces) {
        // Opposite corners of a side agree only on the axis the side faces. With a = (80, -80,
        // -80) and c = (80, 80, 80) that is x, and the normal is (1, 0, 0). The sign test needs a
        // cube centred on the origin.
        const XVector& a = mesh.vertices[q[0]];
        const XVector& c = mesh.vertices[q[2]];
        std::array<float, 3> n{0, 0, 0};
        for (int axis = 0; axis < 3; ++axis)
            if (a[axis] == c[axis]) n[axis] = a[axis] > 0 ? 1.0f : -1.0f;
        const int normal = static_cast<int>(f.normals.size());
        f.normals.push_back(n);
        for (int t = 1; t + 1 < static_cast<int>(q.size()); ++t) {
            const std::uint32_t k[3] = {q[0], q[t], q[t + 1]};
            const auto& uv = mesh.texCoords;
            // Texture coordinates are looked up by mesh vertex, not shared corner, because one
            // corner has different coordinates on each side. The three u values come before the
            // three v values.
            m.faces.push_back(MdlFace{corner[k[0]], corner[k[1]], corner[k[2]], normal, uv[k[0]][0],
                                      uv[k[1]][0], uv[k[2]][0], uv[k[0]][1], uv[k[1]][1],
                                      uv[k[2]][1]});
        }
    }
    f.materials.push_back(m);
    MdlFrame root;
    // This copies the frame, so its material and faces must be complete by now.
    root.children.push_back(f);
    return root;
}

class GlideModels : public GlideDrawing {
  protected:
    std::vector<StandinTriangle> Draw(Model* (*load)(const char*)) {
        board->triangles.clear();
        Restore_3D_Start_State();
        SetSunLight(0, 0, -1, 0, 1, 1, 1);
        SunMode = 1;
        AmbientLevel = 1.0f;
        Model* model = load("CUBE");
        // ASSERT_NE needs a function returning void, hence the check and the separate early
        // return.
        EXPECT_NE(model, nullptr);
        if (!model) return {};
        Clear_Screen();
        Model_Draw(model, 320, 240, 300.0f);
        // Model_Free does not release the model's own block; Free_Mem does that afterwards.
        Model_Free(model);
        Free_Mem(model);
        Texture_Flush_Driver();
        return board->triangles;
    }
    TempDir dir{true};
};

TEST_F(GlideModels, TheCubeAsXDrawsTheTrianglesOfTheCubeAsMdl) {
    // Both model files name REGIONS as their texture, so it is saved before either is loaded.
    ASSERT_TRUE(HmxWriter(64, 64, 0)
                    .frame(std::vector<std::int32_t>(64 * 64, Hmx_Pixel(31, 0x7c00)))
                    .save("REGIONS.HMX"));
    const XFrame cube = Textured_Cube();
    ASSERT_TRUE(XWriter().frame(cube).save("CUBE.X"));
    ASSERT_TRUE(MdlWriter(As_Mdl(cube.meshes[0])).save("CUBE.MDL"));
    const std::vector<StandinTriangle> mdl = Draw(Model_Load_MDL);
    const std::vector<StandinTriangle> x = Draw(Model_Load_X);
    // Three sides of two triangles face the viewer.
    ASSERT_EQ(mdl.size(), 6u);
    // Equal counts are asserted first because the loop indexes both lists by the same number.
    ASSERT_EQ(x.size(), mdl.size());
    for (size_t t = 0; t < mdl.size(); ++t) {
        EXPECT_EQ(x[t].constant, mdl[t].constant) << t;
        for (int k = 0; k < 3; ++k) {
            const GrVertex &a = mdl[t].v[k], &b = x[t].v[k];
            // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as
            // different.
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "triangle " << t << " corner " << k;
        }
    }
    // The texels are the coordinates scaled to 0..255.
    bool inside = true;
    // Checking one list is enough once both match. Across, the patches run from 2/64 to 59/64,
    // about 8 to 235 after scaling, so the strict limits hold with room to spare.
    for (const StandinTriangle& t : mdl)
        for (const GrVertex& v : t.v)
            inside = inside && v.tmuvtx[0].sow > 0 && v.tmuvtx[0].sow < 255 &&
                     v.tmuvtx[0].tow > 0 && v.tmuvtx[0].tow < 255;
    EXPECT_TRUE(inside);
}

}  // namespace
