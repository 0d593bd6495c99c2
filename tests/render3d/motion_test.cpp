/*
 * Writes small motion files into a temporary directory, opens them by bare name and checks how
 * their keys end up in the matrices of a model's frames. A motion reaches a model in three ways:
 * its tracks point straight at the frames of the model it was loaded for, a shared motion is
 * matched bone by bone through the skeleton table, and a motion with a base poses through that
 * base. Model, motions and registry use one heap, so they have to be released before it is closed.
 * Keys carry easily recognised numbers, and a check on one matrix element tells which key was
 * applied.
 */
#include "render3d/models/motion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/memory/heap.h"
#include "render3d/models/model.h"
#include "tests/render3d/model_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/mdm_writer.h"

namespace {

// The value lands in element 9 of the matrix, the first of the three translation elements, which
// is where the tests look for it.
MdmTranslation Move(float x) {
    return {x, 0, 0};
}
// Puts the value on the diagonal, so element 0 shows which key was applied. It is a scaling rather
// than a true rotation, which the loader accepts.
MdmRotation Turn(float a) {
    return {a, 0, 0, 0, a, 0, 0, 0, a};
}

class MotionTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 8000), 0u); }
    // The order matters: shared motions and models hold memory of this heap and have to go before
    // End_Mem. Model_Free releases what a model holds, and the model itself is a separate block
    // freed after it.
    void TearDown() override {
        Motion3D_Free_All();
        for (Model* m : models) {
            Model_Free(m);
            Free_Mem(m);
        }
        End_Mem();
    }

    Model* Build_Model(std::initializer_list<const char*> names) {
        models.push_back(Build_Test_Model(names));
        return models.back();
    }

    // For motions the test owns, those from Motion3D_Open and Motion3D_Load. Destroying releases
    // the contents and the second call the block itself. Motions added to a model are not passed
    // here.
    void Free_Motion(Motion3D* motion) {
        Motion3D_Destroy(motion);
        Free_Mem(motion);
    }

    TempDir dir{true};
    std::vector<Model*> models;
};

TEST_F(MotionTest, FramesBeforeBetweenAndAfterTheKeysShowTheNearestKey) {
    MdmWriter w;
    w.frame_count(10).track("arm");
    // Key k moves to x = k, so the x read back is the number of the key that was used.
    for (int k = 0; k < 10; ++k) w.key(std::nullopt, Move(static_cast<float>(k)));
    ASSERT_TRUE(w.save(dir.file("WAVE.MDM")));

    Model* model = Build_Model({"arm"});
    Motion3D* motion = Motion3D_Load(model, "wave");
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->frameCount, 10);
    EXPECT_EQ(motion->model, model);
    // Frame names match in any case. The track keeps a pointer to the frame's current matrix, so
    // posing writes straight into the model, which must therefore outlive any use of the motion.
    Matrix34* arm = &Model_Find_Frame(model, "ARM")->current;
    EXPECT_EQ(motion->tracks[0].target, arm);

    struct Case {
        i32 frame;
        float x;
    } cases[] = {{4, 4.0f}, {25, 9.0f}, {9, 9.0f}, {-3, 0.0f}, {0, 0.0f}};
    // The key index is limited to the range of keys, but currentFrame keeps the number asked for:
    // frame 25 shows key 9 and still reads back as 25, and -3 shows key 0.
    for (const Case& c : cases) {
        EXPECT_EQ(motion->Set_Frame(c.frame), 1);
        EXPECT_EQ(motion->currentFrame, c.frame);
        EXPECT_FLOAT_EQ(arm->m[9], c.x) << "frame " << c.frame;
    }
    Free_Motion(motion);
}

