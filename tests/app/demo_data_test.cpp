// torv-mkdemo: its installation is the same every run and every file in it
// loads with the engine's own loaders into what the demo's art drew.
#include "tools/demo/demo_data.h"

#include <gtest/gtest.h>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/palette.h"
#include "engine/text/font.h"
#include "engine/textures/texture.h"
#include "render3d/math/view.h"
#include "render3d/models/model.h"
#include "render3d/models/motion.h"
#include "tests/app/app_support.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_model.h"
#include "tools/formats/hmx_writer.h"

using namespace app_test;

namespace {

// Writes the installation with the program into the test's folder.
void Make_Demo(const TempDir& dir, const std::string& sub) {
    // The ASSERT lines return from this helper only, so a caller goes on after a failed run and
    // its own checks on the files must catch what is missing.
    ChildResult run = Run_Program("torv-mkdemo", {dir.file(sub)});
    ASSERT_TRUE(run.exited);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + dir.file(sub) + "/DEMO.PAK\n");
}

}  // namespace

TEST(Mkdemo, SameBytesEveryRun) {
    TempDir dir;
    Make_Demo(dir, "a");
    Make_Demo(dir, "b/c");  // folders that do not exist yet are made
    const std::string a = Whole_File(dir.file("a/DEMO.PAK"));
    // The size is checked first because two empty results would also compare equal.
    ASSERT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == Whole_File(dir.file("b/c/DEMO.PAK")));
    for (const char* name : {"torvdata.dbx", "res.pak", "CINE.BIK", "M00S0.BIK", "MCredit.BIK",
                             "menu.pak", "mjlottl2.HMX", "MC0000.TXT", "SOUND/BRIEF.SPK",
                             "Map/SINGLE/A-1.map", "Map/SINGLE/F-5.map"}) {
        const std::string bytes = Whole_File(dir.file(std::string("a/") + name));
        EXPECT_GT(bytes.size(), 100u) << name;
        // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message; the
        // file name is printed instead.
        EXPECT_TRUE(bytes == Whole_File(dir.file(std::string("b/c/") + name))) << name;
    }
}

TEST(Mkdemo, RefusesBadCommandLinesAndUnwritableFolders) {
    TempDir dir;
    // No folder, two folders, something shaped like an option and an empty name must all end with
    // the usage line and status 2.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"x", "y"}, {"-x"}, {""}}) {
        ChildResult run = Run_Program("torv-mkdemo", args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.err, "usage: torv-mkdemo DIR\n");
    }
    // A plain file stands where a parent folder is needed, so making file/demo has to fail. That
    // is status 1, apart from the 2 of a bad command line.
    dir.write("file", "not a folder");
    ChildResult run = Run_Program("torv-mkdemo", {dir.file("file/demo")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("torv-mkdemo: cannot make the folder " + dir.file("file/demo")),
              std::string::npos)
        << run.err;
}

// The cases only read the pack: the program writes it once for them all.
class DemoPack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        made = new TempDir;
        Make_Demo(*made, "demo");
    }
    // The pointer is cleared so that a repeated run of the suite starts from the same state as the
    // first.
    static void TearDownTestSuite() {
        delete made;
        made = nullptr;
    }
    // The heap comes first because the loaders under test need it, and the screen format is set
    // before the pixel tables are built, since the cases expect colours converted to RGB565.
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Driver_Type = DRIVER_NONE;
        Screen_Width = 800;
        Screen_Height = 600;
        Screen_Format = 2;  // RGB565
        Build_Pixel_Tables();
        Set_Code_Page(949);
        // The pack is named without its extension; the file on disk is DEMO.PAK. A result of 0
        // means it did not open.
        pack = Open_Pack((made->path() + "/demo/DEMO").c_str());
        ASSERT_NE(pack, 0);
    }
    // This also runs after a failed ASSERT in SetUp, when pack may still be 0. The pack and the
    // palettes are released before the heap is ended.
    void TearDown() override {
        if (pack) Close_Pack_Number(pack);
        Palette_Free_All();
        End_Mem();
        Screen_Width = Screen_Height = 0;
    }

    inline static TempDir* made = nullptr;
    i32 pack = 0;
};

TEST_F(DemoPack, HoldsEveryDemoFile) {
    for (const char* name : {DEMO_PALETTE, DEMO_UNIT, DEMO_BANNER, DEMO_CURSOR, DEMO_FONT,
                             DEMO_MODEL, DEMO_MODEL_TEXTURE, DEMO_MODEL_MOTION})
        EXPECT_TRUE(Pack_File_Exists(name, nullptr)) << name;
    // Only the pack opened in SetUp may be open, so the files above were not found through another
    // one.
    EXPECT_EQ(Get_Pack_Count(), 1);
}

TEST_F(DemoPack, PaletteHasTheDemoColoursAndTheMarkerAtZero) {
    Palette* palette = Palette_Load("DEMO");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->hasMarker, 1);
    EXPECT_EQ(palette->markerIndex, 0);
    const u32* colours = static_cast<const u32*>(palette->base);
    // The top byte is 0xFF for every entry, index 0 included: the marker is told by markerIndex
    // and not by a different colour word.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(colours[i], 0xFF000000u | Demo_Palette_Colour(i)) << i;
}

