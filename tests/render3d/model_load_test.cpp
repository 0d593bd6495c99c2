/*
 * Writes model, sprite and palette files into a temporary directory, loads them back and inspects
 * the frames, materials and textures that result. Every successful load goes through Keep, so the
 * fixture can free it and then check that no texture is left and the number of used blocks is back
 * at its starting value. That makes each refused file a leak test as well. Use has to come before
 * a load, because the driver type decides the form of the texture coordinates and the pixel
 * format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette.h"
#include "engine/textures/texture.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/model.h"
#include "tests/render3d/model_fixture.h"
#include "tests/render3d/model_frames.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/clm_writer.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/mdl_writer.h"

namespace {

// A frame with a triangle of the given material texture.
MdlFrame Mesh(const std::string& name, const std::string& texture = "", float u = 0.5f) {
    // One triangle with one normal and one material. Only ua and vc are set to chosen values, so
    // these two show how coordinates are converted.
    MdlFrame f = Mdl_Frame(name);
    f.vertices.resize(3);
    f.vertices[1].x = 1;
    f.vertices[2].y = 1;
    f.normals.push_back({0, 0, 1});
    MdlMaterial m;
    m.red = 255;
    m.green = 128;
    m.blue = 0;
    m.texture = texture;
    MdlFace face;
    face.a = 0;
    face.b = 1;
    face.c = 2;
    face.ua = u;
    face.vc = 1.0f;
    m.faces.push_back(face);
    f.materials.push_back(m);
    return f;
}

class ModelLoadTest : public ModelFixture {
  protected:
    // Two loads under one name write the same file, so tests that keep several models usually pass
    // different names. A refused load returns null, which Keep passes through without storing it.
    Model* Load(const MdlFrame& root, const char* name = "M") {
        EXPECT_TRUE(MdlWriter(root).save(dir.file(std::string(name) + ".MDL")));
        return Keep(Model_Load_MDL(name));
    }
    Model* Load_Bytes(const std::string& bytes) {
        dir.write("RAW.MDL", bytes);
        return Keep(Model_Load_MDL("raw"));
    }
};

TEST_F(ModelLoadTest, FramesAreDrawnInPreOrderWithMatchingPops) {
    Use(DRIVER_DIRECT3D);
    Model* m = Load(Mdl_Frame("", {Mdl_Frame("A", {Mdl_Frame("C")}), Mdl_Frame("B")}));
    ASSERT_NE(m, nullptr);
    // The fixture set the stack to 5, so a 0 here comes from the load.
    EXPECT_EQ(MatrixStack.top, 0);
    std::vector<std::string> names;
    std::vector<i32> pops;
    for (ModelFrame* f = m->root; f; f = f->next) {
        names.push_back(f->name);
        pops.push_back(f->popCount);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "A", "C", "B"}));
    // The pop count says how many levels are left after a frame. C is the last child of A, so both
    // end there, giving 2; B ends only itself, giving 1, and the root counts none.
    EXPECT_EQ(pops, (std::vector<i32>{0, 0, 2, 1}));
    // Names are matched without regard to case: "a" finds A.
    ModelFrame* a = Model_Find_Frame(m, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent, m->root);
    EXPECT_EQ(a->sibling, Model_Find_Frame(m, "B"));
    EXPECT_EQ(Model_Find_Frame(m, "c")->parent, a);
    EXPECT_EQ(Model_Find_Frame(m, "D"), nullptr);
    Matrix34* out = nullptr;
    EXPECT_EQ(Model_Find_Frame_Matrix(m, "C", &out), 1);
    // The result points into the frame itself and is not a copy. A failed search sets it to null,
    // so no earlier pointer survives.
    EXPECT_EQ(out, &Model_Find_Frame(m, "C")->current);
    EXPECT_EQ(Model_Find_Frame_Matrix(m, "none", &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(m->skeletonBound, 0);

    std::vector<std::string> visited;
    Model_For_Each_Frame(
        m,
        [](ModelFrame* f, void* v) {
            static_cast<std::vector<std::string>*>(v)->push_back(f->name);
        },
        &visited);
    EXPECT_EQ(visited, names);
}

TEST_F(ModelLoadTest, AFrameHoldsFewerThan1500Vertices) {
    Use(DRIVER_DIRECT3D);
    MdlFrame f = Mdl_Frame("big");
    f.vertices.resize(1499);
    // Marks the last vertex, so the check below shows that the array was read to its end.
    f.vertices[1498].z = 7;
    Model* m = Load(f);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->root->vertexCount, 1499);
    EXPECT_FLOAT_EQ(m->root->vertices[1498].z, 7.0f);
    f.vertices.resize(1500);
    EXPECT_EQ(Load(f, "M2"), nullptr);
}

TEST_F(ModelLoadTest, DepthAndTriangleCountMustFitTheDrawWalks) {
    Use(DRIVER_DIRECT3D);
    auto chain = [](int depth) {
        MdlFrame f = Mdl_Frame("leaf");
        // Wraps the leaf once per step, so chain(n) has n + 1 frames and the leaf lies n levels
        // below the root.
        for (int d = depth; d > 0; --d) f = Mdl_Frame("f", {f});
        return f;
    };
    ASSERT_NE(Load(chain(MODEL_MAX_DEPTH), "deep"), nullptr);
    EXPECT_EQ(Load(chain(MODEL_MAX_DEPTH + 1), "deeper"), nullptr);

    MdlFrame wide = Mesh("wide");
    // The added faces are all zero, which is valid because they refer to vertex 0 and normal 0.
    // The limit counts the triangles of the whole model: two halves fit, and one more face in
    // either frame is too many.
    wide.materials[0].faces.resize(MODEL_MAX_TRIANGLES / 2);
    MdlFrame twice = Mdl_Frame("", {wide, wide});
    ASSERT_NE(Load(twice, "full"), nullptr);
    twice.children[1].materials[0].faces.push_back(MdlFace{});
    EXPECT_EQ(Load(twice, "over"), nullptr);
}

TEST_F(ModelLoadTest, BadFilesAreRefusedAndFreedWhole) {
    Use(DRIVER_DIRECT3D);
    MdlFrame good = Mdl_Frame("", {Mesh("a"), Mesh("b")});
    const std::string bytes = MdlWriter(good).str();
    ASSERT_NE(Load_Bytes(bytes), nullptr);
    // Every cut of a good file fails without leaving anything behind.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(Load_Bytes(bytes.substr(0, n)), nullptr) << n << " bytes";

    // Applies the change to a copy of the good model, so each case differs from a loadable file in
    // one respect.
    auto with = [&](auto change) {
        MdlFrame f = good;
        change(f);
        return MdlWriter(f).str();
    };
    ByteWriter unterminated;
    // The length says 4 and all four bytes are letters, which leaves no room for the closing zero.
    // The names of 80 letters below come to 81 bytes with theirs.
    unterminated.fixed("MDL3D", 6).u32(4).bytes("root");

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"magic with a non-zero sixth byte", MdlWriter(good).magic("MDL3DX").str()},
        {"lower-case magic", MdlWriter(good).magic("mdl3d").str()},
        {"name of 81 bytes", with([](MdlFrame& f) { f.children[0].name = std::string(80, 'n'); })},
        {"name without terminator", unterminated.str()},
        {"texture name of 81 bytes",
         with([](MdlFrame& f) { f.children[1].materials[0].texture = std::string(80, 't'); })},
        {"vertex index past the vertices",
         with([](MdlFrame& f) { f.children[0].materials[0].faces[0].c = 3; })},
        {"negative vertex index",
         with([](MdlFrame& f) { f.children[0].materials[0].faces[0].a = -1; })},
        {"normal index past the normals",
         with([](MdlFrame& f) { f.children[1].materials[0].faces[0].normal = 1; })},
        {"root with a sibling", ByteWriter().bytes(MdlWriter(Mdl_Frame("r")).str()).str()},
        {"file missing", ""},
    };
    // A root whose sibling flag is set: patch the last u32 of a lone root.
    std::string lone = MdlWriter(Mdl_Frame("r")).str();
    // Sets the lowest byte of the little-endian flag, turning it from 0 into 1.
    lone[lone.size() - 4] = 1;
    // Index 8 is the "root with a sibling" row, so it must change if a row is inserted above it.
    // The second frame is appended without its first 6 bytes, the magic, as a file has only one.
    cases[8].bytes = lone + MdlWriter(Mdl_Frame("s")).str().substr(6);
    for (const Case& c : cases) {
        // Empty bytes stand for a file that was never written, so a name without a file is loaded.
        if (c.bytes.empty()) {
            EXPECT_EQ(Model_Load_MDL("absent"), nullptr);
            continue;
        }
        EXPECT_EQ(Load_Bytes(c.bytes), nullptr) << c.what;
    }
    // Counts far beyond the file are refused before allocation.
    std::string huge = MdlWriter(Mdl_Frame("r")).str();
    // Skips the magic (6), the name length (4), "r" with its zero (2), twelve matrix floats (48)
    // and the vertex count (4), which gives offset 64. The next count follows at 68 because there
    // are no normals between them.
    std::size_t normalsAt = 6 + 4 + 2 + 48 + 4;
    for (std::size_t field : {normalsAt, normalsAt + 4}) {
        std::string b = huge;
        b.replace(field, 4, std::string("\xFF\xFF\xFF\x7F", 4));
        EXPECT_EQ(Load_Bytes(b), nullptr) << field;
    }
}

std::vector<std::int32_t> Pixels(int w, int h, std::int32_t value) {
    return std::vector<std::int32_t>(static_cast<std::size_t>(w * h), value);
}

TEST_F(ModelLoadTest, MaterialsOfOneSpriteSetShareTextures) {
    Use(DRIVER_DIRECT3D);
    // A set of two frames, wider than high.
    ASSERT_TRUE(HmxWriter(8, 4, 0)
                    .frame(Pixels(8, 4, Hmx_Pixel(31, 0x001F)))
                    .frame(Pixels(8, 4, Hmx_Pixel(31, 0x03E0)))
                    .save(dir.file("SKIN.HMX")));
    MdlFrame root = Mdl_Frame("", {Mesh("a", "skin"), Mesh("b", "SKIN.HMX")});
    Model* m = Load(root);
    ASSERT_NE(m, nullptr);
    Model* again = Load(root, "M2");
    ASSERT_NE(again, nullptr);
    Material& first = Model_Find_Frame(m, "a")->materials[0];
    Material& second = Model_Find_Frame(m, "b")->materials[0];
    EXPECT_STREQ(second.textureName, "SKIN");
    ASSERT_EQ(first.textureCount, 2);
    ASSERT_EQ(second.textureCount, 2);
    // "skin" and "SKIN.HMX" name the same set once case and extension are set aside, so the
    // materials hold the very same Texture objects.
    EXPECT_EQ(first.textures[0], second.textures[0]);
    EXPECT_EQ(first.textures[1], Model_Find_Frame(again, "b")->materials[0].textures[1]);
    // Two materials in each of two models hold it: 2 * 2 = 4.
    EXPECT_EQ(first.textures[0]->refCount, 4);
    EXPECT_STREQ(first.textures[1]->name, "skin1");
    Texture* t = first.textures[1];
    EXPECT_EQ(t->width, 8);
    EXPECT_EQ(t->height, 4);
    EXPECT_EQ(t->format, PIXEL_ARGB1555);
    EXPECT_EQ(t->byteSize, 8 * 4 * 2);

    // The driver copy takes exactly width x height pixels of the texture.
    Texture_Bind(t);
    ASSERT_EQ(driver->live.size(), 1u);
    const std::vector<u8>& copied = driver->live[0]->pixels;
    ASSERT_EQ(copied.size(), 64u);
    // Bytes 62 and 63 are the last of the 32 pixels, low byte first. The second frame's 0x03E0
    // arrives with the top bit set, as 0x83E0.
    EXPECT_EQ(copied[62] | copied[63] << 8, 0x83E0);

    // A sprite set that is missing leaves the material without textures.
    Model* bare = Load(Mdl_Frame("", {Mesh("c", "nothere")}), "M3");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Model_Find_Frame(bare, "c")->materials[0].textures, nullptr);
}

TEST_F(ModelLoadTest, PalettedSetsAreDecodedAsPaletteIndexes) {
    Use(DRIVER_GLIDE);
    ASSERT_TRUE(ClmWriter().marker(255).set(7, 1, 2, 3).save(dir.file("PAL.CLM")));
    std::vector<std::int32_t> px = Pixels(4, 2, 7);
    px[0] = HMX_CLEAR;
    ASSERT_TRUE(HmxWriter(4, 2, HMX_FLAGS_PALETTED, "PAL").frame(px).save(dir.file("IDX.HMX")));
    Model* m = Load(Mdl_Frame("", {Mesh("a", "idx")}));
    ASSERT_NE(m, nullptr);
    Texture* t = Model_Find_Frame(m, "a")->materials[0].textures[0];
    EXPECT_EQ(t->format, PIXEL_PALETTE8);
    // One byte per pixel: 4 * 2 = 8.
    EXPECT_EQ(t->byteSize, 8);
    const u8* idx = static_cast<const u8*>(t->Get_Pixels());
    EXPECT_EQ(idx[0], 255);  // the marker index where the frame is clear
    EXPECT_EQ(idx[7], 7);
}

TEST_F(ModelLoadTest, TextureCoordinatesTakeTheDriversForm) {
    struct Case {
        int driver;
        bool fixed;
        float asFloat;
        // For an input of 0.5, Direct3D keeps the value, Glide scales it by 255 to 127.5, and the
        // software driver stores 0.5 * 65536 = 32768 as an integer.
        i32 asFixed;
    } cases[] = {{DRIVER_DIRECT3D, false, 0.5f, 0},
                 {DRIVER_GLIDE, false, 127.5f, 0},
                 {DRIVER_SOFTWARE, true, 0, 32768}};
    for (const Case& c : cases) {
        Use(c.driver);
        Model* m = Load(Mesh("m", "", 0.5f), "UV");
        ASSERT_NE(m, nullptr);
        const MeshFace& f = m->root->materials[0].faces[0];
        if (c.fixed) {
            EXPECT_EQ(f.ua.fixed, c.asFixed);
            EXPECT_EQ(f.vc.fixed, 65536);
        } else {
            EXPECT_FLOAT_EQ(f.ua.f, c.asFloat) << c.driver;
        }
    }
    // Coordinates past the fixed-point range take its nearest end.
    Use(DRIVER_SOFTWARE);
    const struct {
        float u;
        const char* name;
        i32 fixed;
    } ends[] = {{1e30f, "HUGE", std::numeric_limits<i32>::max()},
                {32768.0f, "EDGE", std::numeric_limits<i32>::max()},
                {-1e30f, "LOW", std::numeric_limits<i32>::min()}};
    for (const auto& e : ends) {
        Model* m = Load(Mesh("m", "", e.u), e.name);
        ASSERT_NE(m, nullptr) << e.name;
        EXPECT_EQ(m->root->materials[0].faces[0].ua.fixed, e.fixed) << e.name;
    }
}

TEST_F(ModelLoadTest, VisibilityAndTextureFramesReachSubtreesAndSiblings) {
    Use(DRIVER_DIRECT3D);
    ASSERT_TRUE(HmxWriter(2, 2, 0)
                    .frame(Pixels(2, 2, 0))
                    .frame(Pixels(2, 2, 0))
                    .frame(Pixels(2, 2, 0))
                    .save(dir.file("THREE.HMX")));
    HmxWriter eight(2, 2, 0);
    for (int i = 0; i < 8; ++i) eight.frame(Pixels(2, 2, 0));
    ASSERT_TRUE(eight.save(dir.file("EIGHT.HMX")));
    Model* m = Load(Mdl_Frame("", {Mdl_Frame("A", {Mesh("C", "three")}), Mesh("B", "eight")}));
    ASSERT_NE(m, nullptr);
    // The model reports the largest number of frames among its materials, here 8 and not 3.
    EXPECT_EQ(Model_Get_Texture_Frames(m), 8);
    EXPECT_EQ(Model_Set_Texture_Frame(m, 5), 1);
    Material& three = Model_Find_Frame(m, "C")->materials[0];
    Material& eightM = Model_Find_Frame(m, "B")->materials[0];
    // Frame 5 does not exist in the set of three, so that material stays on frame 0 while the
    // other one moves.
    EXPECT_EQ(three.textureFrame, 0);
    EXPECT_EQ(eightM.textureFrame, 5);
    EXPECT_EQ(Material_Get_Texture(&eightM), eightM.textures[5]);
    // The override is shared by all materials, so it has to be cleared before other lookups can
    // give their own textures again.
    Model_Set_Texture_Override(three.textures[2]);
    EXPECT_EQ(Material_Get_Texture(&eightM), three.textures[2]);
    Model_Clear_Texture_Override();
    Material plain{};
    EXPECT_EQ(Material_Get_Texture(&plain), nullptr);
    EXPECT_EQ(Material_Set_Callback(&plain, nullptr), 0);

    ModelFrame* a = Model_Find_Frame(m, "A");
    ModelFrame* b = Model_Find_Frame(m, "B");
    ModelFrame* c = Model_Find_Frame(m, "C");
    // The first flag takes in the subtree, the second the siblings. Hiding counts: from 1, two
    // hides and one show leave 0, so a and c stay hidden while b keeps its 1.
    ModelFrame_Hide(a, 1, 0);
    ModelFrame_Hide(a, 1, 0);
    ModelFrame_Show(a, 1, 0);
    EXPECT_EQ(a->visibility, 0);
    EXPECT_EQ(c->visibility, 0);
    EXPECT_EQ(b->visibility, 1);
    // With the flags the other way round the value reaches the sibling b but not the child c.
    ModelFrame_Set_Visible(a, 3, 0, 1);
    EXPECT_EQ(a->visibility, 3);
    EXPECT_EQ(b->visibility, 3);
    EXPECT_EQ(c->visibility, 0);

    Matrix34 moved;
    Matrix34_Identity(&moved);
    moved.m[9] = 4;
    ModelFrame_Set_Matrix(c, &moved);
    // Disturbs only the current matrix. Resetting the pose brings back the 4 given to
    // ModelFrame_Set_Matrix, so that call also sets the pose returned to.
    c->current.m[9] = 9;
    EXPECT_EQ(Model_Reset_Pose(m), 1);
    EXPECT_FLOAT_EQ(c->current.m[9], 4.0f);
    EXPECT_EQ(c->Set_Anim_Callback(nullptr), 0);
    EXPECT_EQ(c->Set_Anim_Callback([](Matrix34* copy, ModelFrame*) { copy->m[10] = 2; }), 1);
    Matrix34 got;
    EXPECT_EQ(ModelFrame_Get_Matrix(c, nullptr), 0);
    EXPECT_EQ(ModelFrame_Get_Matrix(c, &got), 1);
    EXPECT_FLOAT_EQ(got.m[10], 2.0f);
    // The callback changes only the copy that is handed out, so the frame's own matrix keeps its
    // 0.
    EXPECT_FLOAT_EQ(c->current.m[10], 0.0f);
    EXPECT_EQ(c->Get_Parent(), a);
}

}  // namespace
