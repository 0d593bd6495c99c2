#include "engine/base/engine_clock.h"

#include <gtest/gtest.h>

#include "engine/base/engine.h"
#include "engine/memory/heap.h"
#include "platform/clock.h"

namespace {

class EngineClockTest : public ::testing::Test {
  protected:
    void SetUp() override { Platform_Clock_Drive(start); }
    void TearDown() override {
        Engine_Shutdown();
        Platform_Clock_Release();
    }
    void Start(u32 fps) {
        u32 total = 0;
        ASSERT_EQ(Engine_Init(&total, 256, 256, 1000, 2, fps, 1), 1);
        // what the heap can hand out of the 256 KB it obtained
        ASSERT_GT(total, 255u * 1024);
        ASSERT_LE(total, 256u * 1024);
        heapBytes = total;
    }
    void At(u32 msAfterStart) {
        Platform_Clock_Set(start + msAfterStart);
        Timer_Tick();
    }
    u32 start = 1000;
    u32 heapBytes = 0;
};

TEST_F(EngineClockTest, StartAndStop) {
    u32 total = 77;
    EXPECT_EQ(Engine_Init(&total, 256, 256, 0, 2, 30, 1), 0);  // no handles
    EXPECT_EQ(total, 0u);
    Start(30);
    EXPECT_EQ(Get_Frame_Rate(), 30u);
    EXPECT_EQ(EngineClock.msPerFrame, 33u);
    total = 77;
    EXPECT_EQ(Engine_Init(&total, 256, 256, 1000, 2, 30, 1), 0);  // already running
    EXPECT_EQ(total, 77u);
    Engine_Shutdown();
    EXPECT_EQ(Mem_Get_Used_Blocks(), 0u);  // the heap is gone

    EXPECT_EQ(Engine_Init(&total, 256, 256, 1000, 2, 0, 1), 0);  // fps 0: the heap stays
    EXPECT_EQ(total, heapBytes);
    u32 a, b, c;
    EXPECT_EQ(Mem_Get_Stats(&a, &b, &c), 1);
    Engine_Shutdown();  // not initialised: leaves the heap alone
    EXPECT_EQ(Mem_Get_Stats(&a, &b, &c), 1);
    End_Mem();
}

TEST_F(EngineClockTest, CountsWholeFramesAndDropsTheRest) {
    Start(30);
    EXPECT_EQ(EngineClock.stamp.seconds, 0u);
    EXPECT_EQ(EngineClock.stamp.frame, 0u);
    At(32);
    EXPECT_EQ(EngineClock.stamp.frame, 0u);  // less than one frame: nothing, base kept
    At(100);
    EXPECT_EQ(EngineClock.stamp.frame, 3u);  // 3 x 33 ms, 1 ms dropped
    At(132);
    EXPECT_EQ(EngineClock.stamp.frame, 3u);  // 32 ms since the last counting tick
    At(133);
    EXPECT_EQ(EngineClock.stamp.frame, 4u);
    At(133 + 33 * 27);
    EXPECT_EQ(EngineClock.stamp.seconds, 1u);
    EXPECT_EQ(EngineClock.stamp.frame, 1u);
    EXPECT_EQ(Timer_Frames_Since(0, 0), 31);
    EXPECT_EQ(Timer_Frames_Since(1, 5), -4);
}

TEST_F(EngineClockTest, FrameRateChanges) {
    Start(30);
    EXPECT_EQ(Set_Frame_Rate(0), 0);
    EXPECT_EQ(Get_Frame_Rate(), 30u);
    EXPECT_EQ(Set_Frame_Rate(36), 1);
    EXPECT_EQ(EngineClock.msPerFrame, 27u);

    EXPECT_EQ(Set_Frame_Rate(100), 1);  // 10 ms a frame
    At(290);
    EXPECT_EQ(EngineClock.stamp.frame, 29u);
    EXPECT_EQ(Set_Frame_Rate(12), 1);  // frame 29 >= 12 is folded by the next counting tick
    EXPECT_EQ(EngineClock.stamp.frame, 29u);
    At(290 + 83);
    EXPECT_EQ(EngineClock.stamp.seconds, 2u);
    EXPECT_EQ(EngineClock.stamp.frame, 6u);
}

TEST_F(EngineClockTest, CountsAcrossTheMillisecondWrap) {
    start = 0xFFFFFF00u;
    Platform_Clock_Set(start);
    Start(30);
    At(0x100 + 65);  // past 2^32
    EXPECT_EQ(EngineClock.stamp.frame, (0x100u + 65) / 33);
    EXPECT_EQ(EngineClock.baseTime, 65u);
}

}  // namespace
