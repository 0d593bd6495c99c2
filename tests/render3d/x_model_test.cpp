// Models from text .X files: the frame hierarchy, welded geometry with
// computed normals, materials and texture coordinates, and the limits that
// .MDL models have.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/textures/texture.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/model.h"
#include "tests/render3d/model_fixture.h"
#include "tests/render3d/model_frames.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/x_cube.h"
#include "tools/formats/x_writer.h"

namespace {

// One triangle in the z = 0 plane. By default its material names no texture; uv may hold fewer
// pairs than the three vertices, to test that case.
XMeshData Triangle(const std::string& texture = "", std::vector<std::array<float, 2>> uv = {}) {
    XMeshData m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.faces = {{0, 1, 2}};
    m.texCoords = std::move(uv);
    XMaterialData material;
    material.faceColor = {1, 0.5f, 0, 1};
    if (!texture.empty()) material.texture = texture;
    m.faceMaterials = {0};
    m.materials = {material};
    return m;
}

class XModelTest : public ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        Use(DRIVER_DIRECT3D);
    }
    Model* Load(const XWriter& x, const char* name = "M") {
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in
        // a function that returns a pointer.
        EXPECT_TRUE(x.save(dir.file(std::string(name) + ".X")));
        return Keep(Model_Load_X(name));
    }
};

TEST_F(XModelTest, ACubeOfQuadsWeldsToEightVerticesWithDiagonalNormals) {
    std::array<std::array<float, 4>, 6> uv{};
    XFrame f = X_Frame("box");
    // Each corner appears three times among the 24 vertices, once per side it touches; the
    // positions agree, so 24 become 8.
    f.meshes = {X_Cube(2, uv)};
    XMaterialData plain;
    f.meshes[0].faceMaterials.assign(6, 0);
    f.meshes[0].materials = {plain};
    Model* m = Load(XWriter().frame(f));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MatrixStack.top, 0);
    ModelFrame* box = Model_Find_Frame(m, "box");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->vertexCount, 8);
    ASSERT_EQ(box->materialCount, 1);
    // Six quads cut into two triangles each; the two halves share one normal, hence 12 faces but 6
    // normals.
    EXPECT_EQ(box->materials[0].faceCount, 12);
    ASSERT_EQ(box->normalCount, 6);
    for (i32 i = 0; i < box->normalCount; ++i) {
        const Vec3& n = box->normals[i];
        // The absolute components of a unit vector sum to 1 only when it lies along an axis.
        EXPECT_FLOAT_EQ(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f) << i;
    }
    // A corner's normal is the normalised sum of its three sides, 1 / sqrt(3) = 0.577 per
    // component. Each side has to weigh the same, however many of its triangles meet there: the
    // corner (2, -2, -2) touches two triangles on its x side and one on each of the others, so
    // counting triangles would give (2, -1, -1) / sqrt(6).
    const float d = 1.0f / std::sqrt(3.0f);
    for (i32 i = 0; i < box->vertexCount; ++i) {
        const MeshVertex& v = box->vertices[i];
        EXPECT_NEAR(v.nx, v.x > 0 ? d : -d, 1e-6) << i;
        EXPECT_NEAR(v.ny, v.y > 0 ? d : -d, 1e-6) << i;
        EXPECT_NEAR(v.nz, v.z > 0 ? d : -d, 1e-6) << i;
    }
    // Each triangle's normal points out of the side it lies on.
    for (i32 t = 0; t < 12; ++t) {
        const MeshFace& face = box->materials[0].faces[t];
        const Vec3& n = box->normals[face.normal];
        const MeshVertex& a = box->vertices[face.a];
        // The dot product is the distance of the side's plane from the centre, the half side 2; an
        // inward normal would give -2.
        EXPECT_FLOAT_EQ(n.x * a.x + n.y * a.y + n.z * a.z, 2.0f) << t;
    }
}

