// Reading model shape files: node kinds and lists, part groups, hold nodes,
// hooks and part lists of a new model; sharing by key name; the box, frame
// count and frame map; refused files and the fatal reports of broken ones.
#include <gtest/gtest.h>

#include <functional>

#include "effects/shapes/bone_hooks.h"
#include "effects/shapes/load_shape.h"
#include "engine/display/display_state.h"
#include "tests/core/defs_fixture.h"
#include "tests/effects/shape3x_fixture.h"

using defs_test::Expect_Fatal;
using namespace shape3x_test;

namespace {

class Shape3xLoadTest : public Shape3xFixture {
  protected:
    // Looks the frame up in the loaded model, so expectations compare pointers with the very
    // frames the loader stored.
    ModelFrame* Frame(const ModelData* d, const char* name) {
        return Model_Find_Frame(d->model, name);
    }
};

// Loads the full file once and checks the node tables built from its names, each against the
// position of the name in Node_Names.
TEST_F(Shape3xLoadTest, NodesGetTheirKindsListsGroupsAndChains) {
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    const ModelData* d = s->modelData;
    ASSERT_EQ(d->NodeCount(), 14);
    // Mixed case matches; FIREPOS wins over PART.
    const int kinds[] = {1, 1, 2, 3, 3, 3, 6, 6, 0, 0, 0, 0, 4, 5};
    for (int n = 0; n < 14; ++n) EXPECT_EQ(Model_Node_Kind(Node_Names()[n].c_str()), kinds[n]);
    // Indexed by kind, these sum to the 14 nodes: four points, two fire positions, one blur, three
    // parts, one merge, one ride and two holds. The blur frames not named in the file add nothing.
    const int counts[] = {4, 2, 1, 3, 1, 1, 2};
    for (int k = 0; k < MODEL_NODE_KINDS; ++k) EXPECT_EQ(d->nodeKindCounts[k], counts[k]) << k;
    // A node list turns an index within a kind into a node number. The fourth point node, index 3,
    // is therefore pt3, node 11.
    EXPECT_EQ(d->nodeLists[1][0], 0);
    EXPECT_EQ(d->nodeLists[1][1], 1);
    EXPECT_EQ(d->nodeLists[0][3], 11);
    // The digit after "part" chooses the group, so part0a and part0b share group 0. A group keeps
    // both the node number and the index among the part nodes: part0b is node 4 and part 1, while
    // Part1 is part 2 in group 1.
    EXPECT_EQ(d->partGroups[0].count, 2);
    EXPECT_EQ(d->partGroups[0].nodes[1], 4);
    EXPECT_EQ(d->partGroups[0].partIndex[1], 1);
    EXPECT_EQ(d->partGroups[1].count, 1);
    EXPECT_EQ(d->partGroups[1].partIndex[0], 2);
    // Hold nodes are kept both by number and by pointer, and the two must name the same node.
    EXPECT_EQ(d->holdNodeNumbers[1], 7);
    EXPECT_EQ(d->holdNodes[1], &d->nodes[7]);
    // Chain: the node's frame, body, root.
    const ModelNode& pt0 = d->nodes[8];
    ASSERT_EQ(pt0.chainLength, 3);
    EXPECT_EQ(pt0.chain[0], Frame(d, "pt0"));
    EXPECT_EQ(pt0.chain[2], d->model->root);
    // Markers are hidden, parts stay shown.
    EXPECT_EQ(Frame(d, "pt0")->visibility, 0);
    EXPECT_EQ(Frame(d, "part0a")->visibility, 1);
}

TEST_F(Shape3xLoadTest, BoneSectionFrameListsBoxAndFrameMap) {
    Shape3X* s = Load(Full_File());
    ASSERT_NE(s, nullptr);
    const ModelData* d = s->modelData;
    EXPECT_EQ(d->originX, 0);
    // The height of 12.7 in the file is cut to 12, not rounded to 13. The box values below depend
    // on this whole number.
    EXPECT_EQ(d->originY, 12);
    // The file names a single hook, yet two are counted: the root takes slot 0 in front of the
    // named bones. Bone index 1 is thus the turret.
    ASSERT_EQ(d->HookCount(), 2);
    EXPECT_EQ(d->hookFrames[0], d->model->root);
    EXPECT_EQ(d->hookFrames[1], Frame(d, "turret"));
    EXPECT_EQ(Frame(d, "turret")->animCallback, Bone_Hook_Callback);
    // A hook matrix starts with a one on its diagonal, so an untouched bone does not squash its
    // children.
    EXPECT_EQ(d->hookMatrices[1].m[0], 1.0f);
    EXPECT_EQ(Frame(d, "antenna")->visibility, 0);
    // The missing name is skipped; list 2 is the last with frames.
    EXPECT_EQ(d->frameLists[0].count, 2);
    EXPECT_EQ(d->frameLists[0].frames[1], nullptr);
    EXPECT_EQ(Frame(d, "flag")->visibility, 0);
    EXPECT_EQ(d->lastFrameList, 2);
    EXPECT_EQ(s->motion, 1);
    // Box (-20, -40)-(30, 5), moved up by the origin height 12.
    EXPECT_EQ(s->originX, 20);
    EXPECT_EQ(s->originY, 40);
    EXPECT_EQ(s->boxLeft, -20);
    EXPECT_EQ(s->boxTop, -52);
    EXPECT_EQ(s->boxRight, 30);
    EXPECT_EQ(s->boxBottom, -7);
    u32 lr = 0, neg = 0;
    s->GetLowerRight(&lr);
    s->GetNegLowerRight(&neg);
    EXPECT_EQ(lr, Shape::Pack_Point(30, -7));
    EXPECT_EQ(neg, Shape::Pack_Point(-30, 7));
    EXPECT_EQ(s->GetFrameCount(), 8);
    ASSERT_NE(s->GetFrameMap(), nullptr);
    EXPECT_EQ(s->GetFrameMap()[2], 4);
    // There is one slot for each of the eight motion frames, and a frame the file gives no list
    // keeps a null slot.
    ASSERT_EQ(s->pointLists.size(), 8u);
    ASSERT_NE(s->pointLists[4], nullptr);
    EXPECT_EQ(s->pointLists[4]->entries, std::vector<i32>{10});
    EXPECT_EQ(s->pointLists[3], nullptr);
}

// A version-0 file takes its count from the frames field and ignores the map. A version-1 file
// keeps two counts: the reported one, here 3, and the number of map entries, here 6.
TEST_F(Shape3xLoadTest, FrameCountsOfEachVersion) {
    Shape3xFile v0 = Full_File();
    v0.version = 0;
    v0.frames = 5;
    Shape3X* old = Load(v0, "OLD.SHP");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetFrameCount(), 5);
    EXPECT_EQ(old->GetFrameMap(), nullptr);
    Shape3xFile mapped = Full_File();
    mapped.key = "OTHER";
    mapped.reportedFrames = 3;
    mapped.frameMap = {1, 2, 3, 4, 5, 6};
    Shape3X* s = Load(mapped, "MAPPED.SHP");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetFrameCount(), 3);
    EXPECT_EQ(s->frameCount, 6);
}