TEST_F(MotionTest, KeyPartsReplaceOnlyWhatTheyHold) {
    MdmWriter w;
    // A key takes a rotation and a translation, either of which may be absent. The arm has just a
    // translation in frame 0 and just a rotation in frame 1.
    w.frame_count(2).track("arm").key(std::nullopt, Move(5)).key(Turn(2), std::nullopt);
    w.track("nothing").key(Turn(3), Move(3));
    ASSERT_TRUE(w.save(dir.file("MIX.MDM")));

    Model* model = Build_Model({"arm"});
    ModelFrame* arm = Model_Find_Frame(model, "arm");
    // Nine rotation elements come first, then the translation. This rest pose is a quarter turn
    // standing at (7, 8, 9), so each part differs from what the keys set.
    Matrix34 rest{{0, 1, 0, -1, 0, 0, 0, 0, 1, 7, 8, 9}};
    ModelFrame_Set_Matrix(arm, &rest);
    ASSERT_EQ(Model_Add_Motion(model, "mix"), 1);
    // The track of a frame the model lacks has no target.
    EXPECT_EQ(model->motions[1]->tracks[1].target, nullptr);

    ASSERT_EQ(Model_Select_Motion(model, 1), 1);
    EXPECT_EQ(Model_Set_Frame(model, 0), 1);
    // Translation only: the rotation stays that of the rest pose.
    EXPECT_FLOAT_EQ(arm->current.m[1], 1.0f);
    EXPECT_FLOAT_EQ(arm->current.m[3], -1.0f);
    EXPECT_FLOAT_EQ(arm->current.m[9], 5.0f);
    // A translation is replaced as a whole: y becomes the 0 of the key and does not stay at the 8
    // of the rest pose.
    EXPECT_FLOAT_EQ(arm->current.m[10], 0.0f);

    EXPECT_EQ(Model_Set_Frame(model, 1), 1);
    // Rotation only: the pose was reset, so the translation is the rest one.
    EXPECT_FLOAT_EQ(arm->current.m[0], 2.0f);
    EXPECT_FLOAT_EQ(arm->current.m[1], 0.0f);
    EXPECT_FLOAT_EQ(arm->current.m[9], 7.0f);
}

TEST_F(MotionTest, GetKeyCopiesOnlyThePartsTheFirstTrackHas) {
    MdmWriter w;
    w.frame_count(1).track("a").key(Turn(4), std::nullopt);
    ASSERT_TRUE(w.save(dir.file("K.MDM")));
    Motion3D* motion = Motion3D_Open("k", 0);
    ASSERT_NE(motion, nullptr);
    // The values 11 to 13 mark the translation. The key has none, so they must still be there
    // after the call, while the rotation is overwritten.
    Matrix34 out{{0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 12, 13}};
    EXPECT_EQ(motion->Get_Key(&out), 1);
    EXPECT_FLOAT_EQ(out.m[0], 4.0f);
    EXPECT_FLOAT_EQ(out.m[9], 11.0f);
    EXPECT_NE(motion->Get_Tracks(), nullptr);
    Free_Motion(motion);

    // A writer with nothing added gives a header with no tracks. That is a valid motion, but there
    // is no first track to copy from, so Get_Key answers 0.
    ASSERT_TRUE(MdmWriter().save(dir.file("EMPTY.MDM")));
    motion = Motion3D_Open("empty", 0);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->Get_Key(&out), 0);
    EXPECT_EQ(motion->Get_Tracks(), nullptr);
    Free_Motion(motion);
}

TEST_F(MotionTest, OpenTakesAnyExtensionAndTheMagicInAnyCase) {
    MdmWriter w;
    w.magic("mdm3d").frame_count(3).track("a").key(std::nullopt, Move(1));
    ASSERT_TRUE(w.save(dir.file("HERO.MDM")));
    // The extension in the name is replaced, so hero.x finds HERO.MDM.
    Motion3D* motion = Motion3D_Open("hero.x", 0);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->frameCount, 3);
    // Opened with 0 as the second argument, the motion gets no skeleton table. The registered
    // motion further down does have one.
    EXPECT_EQ(motion->skeletonTracks, nullptr);
    Free_Motion(motion);
    EXPECT_EQ(Motion3D_Open("nobody", 0), nullptr);
    // A name of 257 characters gives null, the same answer as a missing file.
    EXPECT_EQ(Motion3D_Open(std::string(257, 'a').c_str(), 0), nullptr);
}

