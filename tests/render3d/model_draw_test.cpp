/*
 * Draws small models, written to disk and loaded by the tests, through a driver that records its
 * calls as text, then compares that log with the expected lines. A test calls Use before Load,
 * because Load clears the driver's log so that only drawing calls remain in it. Draw mode, texture
 * switch, colours and shadows are globals that steer the drawing, and the fixture resets shared
 * state before and after each test. The order of the logged lines is part of what is checked: the
 * software driver gets one material after another inside a scene, while Direct3D gets its faces
 * queued and flushed at the end.
 */
#include "render3d/models/model_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "platform/process.h"
#include "render3d/math/light.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/math/render_state.h"
#include "render3d/math/view.h"
#include "render3d/models/model.h"
#include "tests/render3d/model_frames.h"
#include "tests/render3d/recording_driver.h"
#include "tests/render3d/state_reset.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/mdl_writer.h"

namespace {

// All faces are the same triangle over vertices 0, 1 and 2, so only their number matters. It
// appears in the log as "n faces" and serves to tell materials apart.
MdlMaterial Material_Of(float r, float g, float b, const std::string& texture, int faces) {
    MdlMaterial m;
    m.red = r;
    m.green = g;
    m.blue = b;
    m.texture = texture;
    for (int i = 0; i < faces; ++i) m.faces.push_back(MdlFace{0, 1, 2, 0, 0, 0, 0, 0, 0, 0});
    return m;
}

// A frame with a triangle in each of its materials, placed at (x, y, z).
MdlFrame Mesh(const std::string& name, std::vector<MdlMaterial> materials, float x = 0, float y = 0,
              float z = 0, std::vector<MdlFrame> children = {}) {
    MdlFrame f = Mdl_Frame(name, std::move(children));
    f.vertices.resize(3);
    f.vertices[1].x = 1;
    f.vertices[2].y = 1;
    f.normals.push_back({0, 0, 1});
    f.materials = std::move(materials);
    // Elements 9 to 11 are the translation, which the log shows after "at" once the parents'
    // matrices have been applied.
    f.matrix[9] = x;
    f.matrix[10] = y;
    f.matrix[11] = z;
    return f;
}

MdlFrame Plain(const std::string& name, std::vector<MdlFrame> children = {}) {
    return Mesh(name, {Material_Of(255, 255, 255, "", 1)}, 0, 0, 0, std::move(children));
}

class ModelDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The heap comes first, since the models loaded later are released with Free_Mem before
        // End_Mem closes it.
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 8000), 0u);
        Restore_3D_Start_State();
        ModelDrawMode = 0;
        Model_Clear_Shadows();
        savedScreen = Screen_Format;
        Screen_Format = PIXEL_RGB555;
        std::vector<std::int32_t> px(4, Hmx_Pixel(31, 0x7FFF));
        ASSERT_TRUE(HmxWriter(2, 2, 0).frame(px).save(dir.file("SKIN.HMX")));
        ASSERT_TRUE(HmxWriter(2, 2, 0).frame(px).save(dir.file("BARK.HMX")));
    }
    void TearDown() override {
        // Models go while the driver still exists, and the heap is closed last. Model_Free
        // releases what a model holds, and Free_Mem then releases the Model block itself.
        for (Model* m : models) {
            Model_Free(m);
            Free_Mem(m);
        }
        driver.reset();
        Restore_3D_Start_State();
        ModelDrawMode = 0;
        Model_Clear_Shadows();
        Screen_Format = savedScreen;
        End_Mem();
    }
    RecordingDriver& Use(int type) {
        // Destroys the old driver before the next one is constructed. Assigning the new pointer
        // alone would have both alive for a moment.
        driver.reset();
        driver = std::make_unique<RecordingDriver>(type);
        return *driver;
    }
    Model* Load(const MdlFrame& root) {
        // The running count gives each model of a test a file of its own: M0, M1 and so on.
        std::string name = "M" + std::to_string(models.size());
        EXPECT_TRUE(MdlWriter(root).save(dir.file(name + ".MDL")));
        Model* m = Model_Load_MDL(name.c_str());
        EXPECT_NE(m, nullptr);
        models.push_back(m);
        driver->Clear();
        return m;
    }
    // Returns the log without the lines that start with the prefix, keeping the order of the rest.
    std::vector<std::string> Without(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : driver->log)
            if (l.compare(0, prefix.size(), prefix) != 0) out.push_back(l);
        return out;
    }

    TempDir dir{true};
    std::vector<Model*> models;
    std::unique_ptr<RecordingDriver> driver;
    int savedScreen = 0;
};

