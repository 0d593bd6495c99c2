// Motions from the animation sets of text .X files: tracks built from timed
// keys, bound to a model's frames by name.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/memory/heap.h"
#include "render3d/models/model.h"
#include "render3d/models/motion.h"
#include "render3d/models/x_load.h"
#include "tests/render3d/model_fixture.h"
#include "tests/render3d/model_frames.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/mdm_writer.h"
#include "tools/formats/x_writer.h"

namespace {

// Position keys, type 2, whose x equals their time, so a translation shows which key was picked.
XAnimation Moving(const std::string& frame, std::initializer_list<std::uint32_t> times) {
    XAnimation a;
    a.frame = frame;
    XAnimationKey position;
    position.type = 2;
    for (std::uint32_t t : times) position.keys.push_back(XKey{t, {static_cast<float>(t), 2, 3}});
    a.keys.push_back(position);
    return a;
}

class XMotionTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 60000), 0u); }
    void TearDown() override {
        // Motions go before the models whose frames their tracks point into, and each object's
        // contents before its own block. The heap must then be empty, so a test has to pass what
        // it loads through Keep or Build_Model, or it fails here.
        for (Motion3D* m : motions) {
            Motion3D_Destroy(m);
            Free_Mem(m);
        }
        for (Model* m : models) {
            Model_Free(m);
            Free_Mem(m);
        }
        EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);
        End_Mem();
    }

    Model* Build_Model(std::initializer_list<const char*> names) {
        models.push_back(Build_Test_Model(names));
        return models.back();
    }
    Motion3D* Keep(Motion3D* m) {
        // A null result is passed on unrecorded, so calls expected to fail can be wrapped too.
        if (m) motions.push_back(m);
        return m;
    }
    // The frames the animations name, then the set.
    void Write(const std::string& name, const XAnimationSet& set,
               std::initializer_list<const char*> frames = {"arm", "leg"}) {
        XWriter x;
        for (const char* f : frames) x.frame(X_Frame(f));
        ASSERT_TRUE(x.animation_set(set).save(dir.file(name)));
    }

    TempDir dir{true};
    std::vector<Model*> models;
    std::vector<Motion3D*> motions;
};