// Well-formed header, then one track of the given bytes.
std::string With_Track(const std::string& track) {
    // The header is 44 bytes: six for the magic with its zero, 30 for the bone-set name, then the
    // frame count and the track count as 32-bit numbers. This one announces one frame and one
    // track.
    ByteWriter w;
    w.fixed("MDM3D", 6).fixed("", 30).u32(1).u32(1).bytes(track);
    return w.str();
}

TEST_F(MotionTest, BadFilesAreRefusedBeforeAnythingIsAllocatedForThem) {
    ByteWriter goodTrack;
    // A track is a 30-byte name, a key count and then the keys. Each key has a flag byte followed
    // by nine floats if it is set, and a second flag for the translation. This complete track
    // takes 30 + 4 + 1 + 36 + 1 = 72 bytes.
    goodTrack.fixed("arm", 30).u32(1).u8(1);
    for (int i = 0; i < 9; ++i) goodTrack.f32(1);
    goodTrack.u8(0);

    // Each row breaks one rule of the layout. Counts are compared with the bytes that are left:
    // 0x40000000 keys need at least two flag bytes each, about 2 GB, while that track has 36 bytes
    // in all. A frame count of 0x80000000 does not fit a signed 32-bit number.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"magic with a non-zero sixth byte",
         ByteWriter().bytes("MDM3DX").fixed("", 30).u32(0).u32(0).str()},
        {"other magic", ByteWriter().fixed("MDL3D", 6).fixed("", 30).u32(0).u32(0).str()},
        {"bone-set name without terminator",
         ByteWriter().fixed("MDM3D", 6).bytes(std::string(30, 'b')).u32(0).u32(0).str()},
        {"track count beyond the file",
         ByteWriter().fixed("MDM3D", 6).fixed("", 30).u32(0).u32(0xFFFFFFFF).str()},
        {"track name without terminator",
         With_Track(ByteWriter().bytes(std::string(30, 'n')).u32(0).str())},
        {"key count beyond the file",
         With_Track(ByteWriter().fixed("arm", 30).u32(0x40000000).u8(0).u8(0).str())},
        {"short rotation", With_Track(ByteWriter().fixed("arm", 30).u32(1).u8(1).f32(1).str())},
        {"short header", "MDM3D"},
        {"frame count out of range",
         ByteWriter().fixed("MDM3D", 6).fixed("", 30).u32(0x80000000).u32(0).str()},
    };
    // The same name is rewritten for each row, so a refused file must leave nothing behind that
    // would answer for the next one.
    for (const Case& c : cases) {
        dir.write("BAD.MDM", c.bytes);
        EXPECT_EQ(Motion3D_Open("bad", 0), nullptr) << c.what;
    }
    // The counterpart to the rows above: the same header helper with a complete track loads, so
    // the refusals come from the broken parts.
    dir.write("GOOD.MDM", With_Track(goodTrack.str()));
    Motion3D* motion = Motion3D_Open("good", 0);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->tracks[0].keyCount, 1);
    Free_Motion(motion);
}

TEST_F(MotionTest, ABoneSetThatNamesItselfOrACycleFailsTheLoad) {
    // The writer's argument is the bone-set name, the motion to be loaded as base. A file naming
    // itself would be loaded as its own base without end, so it is refused with either second
    // argument, and registering it gives 0 instead of an id.
    MdmWriter self("self");
    self.frame_count(1).track("a").key(std::nullopt, Move(1));
    ASSERT_TRUE(self.save(dir.file("SELF.MDM")));
    EXPECT_EQ(Motion3D_Open("self", 0), nullptr);
    EXPECT_EQ(Motion3D_Open("SELF.MDM", 1), nullptr);
    EXPECT_EQ(Motion3D_Register("Self"), 0);

    // Each file names the other as its base. Both are opened, since the cycle has to be noticed
    // from whichever end the loading starts.
    ASSERT_TRUE(MdmWriter("ping").save(dir.file("PONG.MDM")));
    ASSERT_TRUE(MdmWriter("pong").save(dir.file("PING.MDM")));
    EXPECT_EQ(Motion3D_Open("ping", 0), nullptr);
    EXPECT_EQ(Motion3D_Open("pong", 0), nullptr);

    // A bone set whose file is missing leaves the motion without a base.
    ASSERT_TRUE(MdmWriter("absent").save(dir.file("LONE.MDM")));
    Motion3D* lone = Motion3D_Open("lone", 0);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->base, nullptr);
    EXPECT_STREQ(lone->boneSetName, "absent");
    Free_Motion(lone);
}