using Lines = std::vector<std::string>;

TEST_F(ModelDrawTest, SoftwareDrawTransformsOncePerMaterialInsideOneScene) {
    Use(DRIVER_SOFTWARE);
    MdlFrame child = Mesh("C", {Material_Of(255, 128, 0, "", 2)}, 0, 2, 0);
    MdlFrame a = Mesh("A", {Material_Of(255, 255, 255, "", 1), Material_Of(0, 0, 255, "skin", 1)},
                      1, 0, 0, {child});
    Model* m = Load(Mdl_Frame("", {a}));
    // A base other than 0 shows that drawing works relative to the current stack entry and comes
    // back to it.
    MatrixStack.top = 3;
    EXPECT_EQ(Model_Draw(m, 320, 240, 10.0f), 1);
    EXPECT_EQ(MatrixStack.top, 3);
    EXPECT_FLOAT_EQ(ScreenCentre.x, 320.0f);
    // The child's (0, 2, 0) adds to A's (1, 0, 0) and the draw depth 10, giving "at 1 2 10". The
    // textured material is drawn in white instead of its own blue, and its texture is created and
    // uploaded only when it is first bound.
    EXPECT_EQ(driver->log,
              (Lines{"Render_State 4 1", "Render_State 7 1", "Begin_Scene", "Transform 3 at 1 0 10",
                     "Set_Color 255 255 255 0", "Bind -1", "Draw_Mesh 1 faces null",
                     "Transform 3 at 1 0 10", "Set_Color 255 255 255 0",
                     "Create_Texture 1 2x2 format 3 at 0", "Upload 1", "Bind 1",
                     "Draw_Mesh 1 faces skin0", "Transform 3 at 1 2 10", "Set_Color 255 128 0 0",
                     "Bind -1", "Draw_Mesh 2 faces null", "End_Scene"}));
    // The scene's result becomes the result of the draw, so a 0 from the driver makes Model_Draw
    // return 0.
    driver->endSceneResult = 0;
    EXPECT_EQ(Model_Draw(m, 0, 0, 0), 0);

    driver->Clear();
    EXPECT_EQ(Model_Draw_Clipped(m, 1, 2, 3, 4, 0, 0, 0), 0);
    EXPECT_EQ(driver->log[2], "Viewport 1 2 3 4");
    EXPECT_EQ(driver->log[3], "Begin_Scene");
}

