/*
 * Builds tracks from sparse timed keys and checks that they come out as one key per frame, that
 * tracks of unequal length are brought to one length, and that the motion registry ends the
 * program once it is full. The fixture opens a heap before each build and closes it afterwards, so
 * nothing made in one test survives into the next. The registry test sets up its own heap inside a
 * child process, because the result it waits for is the end of that process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/memory/heap.h"
#include "platform/process.h"
#include "render3d/models/motion.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/mdm_writer.h"

namespace {

class MotionBuildTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(Init_Mem(4 << 20, 4 << 20, 4000), 0u); }
    void TearDown() override { End_Mem(); }
};

TEST_F(MotionBuildTest, TimedKeysBecomeOneCompleteKeyPerFrame) {
    // A quarter turn about z, then none.
    TimedKey turns[] = {{2, {0.70710678f, 0, 0, 0.70710678f}}, {5, {1, 0, 0, 0}}};
    TimedKey moves[] = {{0, {1, 2, 3}}, {9, {4, 5, 6}}};
    TimedKey scales[] = {{20, {2, 2, 2}}};
    // The second value is the number of keys in the array. The first goes with the kind of list: 0
    // for rotation, 1 for scale and 2 for position.
    TimedKeyList rotation{0, 2, turns}, position{2, 2, moves}, scale{1, 1, scales};
    Matrix34 target;
    MotionTrack track{};
    std::string longName(40, 'x');
    MotionTrack_Build(&track, longName.c_str(), &target, &rotation, &position, &scale);

    EXPECT_EQ(track.target, &target);
    // The 40 characters given are cut to 29 plus a terminator, which matches the 30-byte track
    // name of the file format.
    EXPECT_EQ(std::strlen(track.name), 29u);
    // One more than the last time of any list, scale included.
    EXPECT_EQ(track.keyCount, 21);
    ASSERT_NE(track.keys, nullptr);
    // Frames up to a key's time take that key; frames after the last take the last.
    const float* r0 = track.keys[0].rotation;
    // The quaternion is stored with its scalar first. With w = z = 0.7071, element 1 is 2(xy - wz)
    // = -1, element 3 is 2(xy + wz) = 1 and element 0 is 1 - 2zz = 0.
    EXPECT_NEAR(r0[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r0[1], -1.0f, 1e-6f);
    EXPECT_NEAR(r0[3], 1.0f, 1e-6f);
    EXPECT_NEAR(r0[8], 1.0f, 1e-6f);
    EXPECT_NEAR(track.keys[2].rotation[1], -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(track.keys[3].rotation[0], 1.0f);
    // Frame 129 lies far past the 21 counted keys and still holds the last key, so the table is
    // filled beyond keyCount.
    EXPECT_FLOAT_EQ(track.keys[129].rotation[0], 1.0f);
    EXPECT_FLOAT_EQ(track.keys[0].translation[0], 1.0f);
    EXPECT_FLOAT_EQ(track.keys[1].translation[2], 6.0f);
    EXPECT_FLOAT_EQ(track.keys[129].translation[1], 5.0f);

    // Rebuilding without lists leaves keys without rotation or translation.
    MotionTrack_Build(&track, "again", nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(track.keyCount, 0);
    EXPECT_EQ(track.keys[0].rotation, nullptr);
    EXPECT_STREQ(track.name, "again");

    // Equalizing gives every track the largest key count.
    auto* tracks = static_cast<MotionTrack*>(New_Mem(2 * sizeof(MotionTrack)));
    std::memset(tracks, 0, 2 * sizeof(MotionTrack));
    // The struct copy shares its key table with the local track. From here on the copy belongs to
    // the motion, and the local one must not be used to release the same keys.
    tracks[0] = track;
    TimedKey one[] = {{6, {0, 0, 0}}};
    TimedKeyList shortList{2, 1, one};
    MotionTrack_Build(&tracks[1], "b", nullptr, nullptr, &shortList, nullptr);
    EXPECT_EQ(tracks[1].keyCount, 7);
    Motion3D motion{};
    Motion3D_Set_Tracks(&motion, 2, tracks);
    Motion3D_Equalize(&motion);
    EXPECT_EQ(motion.frameCount, 7);
    EXPECT_EQ(tracks[0].keyCount, 7);
    Motion3D_Destroy(&motion);
}

TEST(MotionRegistryFull, The1001stNameEndsTheProgram) {
    TempDir dir(true);
    ChildResult r = Run_In_Child([&] {
        Init_Mem(16 << 20, 16 << 20, 8000);
        const std::string bytes = MdmWriter().str();
        // One file more than the registry holds, so the last name fails for want of room and not
        // for want of a file.
        for (int i = 0; i <= MOTION_REGISTRY_SIZE; ++i)
            dir.write("M" + std::to_string(i) + ".MDM", bytes);
        for (int i = 0; i < MOTION_REGISTRY_SIZE; ++i)
            if (Motion3D_Register(("m" + std::to_string(i)).c_str()) != 1000 + i) std::exit(20);
        // Names already registered still answer.
        if (Motion3D_Register("M999") != 1999) std::exit(21);
        Motion3D_Register("m1000");
        std::exit(0);
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_NE(r.err.find("Library Error# 02000040"), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("ORLA0000.TXT"), "Lib System error: #2000040\n");
}

}  // namespace
