// The null output device and the sound library's test controls. The null
// device mixes into memory, up to the millisecond clock (driven in tests),
// and records every start and end of a voice.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct NullSoundEvent {
    bool start = false;  // start, else end
    i32 voice = 0;       // the handle's number
    bool positional = false;
    const void* file = nullptr;  // the data the voice plays (its file or first buffer)
    u32 fileBytes = 0;           // its size
    i32 volume = 0;
    i32 pan = 0;
    float x = 0, y = 0, z = 0;
};

// The null device is used unless the sdl2 backend runs; TORV_AUDIO=null
// forces it.
std::vector<NullSoundEvent> Null_Sound_Events();
void Null_Sound_Clear_Events();
// Mixes frames now (as if the clock moved on) and returns them, 16-bit
// stereo interleaved.
std::vector<i16> Null_Sound_Mix(u32 frames);
// Keep what the device mixes up to the clock, and take it.
void Null_Sound_Capture(bool on);
std::vector<i16> Null_Sound_Take_Output();
// Every frame mixed so far that was not silent (a count).
u64 Null_Sound_Audible_Frames();

// The 3D providers the library offers (default: "Fast 2D" alone).
void Platform_Sound_Set_Providers(const std::vector<std::string>& names);
// Whether the opening of the output fails (a machine without audio).
void Platform_Sound_Fail_Output(bool fail);
// Manual timers run only when fired: every started timer's callback once,
// on the caller's thread.
void Platform_Sound_Manual_Timers(bool manual);
void Platform_Sound_Fire_Timers();