// The frame count of a version-1 header is what GetFrameCount reports,
// whatever the box or the frame map holds: such files load, and a unit
// stepping through the reported frames finds no key frame past the shape's
// own (past the reported ones the step is fatal as before).
TEST_F(Shape3xLoadTest, AHeaderMayReportMoreFramesThanTheShapeHolds) {
    // Without a map the header claims 12 frames where the file has 8. The second file claims 7
    // over a map of six entries, so both ways of counting frames fall short of the header.
    Shape3xFile boxed = Full_File();
    boxed.frameMap.clear();
    boxed.reportedFrames = boxed.frames + 4;
    Shape3xFile mapped = Full_File();
    mapped.key = "MAPPED";
    mapped.reportedFrames = 7;
    mapped.frameMap = {1, 2, 4, 4, 5, 6};
    for (const Shape3xFile& f : {boxed, mapped}) {
        Shape3X* s = Load(f, f.key + ".SHP");
        ASSERT_NE(s, nullptr) << f.key;
        const i32 reported = static_cast<i32>(f.reportedFrames);
        EXPECT_EQ(s->GetFrameCount(), reported);
        EXPECT_LT(s->frameCount, reported);
        // These frames are inside the reported range but outside the shape's own, for the second
        // file just frame 6. The search answers -1 instead of stopping the program, and SetFrame
        // refuses them.
        for (i32 frame = s->frameCount; frame < reported; ++frame) {
            EXPECT_EQ(s->NextNodeFrame(frame), -1) << frame;
            EXPECT_EQ(s->SetFrame(frame), 0) << frame;
        }
        Expect_Fatal([&] { s->NextNodeFrame(reported); }, 2053397);
    }
}