TEST_F(MotionTest, SharedMotionsPoseTheSkeletonFramesOfAnyModel) {
    MdmWriter w;
    w.frame_count(2).track("FRM-HEAD").key(std::nullopt, Move(1)).key(std::nullopt, Move(2));
    w.track("tail").key(std::nullopt, Move(9));
    ASSERT_TRUE(w.save(dir.file("NOD.MDM")));

    // Ids of shared motions start at 1000, which keeps them apart from the slot numbers 1 to 20 of
    // a model. A name registered before, in any case, gives its old id again.
    i32 id = Motion3D_Register("nod");
    EXPECT_EQ(id, 1000);
    EXPECT_EQ(Motion3D_Register("NOD"), 1000);
    EXPECT_EQ(Motion3D_Register("missing"), 0);
    EXPECT_EQ(Motion3D_Register("a-name-of-twenty-chr"), 0);
    Motion3D* shared = Motion3D_Shared(id);
    ASSERT_NE(shared, nullptr);
    // The table is indexed by bone and points into the motion's own tracks, with null for a bone
    // that has no track. The model's bones array uses the same index, so bone 0 of the motion
    // poses bone 0 of the model. The tail is not a bone and appears in neither.
    ASSERT_NE(shared->skeletonTracks, nullptr);
    EXPECT_EQ(shared->skeletonTracks[0], &shared->tracks[0]);
    EXPECT_EQ(shared->skeletonTracks[1], nullptr);

    Model* model = Build_Model({"frm-head", "tail"});
    EXPECT_EQ(model->skeletonBound, 1);
    ModelFrame* head = Model_Find_Frame(model, "frm-head");
    ModelFrame* tail = Model_Find_Frame(model, "tail");
    EXPECT_EQ(head->boneFlag, 1);
    EXPECT_EQ(tail->boneFlag, 0);
    EXPECT_EQ(model->bones[0], &head->current);

    ASSERT_EQ(Model_Select_Motion(model, id), 1);
    // The answer is 0 although the head is posed. Model_Set_Frame gives 1 for a motion in the
    // model's own slots, so 0 does not mean that nothing moved.
    EXPECT_EQ(Model_Set_Frame(model, 1), 0);
    EXPECT_FLOAT_EQ(head->current.m[9], 2.0f);
    // Frames outside the skeleton keep their pose.
    EXPECT_FLOAT_EQ(tail->current.m[9], 0.0f);

    // An id with nothing registered selects, and poses nothing.
    EXPECT_EQ(Model_Select_Motion(model, 1999), 1);
    EXPECT_EQ(Model_Set_Frame(model, 0), 0);
    // The head is back at its rest position of 0 instead of the 2 from before, so the pose is
    // reset even when no motion follows.
    EXPECT_FLOAT_EQ(head->current.m[9], 0.0f);

    EXPECT_EQ(Model_Apply_Shared_Motion(model, shared, 0), 1);
    EXPECT_FLOAT_EQ(head->current.m[9], 1.0f);
    // The shared pointer is dead after this call. TearDown frees the registry a second time, so
    // freeing an empty one has to work.
    EXPECT_EQ(Motion3D_Free_All(), 1);
    EXPECT_EQ(Motion3D_Shared(id), nullptr);
}