TEST_F(ModelDrawTest, ColoursFollowTheTextureSwitchAndTheScale) {
    Use(DRIVER_SOFTWARE);
    Model* m =
        Load(Mesh("", {Material_Of(255, 128, 0, "", 1), Material_Of(10, 10, 10, "skin", 1)}));
    int calls = 0;
    // A lambda without captures converts to a plain function pointer but cannot reach the local
    // count. The static pointer bridges that, and is set again on every run because the local it
    // points to is new.
    static int* counter;
    counter = &calls;
    Material_Set_Callback(&m->root->materials[1],
                          [](Material*, MeshVertex*, i32, Vec3*, i32) { ++*counter; });

    ColorScale = RgbFloat{100, 200, 50};
    Model_Draw(m, 0, 0, 0);
    // Each channel is material * scale / 255: 255*100/255 = 100, 128*200/255 = 100.392 and 0. The
    // second material logs no colour and no mesh, because its callback draws in place of both.
    EXPECT_EQ(driver->Lines("Set_Color"), (Lines{"Set_Color 100 100.392 0 0"}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(driver->Count("Draw_Mesh"), 1);

    // Switched off: every material untextured in the light colour, no callbacks.
    driver->Clear();
    TextureSwitch = 0;
    LightColor = RgbFloat{1, 2, 3};
    Model_Draw(m, 0, 0, 0);
    EXPECT_EQ(driver->Lines("Set_Color"), (Lines{"Set_Color 1 2 3 0", "Set_Color 1 2 3 0"}));
    EXPECT_EQ(driver->Lines("Bind"), (Lines{"Bind -1", "Bind -1"}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(driver->Count("Transform"), 2);
}

TEST_F(ModelDrawTest, Direct3DQueuesFacesAndBindsOneTexturePerModel) {
    Use(DRIVER_DIRECT3D);
    Model* m = Load(Mesh("", {Material_Of(1, 1, 1, "skin", 1), Material_Of(1, 1, 1, "", 1),
                              Material_Of(1, 1, 1, "bark", 3)}));
    Model_Draw(m, 0, 0, 0);
    // The faces are queued before any texture exists, and just one texture is created and bound
    // before the flush, although the model names both skin and bark.
    EXPECT_EQ(Without("Transform"),
              (Lines{"Render_State 4 1", "Render_State 7 1", "Set_Color 255 255 255 0",
                     "Draw_Mesh 1 faces skin0", "Set_Color 1 1 1 0", "Draw_Mesh 1 faces null",
                     "Set_Color 255 255 255 0", "Draw_Mesh 3 faces bark0",
                     "Create_Texture 1 2x2 format 6 at 0", "Upload 1", "Bind 1", "Flush_Faces"}));
}

TEST_F(ModelDrawTest, GlideBindsWhatChangesAndProjectsShadows) {
    Use(DRIVER_GLIDE);
    Model* m = Load(Mesh("", {Material_Of(1, 1, 1, "skin", 1), Material_Of(1, 1, 1, "skin", 1),
                              Material_Of(1, 1, 1, "bark", 1), Material_Of(1, 1, 1, "", 1)}));
    Model_Draw(m, 0, 0, 0);
    // The two skin materials in a row share one bind; bark and the untextured material each cause
    // another.
    EXPECT_EQ(driver->Lines("Bind"), (Lines{"Bind 1", "Bind 2", "Bind -1"}));
    EXPECT_EQ(driver->Count("Draw_Mesh_Pass2"), 0);

    // One more than the list holds: entries 0 to 100 are filled and the add with i = 101 is
    // dropped. Field 6 is the seventh number passed, here 4.
    for (int i = 0; i < 102; ++i) Model_Add_Shadow(i, 0, 0, 1, 2, 3, 4, 0, nullptr);
    EXPECT_EQ(ShadowList.count, 101);
    EXPECT_EQ(ShadowList.entry[100].field[0], 100);
    EXPECT_EQ(ShadowList.entry[100].field[6], 4);
    driver->Clear();
    Model_Draw(m, 0, 0, 0);
    // The trailing space keeps Draw_Mesh_Pass2 out of this count. The second pass runs once for
    // each mesh, not once for each of the 101 shadows.
    EXPECT_EQ(driver->Count("Draw_Mesh "), 4);
    EXPECT_EQ(driver->Count("Draw_Mesh_Pass2"), 4);
    Model_Clear_Shadows();
    EXPECT_EQ(ShadowList.count, 0);
}

// Eight frames in a row under the root, each with one material.
MdlFrame Eight_Frames(const char* bone) {
    std::vector<MdlFrame> frames;
    for (int i = 1; i <= 8; ++i)
        frames.push_back(
            Mesh(i == 3 ? bone : "part" + std::to_string(i), {Material_Of(9, 9, 9, "", i)}));
    return Mdl_Frame("", frames);
}

TEST_F(ModelDrawTest, ShatterBreaksEveryFrameIntoItsOwnPart) {
    Use(DRIVER_SOFTWARE);
    Model* m = Load(Eight_Frames("frm-head"));
    ModelDrawMode = MODEL_DRAW_SHATTER;
    Model_Draw(m, 0, 0, 0);
    Lines shatter = driver->Lines("Shatter");
    ASSERT_EQ(shatter.size(), 8u);
    // Parts are numbered by place in draw order with the root as 1, so the first frame with a mesh
    // is part 2. The bone name makes no difference in this mode.
    EXPECT_EQ(shatter[0], "Shatter 1 faces part 2");
    EXPECT_EQ(shatter[7], "Shatter 8 faces part 9");
    // Each shattered mesh is read three elements per face.
    EXPECT_EQ(driver->meshIndexing, std::vector<int>(8, 0));
    EXPECT_EQ(driver->Count("Transform"), 0);
    // State 29 is switched off for the shattered faces and back on afterwards.
    EXPECT_EQ(driver->Lines("Render_State 29"), (Lines{"Render_State 29 0", "Render_State 29 1"}));
    EXPECT_EQ(driver->Lines("Set_Color")[0], "Set_Color 9 9 9 0");
    EXPECT_EQ(MatrixStack.top, 0);
}

TEST_F(ModelDrawTest, FlingDrawsEveryFourthFrameAndMovesBonesApart) {
    Use(DRIVER_SOFTWARE);
    Model* m = Load(Eight_Frames("frm-head"));
    // The part numbers below depend on the bone name having been recognised, so a failure here
    // stops the test.
    ASSERT_EQ(m->skeletonBound, 1);
    int calls = 0;
    static int* counter;
    counter = &calls;
    // The callback runs in this mode even though the texture switch is turned off below.
    Material_Set_Callback(&Model_Find_Frame(m, "part7")->materials[0],
                          [](Material*, MeshVertex*, i32, Vec3*, i32) { ++*counter; });
    ModelDrawMode = MODEL_DRAW_FLING;
    TextureSwitch = 0;
    Model_Draw(m, 0, 0, 0);
    // The root comes first in draw order, so the 4th and 8th frames are part3
    // and part7. Only the bone starts a part: the frames after it share it.
    EXPECT_EQ(driver->Lines("Fling"),
              (Lines{"Fling 3 part 1 variant 1", "Fling 3 part 1 variant 1"}));
    // The callback draws part7 in place of the mesh.
    EXPECT_EQ(driver->Lines("Draw_Mesh"), (Lines{"Draw_Mesh 3 faces null"}));
    EXPECT_EQ(driver->meshIndexing, (std::vector<int>{1}));
    EXPECT_EQ(calls, 1);

    // Without a skeleton every frame is a part of its own.
    Model* loose = Load(Eight_Frames("part3"));
    Model_Draw(loose, 0, 0, 0);
    EXPECT_EQ(driver->Lines("Fling"),
              (Lines{"Fling 3 part 4 variant 0", "Fling 3 part 8 variant 0"}));
}

TEST_F(ModelDrawTest, SilhouettesAreBlackAndQueuedOnlyUnderHardwareDrivers) {
    Use(DRIVER_DIRECT3D);
    Model* m = Load(Mdl_Frame("", {Plain("a"), Mesh("b", {Material_Of(1, 2, 3, "skin", 2)})}));
    EXPECT_EQ(Model_Draw_Shadow(m, 0, 0, 9, 9, 5, 5, 1), 1);
    // Both frames are black and untextured, even b with its skin, and state 4 is 0 where a normal
    // draw sets 1. The faces gather until the single flush at the end.
    EXPECT_EQ(driver->log,
              (Lines{"Render_State 4 0", "Render_State 7 1", "Set_Color 0 0 0 0", "Bind -1",
                     "Transform 3 at 0 0 1", "Add_Faces 1", "Set_Color 0 0 0 0", "Bind -1",
                     "Transform 3 at 0 0 1", "Add_Faces 2", "Flush_Faces"}));
    // The model loaded under the other driver is used again; the new driver starts with a log of
    // its own.
    Use(DRIVER_SOFTWARE);
    Model_Draw_Shadow(m, 0, 0, 9, 9, 5, 5, 1);
    EXPECT_EQ(driver->Count("Add_Faces"), 0);
    EXPECT_EQ(driver->Count("Viewport 0 0 9 9"), 1);
}

TEST_F(ModelDrawTest, HiddenFramesSkipTheirMeshesButNotTheirChildren) {
    Use(DRIVER_SOFTWARE);
    Model* m =
        Load(Mdl_Frame("", {Mesh("a", {Material_Of(1, 1, 1, "", 1)}, 0, 0, 0, {Plain("b")})}));
    ModelFrame_Hide(Model_Find_Frame(m, "a"), 0, 0);
    Model_Draw(m, 0, 0, 0);
    EXPECT_EQ(driver->Lines("Draw_Mesh"), (Lines{"Draw_Mesh 1 faces null"}));
    // Only b's white is set. Had the hidden parent been drawn, its colour 1 1 1 would appear too.
    EXPECT_EQ(driver->Lines("Set_Color"), (Lines{"Set_Color 255 255 255 0"}));
}

TEST_F(ModelDrawTest, TwoAttachedFramesAreDrawnAfterTheModelOnTheirFramesMatrix) {
    Use(DRIVER_SOFTWARE);
    // The three holders have no materials, so each logged transform belongs to an attached model.
    Model* body = Load(
        Mdl_Frame("", {Mesh("h1", {}, 5, 0, 0), Mesh("h2", {}, 6, 0, 0), Mesh("h3", {}, 7, 0, 0)}));
    Model* sword = Load(Mesh("sword", {Material_Of(1, 1, 1, "", 1)}, 0, 1, 0));
    Model* shield = Load(Mesh("shield", {Material_Of(2, 2, 2, "", 1)}, 0, 2, 0));
    Model* axe = Load(Mesh("axe", {Material_Of(3, 3, 3, "", 1)}));
    ModelFrame_Attach(Model_Find_Frame(body, "h1"), sword->root);
    ModelFrame_Attach(Model_Find_Frame(body, "h2"), shield->root);
    ModelFrame_Attach(Model_Find_Frame(body, "h3"), axe->root);
    Model_Draw(body, 0, 0, 0);
    // The last remembered first.
    EXPECT_EQ(driver->Lines("Transform"), (Lines{"Transform 3 at 6 2 0", "Transform 3 at 5 1 0"}));
    EXPECT_EQ(MatrixStack.top, 0);
    for (Model* m : {body})
        for (const char* f : {"h1", "h2", "h3"}) ModelFrame_Detach(Model_Find_Frame(m, f));
}

TEST_F(ModelDrawTest, CollectedTrianglesAreProjected) {
    Use(DRIVER_SOFTWARE);
    Model* m = Load(Mdl_Frame("", {Mesh("a", {Material_Of(1, 1, 1, "", 2)}, 10, 0, 0),
                                   Mesh("b", {Material_Of(1, 1, 1, "", 1)})}));
    ModelFrame_Hide(Model_Find_Frame(m, "b"), 0, 0);
    SetScreenCentre(100, 50, 0);
    auto list = std::make_unique<TriangleList>();
    list->count = 0;
    EXPECT_EQ(m->root->Collect_Triangles(list.get()), 1);
    // Both triangles come from a; the hidden b adds none.
    EXPECT_EQ(list->count, 2);
    // Vertex 1 lies at x = 10 + 1, so screenX = 100 + 11. Vertex 2 lies at y = 1 and gives 50 - 1,
    // because screen y grows downwards.
    EXPECT_FLOAT_EQ(list->triangle[1][1].screenX, 111.0f);
    EXPECT_FLOAT_EQ(list->triangle[1][2].screenY, 49.0f);
    EXPECT_EQ(MatrixStack.top, 0);
}

TEST(ModelDrawFatal, AHierarchyDeeperThanTheStackEndsTheProgram) {
    TempDir dir(true);
    // The fatal error ends the whole process, so the draw runs in a child whose exit status and
    // error output can be examined here.
    ChildResult r = Run_In_Child([] {
        Init_Mem(4 << 20, 4 << 20, 4000);
        Model model{};
        model.root = ModelFrame_Create();
        ModelFrame* f = model.root;
        // Links 100 frames into one chain by hand, because the loader refuses files nested deeper
        // than MODEL_MAX_DEPTH.
        for (int depth = 1; depth < 100; ++depth) {
            ModelFrame* child = ModelFrame_Create();
            f->Add_Child(child);
            f = child;
        }
        Model_Compute_Draw_Order(&model);
        RecordingDriver driver(DRIVER_SOFTWARE);
        Model_Draw(&model, 0, 0, 0);
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    // The same number appears in both places, padded to eight digits on the error stream and
    // unpadded in the text file.
    EXPECT_NE(r.err.find("Library Error# 02000030"), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #2000030\n");
}

}  // namespace