// The second file names frames and a bone the model lacks, which would fail a first load. Its
// success shows that those sections are passed over once the key is found.
TEST_F(Shape3xLoadTest, ASharedKeySkipsTheSecondFilesNodesAndBones) {
    Shape3X* first = Load(Full_File(), "A.SHP");
    ASSERT_NE(first, nullptr);
    Shape3xFile second = Full_File();
    second.key = "model";  // the key is matched without regard to case
    second.nodes = {"NO_SUCH_FRAME", "ANOTHER_ONE"};
    second.hooks = {"NO_SUCH_BONE"};
    second.originHeight = 99;
    Shape3X* other = Load(second, "B.SHP");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->modelData, first->modelData);
    EXPECT_EQ(first->modelData->references, 2);
    EXPECT_EQ(first->modelData->NodeCount(), 14);
    EXPECT_EQ(first->modelData->originY, 12);
    // The motion number, the frame map and the box stay with each shape, while nodes, hooks and
    // origin height belong to the shared model. Hence the second shape has motion 2 but still the
    // origin height 12.
    EXPECT_EQ(other->motion, 2);
    EXPECT_EQ(other->GetFrameMap()[7], 6);
    // Dropping the first owner only lowers the count from 2 to 1. The model data has to stay in
    // the list for the shape that still uses it.
    shapes.erase(shapes.begin());
    EXPECT_EQ(Model_Data_List.next, other->modelData);
    EXPECT_EQ(other->modelData->references, 1);
}

TEST_F(Shape3xLoadTest, OnlyBlackMaterialsAreTinted) {
    ModelData* d = GetModelData("MODEL", "TINT");
    ASSERT_NE(d, nullptr);
    Material* m = Model_Find_Frame(d->model, "body")->materials;
    EXPECT_EQ(m[0].drawCallback, Model_Tint_Material);
    EXPECT_EQ(m[0].callbackData, d);
    EXPECT_EQ(m[1].drawCallback, nullptr);
    EXPECT_EQ(d->textureFrameCount, 0);
    // One GetModelData call is matched by one release that returns 1. Releasing again finds
    // nothing to give up and returns 0.
    EXPECT_EQ(ReleaseModelData(d), 1);
    EXPECT_EQ(ReleaseModelData(d), 0);
}

// Each case starts from a fresh full file and breaks one thing. Failure has to leave the shape
// without model data and the global list empty, even when the fault comes after the model was
// obtained.
TEST_F(Shape3xLoadTest, BrokenFilesFailAndKeepNoModelData) {
    struct Case {
        const char* what;
        std::function<void(Shape3xFile&)> change;
    };
    const Case cases[] = {
        {"magic", [](Shape3xFile& f) { f.magic = "SHAPE3Y"; }},
        {"version 2", [](Shape3xFile& f) { f.version = 2; }},
        {"missing model", [](Shape3xFile& f) { f.model = "NOMODEL"; }},
        {"missing motion", [](Shape3xFile& f) { f.motion = "NOMOTION"; }},
        {"missing node frame", [](Shape3xFile& f) { f.nodes.push_back("nothere"); }},
        {"part group 4", [](Shape3xFile& f) { f.nodes.push_back("part4x"); }},
        {"part without a number", [](Shape3xFile& f) { f.nodes.push_back("Part"); }},
        {"fourth node of a group",
         [](Shape3xFile& f) {
             // The full file already has one node in group 1, so three more make four, one above
             // what a group holds.
             f.nodes.push_back("Part1");
             f.nodes.push_back("Part1");
             f.nodes.push_back("Part1");
         }},
        {"point list past the frames",
         [](Shape3xFile& f) {
             // The motion has frames 0 to 7, so 8 is the first number past the end.
             f.pointLists.push_back({8, {1}});
             f.keepAllPointLists = true;
         }},
        {"point list twice",
         [](Shape3xFile& f) {
             // The full file already gives motion frame 2 a list, and a second one is refused
             // rather than replacing it.
             f.pointLists.push_back({2, {1}});
         }},
        {"point entries past the end",
         [](Shape3xFile& f) {
             f.pointLists = {{0, std::vector<std::uint32_t>(200, 1)}};
             f.hooks.clear();
         }},
        {"missing bone", [](Shape3xFile& f) { f.hooks.push_back("NOBONE"); }},
        {"frame list of 21", [](Shape3xFile& f) { f.frameLists[1].assign(21, "flag"); }},
        {"frame map past the end", [](Shape3xFile& f) { f.frameMap.assign(300, 1); }},
        {"origin height out of range", [](Shape3xFile& f) { f.originHeight = 1e9f; }},
    };
    for (const Case& c : cases) {
        Shape3xFile f = Full_File();
        c.change(f);
        ByteWriter bytes = f.build();
        // These two cases also need the built bytes shortened, so that the stored count promises
        // more than the file holds. The cut is chosen by the case's text, so renaming a case here
        // or in the table alone would drop it.
        if (std::string(c.what) == "point entries past the end")
            bytes = ByteWriter().bytes(bytes.str().substr(0, bytes.size() - 600));
        if (std::string(c.what) == "frame map past the end")
            bytes = ByteWriter().bytes(bytes.str().substr(0, bytes.size() - 10));
        ASSERT_TRUE(bytes.save("BAD.SHP"));
        // A local shape is used because the fixture's Load destroys a failed one, and its
        // modelData is examined after the failure.
        Shape3X s;
        EXPECT_EQ(s.Load("BAD.SHP"), 0) << c.what;
        EXPECT_EQ(s.modelData, nullptr) << c.what;
        EXPECT_EQ(Model_Data_List.next, nullptr) << c.what;
    }
}