// Every frame decodes to the soldier's poses in screen colours, the two
// last frames through their aliases.
TEST_F(DemoPack, SoldierFramesDecodeToTheirPoses) {
    HMXSprite set;
    HMX_Init(&set);
    ASSERT_EQ(HMX_Load(&set, "UNIT", 0), 1);
    EXPECT_EQ(set.width, DEMO_UNIT_WIDTH);
    EXPECT_EQ(set.height, DEMO_UNIT_HEIGHT);
    ASSERT_EQ(set.frameCount, DEMO_UNIT_FRAMES);
    EXPECT_EQ(set.flags, HMX_FLAG_ALIASES);
    EXPECT_EQ(set.pixelFormat, 2);
    const u16 untouched = 0x0020;  // never a converted colour: green's low bit
    for (int f = 0; f < DEMO_UNIT_FRAMES; ++f) {
        // The buffer is filled with a value no converted pixel can have, so a clear pixel that was
        // painted, or a solid one that was skipped, shows up in the comparison.
        std::vector<u16> frame(DEMO_UNIT_WIDTH * DEMO_UNIT_HEIGHT, untouched);
        ASSERT_EQ(HMX_Decode_Frame(&set, frame.data(), 0, 0, DEMO_UNIT_WIDTH, DEMO_UNIT_HEIGHT, f),
                  1);
        const DemoFrame art = Demo_Unit_Pose(Demo_Unit_Pose_Of(f));
        for (size_t i = 0; i < art.size(); ++i) {
            // The low 16 bits of an art pixel are its 5-5-5 word. Pure red 0x7C00, for example, is
            // expected as 0xF800, while a clear pixel must leave the buffer as it was.
            u16 expected = art[i] == HMX_CLEAR ? untouched : Rgb565_Of_555(art[i] & 0xFFFF);
            ASSERT_EQ(frame[i], expected) << "frame " << f << " pixel " << i;
        }
    }
    EXPECT_EQ(HMX_Resolve_Frame(&set, 4), 2);
    EXPECT_EQ(HMX_Resolve_Frame(&set, 5), 1);
    HMX_Free(&set);
}

TEST_F(DemoPack, BannerFramesAreIndexesIntoTheDemoPalette) {
    HMXSprite set;
    HMX_Init(&set);
    ASSERT_EQ(HMX_Load(&set, "BANNER", 0), 1);
    ASSERT_EQ(set.frameCount, DEMO_BANNER_FRAMES);
    EXPECT_EQ(set.pixelFormat, 9);
    ASSERT_NE(set.palette, nullptr);
    EXPECT_STREQ(set.palette->name, "DEMO");
    for (int f = 0; f < DEMO_BANNER_FRAMES; ++f) {
        // Unlike the 16-bit decoder, this one must write clear pixels, as index 0. With the buffer
        // full of 0xEE, a clear pixel that was skipped would read 0xEE and fail.
        std::vector<u8> frame(DEMO_BANNER_WIDTH * DEMO_BANNER_HEIGHT, 0xEE);
        ASSERT_EQ(HMX_Decode_Frame_Pal(&set, frame.data(), 0, 0, DEMO_BANNER_WIDTH,
                                       DEMO_BANNER_HEIGHT, f),
                  1);
        const DemoFrame art = Demo_Banner_Frame(f);
        for (size_t i = 0; i < art.size(); ++i)
            ASSERT_EQ(frame[i], art[i] == HMX_CLEAR ? 0 : art[i]) << "frame " << f << " " << i;
    }
    HMX_Free(&set);
}

// 4-4-4 colours widened to the screen format, the opacity kept.
TEST_F(DemoPack, CursorFramesKeepTheirOpacity) {
    HMXSprite set;
    HMX_Init(&set);
    ASSERT_EQ(HMX_Load(&set, "CURSOR", 0), 1);
    ASSERT_EQ(set.frameCount, DEMO_CURSOR_FRAMES);
    EXPECT_EQ(set.flags, HMX_FLAG_SHADE);
    EXPECT_EQ(set.pixelFormat, 8);
    int shadow = 0;
    for (int f = 0; f < DEMO_CURSOR_FRAMES; ++f) {
        // Each pixel takes three bytes: the opacity, then the RGB565 colour with its low byte
        // first.
        std::vector<u8> frame(DEMO_CURSOR_WIDTH * DEMO_CURSOR_HEIGHT * 3, 0xEE);
        ASSERT_EQ(HMX_Decode_Frame_Shade(&set, frame.data(), 0, 0, DEMO_CURSOR_WIDTH,
                                         DEMO_CURSOR_HEIGHT, f),
                  1);
        const DemoFrame art = Demo_Cursor_Frame(f);
        for (size_t i = 0; i < art.size(); ++i) {
            const u8* p = &frame[i * 3];
            if (art[i] == HMX_CLEAR) {
                // A clear pixel is judged by its opacity byte alone, which must still hold the
                // fill value.
                ASSERT_EQ(p[0], 0xEE) << i;
                continue;
            }
            ASSERT_EQ(p[0], art[i] >> 16) << "frame " << f << " pixel " << i;
            // The opacity sits above bit 15 of the art pixel, so the mask leaves the 4-4-4 colour.
            // White 0x0FFF becomes 0xF79E, stored as 9E F7.
            ASSERT_EQ(p[1] | p[2] << 8, Rgb565_Of_444(art[i] & 0xFFFF)) << f << " " << i;
            shadow += (art[i] >> 16) == DEMO_CURSOR_SHADOW_SHADE;
        }
    }
    // Without a single shadow pixel in the art, the loop would never have tried that opacity, so
    // at least one is required.
    EXPECT_GT(shadow, 0);
    HMX_Free(&set);
}