TEST_F(XModelTest, FramesKeepFileOrderAndTheirMatrices) {
    XFrame a = X_Frame("A", {X_Frame("C")});
    // Four rows of four: dropping the last column leaves the twelve values of rest, with the
    // translation 5, 6, 7 at the end. The 1 and -1 off the diagonal would reveal a transposed
    // copy.
    a.matrix = std::array<float, 16>{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 5, 6, 7, 1};
    XMeshData top = Triangle();
    top.name = "loose";
    // The Header object between the frames has to be skipped without ending the load.
    Model* m = Load(XWriter().mesh(top).frame(a).raw("Header { 1; 0; 1; }\n").frame(X_Frame("B")));
    ASSERT_NE(m, nullptr);
    std::vector<std::string> order;
    // The next links run through the tree depth first, so C, the child of A, comes before A's
    // sibling B.
    for (ModelFrame* f = m->root; f; f = f->next) order.push_back(f->name);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "A", "C", "B"}));
    // A mesh outside any frame is the root's geometry.
    EXPECT_EQ(m->root->vertexCount, 3);
    EXPECT_EQ(m->root->materialCount, 1);
    // The file calls this frame A: the lookup ignores case.
    ModelFrame* fa = Model_Find_Frame(m, "a");
    const float rest[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 5, 6, 7};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(fa->rest.m[k], rest[k]) << k;
        EXPECT_EQ(fa->current.m[k], rest[k]) << k;
    }
    EXPECT_EQ(Model_Find_Frame(m, "C")->parent, fa);
}

TEST_F(XModelTest, MaterialsTakeColoursTexturesAndTheirFaces) {
    ASSERT_TRUE(HmxWriter(4, 4, 0)
                    .frame(std::vector<std::int32_t>(16, Hmx_Pixel(31, 0x7C00)))
                    .save(dir.file("SKIN.HMX")));
    XMeshData mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    // A quad, a triangle, and a pentagon cut into a fan.
    mesh.faces = {{0, 1, 2, 3}, {1, 4, 2}, {0, 1, 4, 2, 3}};
    // One material index per face: the quad and the pentagon take material 1, the triangle
    // material 0.
    mesh.faceMaterials = {1, 0, 1};
    XMaterialData red;
    red.faceColor = {1, 0, 0, 1};
    XMaterialData skin;
    skin.faceColor = {0.5f, 0.25f, 1, 0.5f};
    skin.texture = "skin.bmp";
    XMaterialData shared = skin;
    shared.name = "SharedSkin";
    XMaterialData reference;
    reference.reference = "SharedSkin";
    mesh.materials = {red, reference};
    XFrame f = X_Frame("f");
    f.meshes = {mesh};
    Model* m = Load(XWriter().material(shared).frame(f));
    ASSERT_NE(m, nullptr);
    ModelFrame* frame = Model_Find_Frame(m, "f");
    ASSERT_EQ(frame->materialCount, 2);
    const Material& a = frame->materials[0];
    EXPECT_FLOAT_EQ(a.red, 255.0f);
    EXPECT_FLOAT_EQ(a.green, 0.0f);
    EXPECT_EQ(a.textures, nullptr);
    ASSERT_EQ(a.faceCount, 1);
    EXPECT_EQ(std::vector<i32>({a.faces[0].a, a.faces[0].b, a.faces[0].c}),
              (std::vector<i32>{1, 4, 2}));
    const Material& b = frame->materials[1];
    // Colours from 0 to 1 are scaled by 255 without rounding: 0.5 gives 127.5 and 0.25 gives
    // 63.75.
    EXPECT_FLOAT_EQ(b.red, 127.5f);
    EXPECT_FLOAT_EQ(b.green, 63.75f);
    EXPECT_FLOAT_EQ(b.blue, 255.0f);
    EXPECT_STREQ(b.textureName, "skin");
    ASSERT_EQ(b.textureCount, 1);
    EXPECT_EQ(b.textures[0], Texture_Lookup("skin0"));
    ASSERT_EQ(b.faceCount, 5);
    std::vector<i32> corners;
    for (i32 i = 0; i < b.faceCount; ++i)
        for (i32 c : {b.faces[i].a, b.faces[i].b, b.faces[i].c}) corners.push_back(c);
    // A face of n corners becomes n - 2 triangles around its first corner, so 2 + 3 = 5. The
    // pentagon 0, 1, 4, 2, 3 gives (0, 1, 4), (0, 4, 2) and (0, 2, 3).
    EXPECT_EQ(corners, (std::vector<i32>{0, 1, 2, 0, 2, 3, 0, 1, 4, 0, 4, 2, 0, 2, 3}));
}

