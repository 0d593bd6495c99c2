#include "engine/base/engine_clock.h"

#include "platform/clock.h"

EngineClockState EngineClock;

void Engine_Clock_Start(u32 fps) {
    EngineClock.fps = fps;
    EngineClock.msPerFrame = 1000 / fps;
    EngineClock.running = 1;
    EngineClock.stamp = {0, 0};
    EngineClock.baseTime = timeGetTime();
}

void Engine_Clock_Stop() {
    EngineClock.running = 0;
}

void Timer_Tick() {
    u32 now = timeGetTime();
    if (!EngineClock.running) EngineClock.baseTime = now;
    u32 elapsed = now - EngineClock.baseTime;  // unsigned: right across the 2^32 wrap
    if (elapsed < EngineClock.msPerFrame) return;
    // A rate above 1000 gives 0 ms per frame; count one frame per tick then
    // rather than divide by zero.
    u32 frames = EngineClock.msPerFrame ? elapsed / EngineClock.msPerFrame : 1;
    EngineClock.stamp.frame += frames;
    if (EngineClock.stamp.frame >= EngineClock.fps) {
        EngineClock.stamp.seconds += EngineClock.stamp.frame / EngineClock.fps;
        EngineClock.stamp.frame %= EngineClock.fps;
    }
    // The remainder is dropped on purpose: uneven polling counts fewer frames.
    EngineClock.baseTime = now;
}

u32 Get_Frame_Rate() {
    return EngineClock.fps;
}

i32 Set_Frame_Rate(u32 fps) {
    if (fps == 0) return 0;
    EngineClock.fps = fps;
    EngineClock.msPerFrame = 1000 / fps;
    return 1;
}

i32 Timer_Frames_Since(u32 seconds, u32 frame) {
    return static_cast<i32>((EngineClock.stamp.seconds - seconds) * EngineClock.fps +
                            EngineClock.stamp.frame - frame);
}