TEST_F(DemoPack, FontLoadsWithItsHangulJamo) {
    MemHandle font = 0;
    ASSERT_EQ(Font_Load_SYF("DEMO.SYF", &font), 1);
    const Font* record = Font_Record(font);
    ASSERT_NE(record, nullptr);
    // Hangul has 19 initial consonants, 21 vowels and 27 final consonants. Each section holds that
    // number times its count of shape sets, plus one.
    EXPECT_EQ(record->jamoSections[0], 191);  // 10 x 19 + 1
    EXPECT_EQ(record->jamoSections[1], 85);   // 4 x 21 + 1
    EXPECT_EQ(record->jamoSections[2], 109);  // 4 x 27 + 1
    Font_Free(&font);
}

// The cube loads with its texture and motion; at every key the faces that
// turn towards the viewer wind clockwise on screen, the winding a device
// draws by default, two or three whole sides of them.
TEST_F(DemoPack, ModelLoadsTexturedAndTurnsItsFrontFacesClockwise) {
    Model* model = Model_Load_MDL("CUBE");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->root, nullptr);
    ModelFrame* cube = model->root;
    ASSERT_EQ(cube->materialCount, 1);
    Material& m = cube->materials[0];
    // Six sides of two triangles each.
    EXPECT_EQ(m.faceCount, 12);
    ASSERT_EQ(m.textureCount, 1);
    Texture* texture = m.textures[0];
    EXPECT_EQ(texture->width, DEMO_TEXTURE_SIDE);
    EXPECT_EQ(texture->height, DEMO_TEXTURE_SIDE);
    EXPECT_EQ(Get_Bytes_Per_Pixel(texture->format), 2);
    EXPECT_NE(texture->format, 9);

    i32 slot = Model_Add_Motion(model, "SPIN");
    // The first motion added gets slot 1, not 0, and that number is what selects it below.
    ASSERT_EQ(slot, 1);
    ASSERT_EQ(Model_Select_Motion(model, slot), 1);
    EXPECT_EQ(model->motions[slot]->frameCount, DEMO_MODEL_KEYS);
    for (int key = 0; key < DEMO_MODEL_KEYS; key += 7) {
        ASSERT_EQ(Model_Set_Frame(model, key), 1);
        // The frame must be set first: the world matrix is taken from the cube's current matrix,
        // and the projection and the facing test below both depend on it.
        SetWorldMatrix(&cube->current);
        int front = 0;
        for (int i = 0; i < m.faceCount; ++i) {
            const MeshFace& f = m.faces[i];
            // The corners are copied because ProjectVertices writes screen positions into the
            // vertices it is given; the model's own stay unchanged for the next face and key.
            MeshVertex v[3] = {cube->vertices[f.a], cube->vertices[f.b], cube->vertices[f.c]};
            ProjectVertices(3, v);
            const Vec3& n = cube->normals[f.normal];
            const float* c = CombinedMatrix.m;
            // This is the z part of the normal after the combined matrix, without translation
            // because a normal is a direction. Negative values point towards the viewer.
            const float facing = n.x * c[2] + n.y * c[5] + n.z * c[8];
            // Twice the signed area of the triangle on screen. As y grows downwards, clockwise is
            // positive: (0, 0), (10, 0), (10, 10) gives 10 * 10 - 10 * 0 = 100.
            const float area = (v[1].screenX - v[0].screenX) * (v[2].screenY - v[0].screenY) -
                               (v[2].screenX - v[0].screenX) * (v[1].screenY - v[0].screenY);
            // The margin leaves out sides seen almost edge-on, whose area is so near zero that
            // rounding could flip its sign.
            if (facing < -0.05f) {
                ++front;
                EXPECT_GT(area, 0.0f) << "key " << key << " face " << i;
            }
        }
        // Two or three sides, two triangles each.
        EXPECT_TRUE(front == 4 || front == 6) << "key " << key << ": " << front;
    }
    // Model_Free releases what the model holds and Free_Mem then releases the record itself, so
    // the order cannot be swapped.
    Model_Free(model);
    Free_Mem(model);
}