TEST_F(XModelTest, TextureCoordinatesTakeTheDriversFormOrStayZero) {
    // A coordinate of 0.5 stays 0.5 for Direct3D, becomes 0.5 * 255 = 127.5 for Glide and 0.5 *
    // 65536 = 32768 in 16.16 fixed point for the software driver.
    struct Case {
        int driver;
        bool fixed;
        float u;
        i32 fixedU;
    } cases[] = {{DRIVER_DIRECT3D, false, 0.5f, 0},
                 {DRIVER_GLIDE, false, 127.5f, 0},
                 {DRIVER_SOFTWARE, true, 0, 32768}};
    for (const Case& c : cases) {
        // The coordinates are converted while loading, so the driver has to be chosen before Load.
        Use(c.driver);
        Model* m = Load(XWriter().mesh(Triangle("", {{0.5f, 0}, {0.5f, 0}, {0, 1}})), "UV");
        ASSERT_NE(m, nullptr);
        const MeshFace& f = m->root->materials[0].faces[0];
        if (c.fixed) {
            EXPECT_EQ(f.ua.fixed, c.fixedU);
            EXPECT_EQ(f.vc.fixed, 65536);
        } else {
            EXPECT_FLOAT_EQ(f.ua.f, c.u) << c.driver;
        }
        // One pair too few: every coordinate stays 0.
        m = Load(XWriter().mesh(Triangle("", {{0.5f, 0.5f}, {0.5f, 0.5f}})), "SHORT");
        ASSERT_NE(m, nullptr);
        // Two pairs for three vertices: the two that are there are dropped as well.
        const MeshFace& z = m->root->materials[0].faces[0];
        for (MeshTexCoord t : {z.ua, z.ub, z.uc, z.va, z.vb, z.vc}) EXPECT_EQ(t.fixed, 0);
    }
}

TEST_F(XModelTest, ZeroAreaFacesAndCancellingNormalsGiveZeroNotNaN) {
    XMeshData mesh;
    // A face folded flat on a line, and two faces back to back.
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}};
    mesh.faces = {{0, 1, 2}, {3, 4, 5}, {3, 5, 4}};
    XMaterialData plain;
    mesh.faceMaterials = {0, 0, 0};
    mesh.materials = {plain};
    Model* m = Load(XWriter().mesh(mesh));
    ASSERT_NE(m, nullptr);
    const ModelFrame* g = m->root;
    ASSERT_EQ(g->normalCount, 3);
    // The edges of a flat face are parallel, so their cross product is 0 and dividing by its
    // length would give NaN. EXPECT_EQ would catch that, since NaN equals nothing.
    EXPECT_EQ(g->normals[0].x, 0.0f);
    EXPECT_EQ(g->normals[0].y, 0.0f);
    EXPECT_EQ(g->normals[0].z, 0.0f);
    EXPECT_EQ(g->normals[1].z, 1.0f);
    EXPECT_EQ(g->normals[2].z, -1.0f);
    for (i32 i = 0; i < g->vertexCount; ++i) {
        const MeshVertex& v = g->vertices[i];
        // Vertices 0 to 2 touch only the zero normal, and at 3 to 5 the +z and -z normals cancel,
        // so there is no length to divide by.
        EXPECT_EQ(v.nx, 0.0f) << i;
        EXPECT_EQ(v.ny, 0.0f) << i;
        EXPECT_EQ(v.nz, 0.0f) << i;
    }
}

TEST_F(XModelTest, ASecondMeshReplacesTheFirst) {
    XMeshData quad;
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.faces = {{0, 1, 2, 3}};
    quad.faceMaterials = {0};
    quad.materials = {XMaterialData{}};
    XFrame f = X_Frame("f");
    f.meshes = {quad, Triangle()};
    Model* m = Load(XWriter().frame(f));
    ASSERT_NE(m, nullptr);
    ModelFrame* frame = Model_Find_Frame(m, "f");
    // Three vertices and one face are the triangle's; the quad alone would have brought four and
    // two.
    EXPECT_EQ(frame->vertexCount, 3);
    ASSERT_EQ(frame->materialCount, 1);
    EXPECT_EQ(frame->materials[0].faceCount, 1);
}