TEST_F(Shape3xLoadTest, AFailedLoadOfASharedModelReleasesItOnce) {
    Shape3X* first = Load(Full_File(), "A.SHP");
    ASSERT_NE(first, nullptr);
    Shape3xFile broken = Full_File();
    // Frame 2 gets a second list, so the load fails after it has taken its reference on the shared
    // model. Giving back none would leave the count at 2, and giving back two would free the model
    // under the first shape.
    broken.pointLists.push_back({2, {1}});
    EXPECT_EQ(Load(broken, "B.SHP"), nullptr);
    // The shared node section is skipped by its size: one past the end fails.
    Shape3xFile past = Full_File();
    past.nodeSectionSize = 100000;
    EXPECT_EQ(Load(past, "C.SHP"), nullptr);
    EXPECT_EQ(first->modelData->references, 1);
    EXPECT_EQ(first->modelData->NodeCount(), 14);
}

// Unlike the cases that return 0, these overflow a fixed limit and end in a fatal report, so the
// code of the report is what gets checked.
TEST_F(Shape3xLoadTest, BrokenStructureIsFatal) {
    struct Case {
        const char* what;
        int code;
        std::function<void(Shape3xFile&)> change;
    };
    const Case cases[] = {
        {"model name of 30", 2053394, [](Shape3xFile& f) { f.model.assign(30, 'M'); }},
        {"node name of 50", 2053394,
         [](Shape3xFile& f) { f.nodes.push_back(std::string(50, 'n')); }},
        {"21st fire position", 2053399,
         [](Shape3xFile& f) { f.nodes.assign(21, "Bip01_FirePos2"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shape3xFile f = Full_File();
        c.change(f);
        ASSERT_TRUE(f.save("FATAL.SHP"));
        // The shape is a temporary inside the callable, so it goes when the report unwinds and the
        // fixture's list never holds a half-loaded one.
        Expect_Fatal([] { Shape3X().Load("FATAL.SHP"); }, c.code);
    }
}

TEST_F(Shape3xLoadTest, ANodeTwentyFramesDeepIsFatal) {
    MdlFrame deep = Leaf("d19", 0, 0, 0);
    // The tree is built from the bottom up: each pass wraps the previous frame in a new parent,
    // ending with d0 as the root. The chain of d18 then has 19 frames and that of d19 has 20.
    for (int i = 18; i >= 0; --i) {
        MdlFrame up = Leaf("d" + std::to_string(i), 0, 0, 0);
        up.children = {deep};
        deep = up;
    }
    ASSERT_TRUE(MdlWriter(deep).save("DEEP.MDL"));
    ASSERT_TRUE(MdmWriter()
                    .frame_count(1)
                    .track("d0")
                    .key(std::nullopt, MdmTranslation{0, 0, 0})
                    .save("DEEP.MDM"));
    Shape3xFile f;
    f.model = f.key = "DEEP";
    f.nodes = {"d18"};
    EXPECT_NE(Load(f, "OK.SHP"), nullptr);
    // A new key is needed: under the old one the model would be shared and the node section
    // skipped, so d19 would never be looked at.
    f.key = "DEEP2";
    f.nodes = {"d19"};
    ASSERT_TRUE(f.save("DEEP.SHP"));
    Expect_Fatal([] { Shape3X().Load("DEEP.SHP"); }, 2053395);
}

TEST_F(Shape3xLoadTest, LoadShapeMakesModelShapesOfShape3xFilesUnderEveryDriver) {
    Install_Shape_Hooks();
    ASSERT_TRUE(Full_File().save("TANK.SHP"));
    for (i32 driver : {DRIVER_SOFTWARE, DRIVER_DIRECT3D, DRIVER_GLIDE}) {
        for (i32 prefer : {0, 1}) {
            Driver_Type = driver;
            // The request names a .BMP although only TANK.SHP exists, so the loader must find the
            // shape file by its base name. Neither the driver nor the preference may change the
            // class that comes back.
            Shape* s = LoadShape("TANK.BMP", prefer);
            ASSERT_NE(dynamic_cast<Shape3X*>(s), nullptr) << driver << " " << prefer;
            EXPECT_EQ(s->GetFrameCount(), 8);
            delete s;
        }
    }
    // The driver type and the class hooks are globals, so they are put back here for the tests
    // that follow.
    Driver_Type = DRIVER_NONE;
    Shape_Class_Hooks = {};
}

}  // namespace
