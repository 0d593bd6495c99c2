// The engine frame clock: a polled counter of frames at a settable rate.
#pragma once

#include "platform/types.h"

// The clock stamp the game reads after Timer_Tick and saves whole (8 bytes:
// seconds, then the frame within the second).
struct ClockStamp {
    u32 seconds;
    u32 frame;
};

struct EngineClockState {
    u32 fps = 32;
    u32 msPerFrame = 31;
    u32 baseTime = 0;
    ClockStamp stamp{0, 0};
    u8 running = 0;
};

extern EngineClockState EngineClock;

void Timer_Tick();
u32 Get_Frame_Rate();
i32 Set_Frame_Rate(u32 fps);
i32 Timer_Frames_Since(u32 seconds, u32 frame);

// Used by Engine_Init and Engine_Shutdown.
void Engine_Clock_Start(u32 fps);
void Engine_Clock_Stop();