TEST_F(XModelTest, BadFilesAndModelsPastTheLimitsAreRefused) {
    // Wraps a leaf in one frame after another, so the chain below the root is exactly that many
    // levels deep.
    auto deep = [](int frames) {
        XFrame f = X_Frame("leaf");
        for (int i = 1; i < frames; ++i) f = X_Frame("f" + std::to_string(i), {f});
        return XWriter().frame(f);
    };
    // Each vertex gets its own x, so welding cannot lower the count under test.
    auto vertices = [](int count) {
        XMeshData mesh;
        for (int i = 0; i < count; ++i) mesh.vertices.push_back({static_cast<float>(i), 0, 0});
        return XWriter().mesh(mesh);
    };
    // Repeating one triangle keeps the vertex count at three, so only the face limits come into
    // play.
    auto triangles = [](int count) {
        XMeshData mesh = Triangle();
        mesh.faces.assign(static_cast<std::size_t>(count), XFace{0, 1, 2});
        mesh.faceMaterials.assign(static_cast<std::size_t>(count), 0);
        return mesh;
    };
    // A material keeps at most 499 faces, so larger totals need several frames: 499 in the root
    // plus 7 * 499 gives 3992, and with 8 * 499 it is 4491.
    XMeshData crowded = triangles(499), full = triangles(500);
    XFrame second = X_Frame("second");
    second.meshes = {triangles(499)};
    XMeshData tooManyCorners = Triangle();
    // Eleven vertices make each index valid, leaving the corner count as the only fault.
    tooManyCorners.vertices.resize(11);
    tooManyCorners.faces = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    XMeshData outside = Triangle();
    outside.faces = {{0, 1, 3}};
    XMeshData wrapped = Triangle();
    // 65538 - 65536 = 2, so the face comes out as the valid 0, 1, 2.
    wrapped.faces = {{0, 1, 65538}};  // taken modulo 65536
    XMeshData listTooLong = Triangle();
    listTooLong.faceMaterials = {0, 0};
    struct Case {
        const char* what;
        XWriter file;
        bool loads;
    } cases[] = {
        {"97 levels below the root", deep(MODEL_MAX_DEPTH), true},
        {"98 levels below the root", deep(MODEL_MAX_DEPTH + 1), false},
        {"1499 vertices", vertices(MODEL_VERTEX_LIMIT - 1), true},
        {"1500 vertices", vertices(MODEL_VERTEX_LIMIT), false},
        {"3992 triangles", XWriter().mesh(crowded).frame([&] {
             XFrame f = X_Frame("many");
             for (int i = 0; i < 7; ++i) f.children.push_back(second);
             return f;
         }()),
         true},
        {"4491 triangles", XWriter().mesh(crowded).frame([&] {
             XFrame f = X_Frame("many");
             for (int i = 0; i < 8; ++i) f.children.push_back(second);
             return f;
         }()),
         false},
        {"a face of 11 corners", XWriter().mesh(tooManyCorners), false},
        {"a face past the vertices", XWriter().mesh(outside), false},
        {"an index past 65535", XWriter().mesh(wrapped), true},
        {"more face entries than faces", XWriter().mesh(listTooLong), false},
        {"a binary file", XWriter().header("xof 0302bin 0032").mesh(Triangle()), false},
        {"a compressed file", XWriter().header("xof 0302tzip0032").mesh(Triangle()), false},
        {"a fault after a frame", XWriter().frame(X_Frame("ok")).raw("Mesh { 2; 0;0;0;; }"), false},
        {"a short matrix", XWriter().raw("Frame f { FrameTransformMatrix { 1;0;0;0;; } }"), false},
    };
    for (Case& c : cases) {
        Model* m = Load(c.file, "CASE");
        EXPECT_EQ(m != nullptr, c.loads) << c.what;
    }
    // A material of 500 faces ends its list: the frame keeps no materials.
    Model* m = Load(XWriter().mesh(full), "FULL");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->root->materialCount, 0);
    EXPECT_EQ(Model_Load_X("MISSING"), nullptr);
    EXPECT_EQ(Model_Load_X(std::string(260, 'a').c_str()), nullptr);
}

TEST_F(XModelTest, AFrameWhoseNameDoesNotFitIsLeftOut) {
    // A name has 80 bytes with its terminator: 80 characters do not fit, 79 do. A frame left out
    // takes its children with it, while its next sibling still loads and becomes the root's first
    // child.
    Model* m = Load(XWriter()
                        .frame(X_Frame(std::string(80, 'n'), {X_Frame("inner")}))
                        .frame(X_Frame(std::string(79, 'k'))));
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->root->child, nullptr);
    EXPECT_EQ(std::string(m->root->child->name), std::string(79, 'k'));
    EXPECT_EQ(Model_Find_Frame(m, "inner"), nullptr);
}

}  // namespace