TEST_F(XMotionTest, TracksHoldEveryFrameUpToTheLongestTrack) {
    XAnimationSet set;
    set.animations = {Moving("arm", {0, 4, 9}), Moving("leg", {2, 24})};
    XAnimationKey turn;
    turn.type = 0;
    turn.keys = {XKey{0, {0, 0, 0, 1}}};  // half a turn about z
    set.animations[1].keys.push_back(turn);
    XAnimationKey scale;
    scale.type = 1;
    scale.keys = {XKey{30, {2, 2, 2}}};
    set.animations[0].keys.push_back(scale);
    Write("WAVE.X", set);
    Model* model = Build_Model({"ARM", "leg"});
    // The extension given is replaced by .X, and the track arm binds to the frame ARM because case
    // is ignored.
    Motion3D* m = Keep(X_Load_Motion(model, "wave.anything"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->trackCount, 2);
    // The scale key's time counts, though scale keys move nothing.
    EXPECT_EQ(m->frameCount, 31);
    EXPECT_STREQ(m->tracks[0].name, "arm");
    EXPECT_EQ(m->tracks[0].target, &Model_Find_Frame(model, "arm")->current);
    EXPECT_EQ(m->tracks[1].keyCount, 31);
    // Frame 3 takes the first key not before it, at time 4.
    ASSERT_NE(m->tracks[0].keys[3].translation, nullptr);
    EXPECT_EQ(m->tracks[0].keys[3].translation[0], 4.0f);
    // arm has no rotation keys, so the pointer is null rather than leading to an identity.
    EXPECT_EQ(m->tracks[0].keys[3].rotation, nullptr);
    // Past its last key, at time 9, the track holds that key's value.
    EXPECT_EQ(m->tracks[0].keys[12].translation[0], 9.0f);
    const float* r = m->tracks[1].keys[5].rotation;
    ASSERT_NE(r, nullptr);
    // The key stores w, x, y, z. With w = 0 and z = 1 the diagonal is 1 - 2 = -1 for x and y, and
    // 1 for z.
    const float rows[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(r[k], rows[k]) << k;
    EXPECT_EQ(m->Set_Frame(30), 1);
    EXPECT_EQ(Model_Find_Frame(model, "leg")->current.m[9], 24.0f);
}

TEST_F(XMotionTest, ASetHoldsFewerThanFiftyAnimations) {
    for (int count : {49, 50}) {
        XAnimationSet set;
        // Each animation counts towards the limit, even though they name the same frame.
        for (int i = 0; i < count; ++i) set.animations.push_back(Moving("arm", {1}));
        const std::string name = "SET" + std::to_string(count);
        Write(name + ".X", set);
        Motion3D* m = Keep(X_Load_Motion(nullptr, name.c_str()));
        EXPECT_EQ(m != nullptr, count == 49) << count;
        if (m) EXPECT_EQ(m->trackCount, 49);
    }
}

TEST_F(XMotionTest, OpenReadsTheXFileWhenThereIsNoMdmAndLoadBindsByName) {
    XAnimationSet set;
    set.animations = {Moving("arm", {0, 3}), Moving("leg", {1})};
    Write("RUN.X", set);
    // There is no RUN.MDM yet, so the .X file is read in spite of the extension. Times 0 to 3 give
    // four frames.
    Motion3D* open = Keep(Motion3D_Open("run.mdm", 0));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->frameCount, 4);
    EXPECT_EQ(open->tracks[0].target, nullptr);

    Model* model = Build_Model({"leg"});
    Motion3D* bound = Keep(Motion3D_Load(model, "RUN"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->model, model);
    // Motion3D_Load leaves a track without a matching frame unbound, whereas X_Load_Motion with a
    // model refuses the whole set.
    EXPECT_EQ(bound->tracks[0].target, nullptr);
    EXPECT_EQ(bound->tracks[1].target, &Model_Find_Frame(model, "leg")->current);
    // The test gets no pointer to this motion, so Model_Free has to release it for the heap check
    // in TearDown to pass.
    EXPECT_EQ(Model_Add_Motion(model, "run"), 1);

    // An .MDM of the same name comes first.
    MdmWriter mdm;
    mdm.frame_count(7).track("arm").key(std::nullopt, MdmTranslation{1, 1, 1});
    ASSERT_TRUE(mdm.save(dir.file("RUN.MDM")));
    Motion3D* first = Keep(Motion3D_Open("run", 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frameCount, 7);
}

TEST_F(XMotionTest, AReferenceToAnUnnamedFrameIsReported) {
    XFrame unnamed;
    unnamed.guid = "01234567-89AB-CDEF-0123-456789ABCDEF";
    XAnimationSet set;
    set.animations = {Moving("", {2})};
    // The frame is found by its GUID but has no name to give the track, which is reported yet does
    // not stop the load.
    set.animations[0].frameGuid = unnamed.guid;
    ASSERT_TRUE(XWriter().frame(unnamed).animation_set(set).save(dir.file("ANON.X")));
    testing::internal::CaptureStdout();
    Motion3D* m = Keep(X_Load_Motion(nullptr, "ANON"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Empty animation reference name\n");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->tracks[0].name, "");
}

TEST_F(XMotionTest, SetsThatCannotBeReadGiveNoMotion) {
    XAnimationSet good;
    good.animations = {Moving("arm", {1})};
    XAnimationSet dangling;
    dangling.animations = {Moving("hand", {1})};
    // This model has no arm, so the good set fails on binding alone. The other cases pass no
    // model, which leaves the file as the only cause; the unreadable key, for one, announces three
    // values and gives two.
    Model* model = Build_Model({"leg"});
    struct Case {
        const char* what;
        std::string text;
        Model* model;
    } cases[] = {
        {"a frame the model lacks", XWriter().frame(X_Frame("arm")).animation_set(good).str(),
         model},
        {"a frame the file lacks", XWriter().frame(X_Frame("arm")).animation_set(dangling).str(),
         nullptr},
        {"no animation set", XWriter().frame(X_Frame("arm")).str(), nullptr},
        {"another object in the set",
         XWriter().frame(X_Frame("arm")).raw("AnimationSet { Frame { } }").str(), nullptr},
        {"a key that cannot be read",
         XWriter()
             .frame(X_Frame("arm"))
             .raw("AnimationSet { Animation { { arm } "
                  "AnimationKey { 2; 1; 0; 3; 1;2;; } } }")
             .str(),
         nullptr},
        {"a binary file",
         XWriter().header("xof 0302bin 0032").frame(X_Frame("arm")).animation_set(good).str(),
         nullptr},
    };
    for (const Case& c : cases) {
        dir.write("BAD.X", c.text);
        EXPECT_EQ(Keep(X_Load_Motion(c.model, "BAD")), nullptr) << c.what;
    }
    // NAME.X with its terminator fits in 100 bytes.
    Write(std::string(98, 'n') + ".X", good);
    // 98 + 2 + 1 = 101 bytes are one too many, while 97 characters make exactly 100. The length
    // counts after the extension is replaced, since 97 characters plus .MDM would not fit either.
    EXPECT_EQ(X_Load_Motion(nullptr, std::string(98, 'n').c_str()), nullptr);
    Write(std::string(97, 'n') + ".X", good);
    EXPECT_NE(Keep(X_Load_Motion(nullptr, (std::string(97, 'n') + ".MDM").c_str())), nullptr);
}

}  // namespace
