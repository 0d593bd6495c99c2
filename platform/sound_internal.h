// The mixer's state, shared by the sound library's files. Everything here is
// guarded by Sound_Lock().
#pragma once

#include <mutex>
#include <vector>

#include "platform/sound.h"

// Decoded form of a WAV or raw data block the mixer can read frames from.
struct SoundData {
    const u8* bytes = nullptr;
    u32 frames = 0;
    i32 channels = 1;
    i32 bits = 16;
    bool isSigned = true;
    u32 rate = SOUND_OUTPUT_RATE;
};

struct StreamBuffer {
    const u8* data = nullptr;
    u32 bytes = 0;
    bool queued = false;
};

struct SampleVoice {
    bool allocated = false;
    bool positional = false;
    u32 status = SMP_FREE;
    SoundData data;
    // The file attached (null for a stream).
    const void* file = nullptr;
    u32 fileBytes = 0;
    // ADPCM files are decoded into here when attached.
    std::vector<i16> decoded;
    u64 position = 0;  // frames, 16.16 fixed point
    i32 loopCount = 1;
    i32 volume = 127;
    i32 pan = 64;
    // Raw type of a stream; its two buffers and the one playing (-1 none).
    i32 rawFormat = DIG_F_MONO_16;
    u32 rawFlags = DIG_PCM_SIGN;
    u32 rawRate = SOUND_OUTPUT_RATE;
    bool streaming = false;
    StreamBuffer buffers[2];
    i32 playing = -1;
    // Positional set-up.
    float x = 0, y = 0, z = 0;
    float maxDist = 1, minDist = 1;
    // The handle's number, as the null device records it.
    i32 index = 0;
};

struct Sample3DVoice : SampleVoice {};

constexpr i32 SOUND_VOICE_COUNT = 48;

std::mutex& Sound_Lock();
// The voice pool; handles point into it.
Sample3DVoice* Sound_Voices();
// Mixes frames of 16-bit stereo into out (2 x frames values).
void Sound_Mix_Locked(i16* out, u32 frames);
// The voice calls both kinds of handle share.
HSAMPLE Sound_Allocate_Voice_Locked(bool positional);
i32 Sound_Attach_File_Locked(SampleVoice* v, const void* file, u32 size);
void Sound_Start_Locked(SampleVoice* v);
void Sound_End_Locked(SampleVoice* v);
u32 Sound_Status_Locked(SampleVoice* v);
// Ends every voice and forgets every stream (the output closes).
void Sound_Reset_Voices_Locked();
// The volume and pan a voice sounds with (positional voices by their place).
void Sound_Voice_Gains(const SampleVoice& v, i32* volume, i32* pan);

// The output devices. The null device mixes on demand, up to the clock.
bool Sound_Output_Is_Null();
void Null_Device_Open_Locked();
void Null_Device_Close_Locked();
void Null_Device_Catch_Up_Locked();
void Null_Device_Record_Locked(bool start, const SampleVoice& v);

#ifdef TORV_HAVE_SDL2
bool Sdl2_Audio_Open();
void Sdl2_Audio_Close();
#endif

void Sound_Timers_Shutdown();