TEST_F(MotionTest, TheMotionSlotsOfAModel) {
    MdmWriter w;
    w.frame_count(4).track("arm");
    for (int k = 0; k < 4; ++k) w.key(std::nullopt, Move(static_cast<float>(10 + k)));
    ASSERT_TRUE(w.save(dir.file("SWING.MDM")));
    Model* model = Build_Model({"arm"});
    ModelFrame* arm = Model_Find_Frame(model, "arm");

    // The same file may fill several slots, each load taking the next free one. Slots count from
    // 1, entry 0 stays null, and the 21st load gets 0.
    for (i32 slot = 1; slot <= 20; ++slot) EXPECT_EQ(Model_Add_Motion(model, "swing"), slot);
    EXPECT_EQ(Model_Add_Motion(model, "swing"), 0);
    EXPECT_EQ(model->motions[0], nullptr);

    Model* other = Build_Model({"arm"});
    EXPECT_EQ(Model_Add_Motion(other, "missing"), 0);
    EXPECT_EQ(Model_Set_Frame(other, 0), 0);

    // The numbers sit just outside the two valid ranges: 0 and 21 around the slots 1 to 20, 999
    // and 2000 around the shared ids 1000 to 1999. A refused number leaves the selection as it
    // was.
    struct Case {
        i32 n;
        i32 result;
    } refused[] = {{0, 0}, {21, 0}, {-1, 0}, {999, 0}, {2000, 0}};
    for (const Case& c : refused) EXPECT_EQ(Model_Select_Motion(other, c.n), c.result) << c.n;
    EXPECT_EQ(other->selectedMotion, 0);

    EXPECT_EQ(Model_Select_Motion(model, 3), 1);
    EXPECT_EQ(model->selectedFrameCount, 4);
    // Selecting a new slot poses frame 0 at once, without a call to Model_Set_Frame.
    EXPECT_FLOAT_EQ(arm->current.m[9], 10.0f);
    EXPECT_EQ(Model_Set_Frame(model, 2), 1);
    EXPECT_FLOAT_EQ(arm->current.m[9], 12.0f);
    // Selecting the selected slot again does not go back to frame 0.
    EXPECT_EQ(Model_Select_Motion(model, 3), 1);
    EXPECT_FLOAT_EQ(arm->current.m[9], 12.0f);
}

// Runs in a child process, so the cached base motions and their heap end with it. Each exit code
// marks the step that failed.
TEST(MotionBaseCache, BaseMotionsAreCachedOnceAndPoseThroughTheSkeleton) {
    TempDir dir(true);
    ChildResult r = Run_In_Child([&] {
        if (!Init_Mem(4 << 20, 4 << 20, 4000)) std::exit(10);
        MdmWriter base;
        base.frame_count(2).track("frm-head").key(std::nullopt, Move(3)).key(std::nullopt, Move(4));
        base.save(dir.file("BONES.MDM"));
        MdmWriter walk("bones");
        // The motion's own key moves to 50, while its base moves to 3 and 4, so the final position
        // tells which of the two posed the head.
        walk.frame_count(2).track("frm-head").key(std::nullopt, Move(50));
        walk.save(dir.file("WALK.MDM"));
        Motion3D* a = Motion3D_Open("walk", 0);
        Motion3D* b = Motion3D_Open("walk", 0);
        if (!a || !b || !a->base || a->base != b->base) std::exit(11);
        if (Motion3D_Base("BONES") != a->base) std::exit(12);
        // A motion with a base poses the model through the base's skeleton.
        Model model{};
        model.root = ModelFrame_Create();
        ModelFrame* head = ModelFrame_Create();
        // The name has to be set before the skeleton is bound, since binding finds the bones by
        // frame name. The mixed case must match too.
        std::strcpy(head->name, "FRM-head");
        model.root->Add_Child(head);
        Model_Bind_Skeleton(&model);
        Motion3D* bound = Motion3D_Load(&model, "walk");
        if (!bound || bound->base != a->base) std::exit(13);
        bound->Set_Frame(1);
        // Frame 1 of the base gives 4. The motion's own track would have given 50.
        if (head->current.m[9] != 4.0f) std::exit(14);
        std::exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
