// Model shapes over a small model written to a temporary folder: a body with
// a black and a red material, and below it one frame for each kind of node,
// hook and part list; its own motion has eight frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/shapes/model_data.h"
#include "effects/shapes/shape3x.h"
#include "engine/memory/heap.h"
#include "render3d/models/motion.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/mdm_writer.h"
#include "tools/formats/shp_writer.h"

namespace shape3x_test {

// The nine leading matrix entries are an identity turn and the last three the offset, so a leaf
// only moves what hangs below it by (x, y, z) in its parent's space.
inline MdlFrame Leaf(const std::string& name, float x, float y, float z) {
    MdlFrame f;
    f.name = name;
    f.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
    return f;
}

// Nearly every frame the tests look up is a direct child of body at (1, 2, 3), so a node's chain
// is its own frame, body and root. With body at rest, such a node lies at (1, 12, 3) in the model.
inline MdlFrame Test_Model_Root() {
    MdlFrame body = Leaf("body", 0, 10, 0);
    body.vertices.assign(3, MdlVertex{});
    body.vertices[1].x = 5;
    body.vertices[2].y = 5;
    body.normals = {{0, 0, 1}};
    // All three channels are zero, which is what makes the loader attach the tint callback. The
    // red material clears green and blue only and must not get it.
    MdlMaterial black;
    black.red = black.green = black.blue = 0;
    black.faces = {MdlFace{0, 1, 2, 0}};
    MdlMaterial red;
    red.green = red.blue = 0;
    red.faces = {MdlFace{0, 2, 1, 0}};
    body.materials = {black, red};
    for (const char* name : {"Bip01_FirePos2",
                             "PART0_FIREPOS",
                             "blur1",
                             "blur2",
                             "blur3",
                             "blur4",
                             "blur5",
                             "part0a",
                             "part0b",
                             "Part1",
                             "hold1",
                             "hold2",
                             "pt0",
                             "pt1",
                             "pt2",
                             "pt3",
                             "turret",
                             "antenna",
                             "flag",
                             "merge1",
                             "ridepos1"})
        body.children.push_back(Leaf(name, 1, 2, 3));
    // The search runs after the last push_back, since growing the vector would leave a reference
    // into it dangling. This child is the one frame with a hook above it other than the root.
    for (MdlFrame& f : body.children)
        if (f.name == "turret") f.children.push_back(Leaf("turretBlur", 0, 0, 1));
    MdlFrame root = Leaf("root", 0, 0, 0);
    root.children = {body};
    return root;
}

// The nodes of the full file, in file order, and the kinds they get.
inline const std::vector<std::string>& Node_Names() {
    // A name's position here is its node number, which point lists and expected values rely on:
    // pt0 is 8 and hold2 is 7. Inserting a name shifts the numbers after it.
    static const std::vector<std::string> names = {
        "Bip01_FirePos2", "PART0_FIREPOS", "blur1", "part0a", "part0b", "Part1",  "hold1",
        "hold2",          "pt0",           "pt1",   "pt2",    "pt3",    "merge1", "ridepos1"};
    return names;
}

inline Shape3xFile Full_File() {
    Shape3xFile f;
    f.reportedFrames = 8;
    f.frames = 8;
    f.left = -20;
    f.bottom = -5;
    f.right = 30;
    f.top = 40;
    f.nodes = Node_Names();
    // The first number of each pair is a motion frame, not a shape frame. The map below turns
    // shape frames 2 and 3 into motion frame 4, while no shape frame reaches the list of motion
    // frame 2.
    f.pointLists = {{2, {8, 9}}, {4, {10}}};
    f.hiddenFrame = "antenna";
    f.originHeight = 12.7f;
    f.hooks = {"turret"};
    f.frameLists = {{{"flag", "NOSUCHFRAME"}, {}, {"antenna"}}};
    f.frameMap = {3, 3, 4, 4, 5, 5, 6, 6};
    return f;
}

class Shape3xFixture : public ::testing::Test {
  protected:
    // The block count is taken after the heap starts and before a model is loaded, so TearDown can
    // demand the same count back.
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 8000), 0u);
        baseline = Mem_Get_Used_Blocks();
        ASSERT_TRUE(MdlWriter(Test_Model_Root()).save("MODEL.MDL"));
        MdmWriter motion;
        motion.frame_count(8).track("body");
        // The body's x equals the motion frame number, so a projected point tells which motion
        // frame was used.
        for (int i = 0; i < 8; ++i) motion.key(std::nullopt, MdmTranslation{float(i), 10, 0});
        ASSERT_TRUE(motion.save("MODEL.MDM"));
    }
    void TearDown() override {
        // The shapes must go first because they hold the model data. Motions are freed next, and
        // only then can the block count match; the heap ends last.
        shapes.clear();
        EXPECT_EQ(Model_Data_List.next, nullptr);
        Motion3D_Free_All();
        EXPECT_EQ(Mem_Get_Used_Blocks(), baseline);
        End_Mem();
    }
    // A shape of the file, kept until the end of the test; null when the load
    // fails.
    Shape3X* Load(const Shape3xFile& file, const std::string& name = "UNIT.SHP") {
        EXPECT_TRUE(file.save(name));
        auto shape = std::make_unique<Shape3X>();
        if (!shape->Load(name.c_str())) return nullptr;
        shapes.push_back(std::move(shape));
        return shapes.back().get();
    }

    TempDir dir{true};
    std::vector<std::unique_ptr<Shape3X>> shapes;
    u32 baseline = 0;
};

}  // namespace shape3x_test
