/*
 * Checks that a driven clock moves by the amounts given to Platform_Clock_Advance and Sleep,
 * wrapping at 32 bits, and that the real clock moves on during a Sleep.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(PlatformClock, DrivenClockMovesOnlyWhenTold) {
    Platform_Clock_Drive(0xFFFFFFF0u);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
    Platform_Clock_Advance(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);  // wrapped at 2^32
    Sleep(1000);                      // a driven clock advances instead of waiting
    EXPECT_EQ(timeGetTime(), 0x10u + 1000u);
    Platform_Clock_Release();
    EXPECT_FALSE(Platform_Clock_Is_Driven());
}

TEST(PlatformClock, RealClockIsMonotonic) {
    u32 a = timeGetTime();
    Sleep(5);
    u32 b = timeGetTime();
    // The unsigned difference stays right even if the counter wraps between the two readings.
    EXPECT_GE(b - a, 4u);
}
