// The sound library the game plays through: one digital output of 22,050 Hz
// 16-bit stereo, 2D samples, 3D samples of the one positional provider
// "Fast 2D", double-buffered streams, WAV inspection with IMA ADPCM
// decompression, and timers. Our own mixer does the work; the backend gives
// it an output (SDL's audio device, or a null device that mixes into memory).
//
// Every call may be made from the game or from a timer callback: the mixer's
// state sits behind one lock, which the output's thread takes as well.
#pragma once

#include "platform/types.h"

struct DigitalDriver;
struct SampleVoice;
struct Sample3DVoice;
struct SoundTimer;

using HDIGDRIVER = DigitalDriver*;
using HSAMPLE = SampleVoice*;
using H3DSAMPLE = Sample3DVoice*;
using HPROVIDER = i32;
using HPROENUM = i32;
using HTIMER = i32;
using M3DRESULT = i32;

constexpr HPROENUM HPROENUM_FIRST = 0;
constexpr M3DRESULT M3D_NOERR = 0;

// Sample status.
constexpr u32 SMP_FREE = 1;
constexpr u32 SMP_DONE = 2;
constexpr u32 SMP_PLAYING = 4;
constexpr u32 SMP_STOPPED = 8;

// Sample data types of a raw (stream) sample, and the signed-data flag.
constexpr i32 DIG_F_MONO_8 = 0;
constexpr i32 DIG_F_MONO_16 = 1;
constexpr i32 DIG_F_STEREO_8 = 2;
constexpr i32 DIG_F_STEREO_16 = 3;
constexpr u32 DIG_PCM_SIGN = 1;

// WAV data formats AIL_WAV_info reports.
constexpr i32 WAVE_FORMAT_PCM = 1;
constexpr i32 WAVE_FORMAT_IMA_ADPCM = 17;

// The output every driver plays at.
constexpr i32 SOUND_OUTPUT_RATE = 22050;

struct PCMWAVEFORMAT {
    u16 wFormatTag;
    u16 nChannels;
    u32 nSamplesPerSec;
    u32 nAvgBytesPerSec;
    u16 nBlockAlign;
    u16 wBitsPerSample;
};

// What AIL_WAV_info finds in a WAV file held in memory.
struct AILSOUNDINFO {
    i32 format;  // WAVE_FORMAT_PCM or WAVE_FORMAT_IMA_ADPCM
    const void* data_ptr;
    u32 data_len;  // bytes of the data chunk
    u32 rate;
    i32 bits;                 // 8 or 16 for PCM, 4 for ADPCM
    i32 channels;             // 1 or 2
    u32 samples;              // sample frames
    u32 block_size;           // ADPCM block bytes (the block align)
    const void* initial_ptr;  // the whole file
};

i32 AIL_startup();
void AIL_shutdown();
i32 AIL_set_preference(u32 number, i32 value);

// 0 on success, with the driver in *driver; the format must be the output's.
i32 AIL_waveOutOpen(HDIGDRIVER* driver, void* waveOut, i32 deviceId, const PCMWAVEFORMAT* format);
void AIL_waveOutClose(HDIGDRIVER driver);

// Locked memory of the sound library (plain heap memory here).
void* AIL_mem_alloc_lock(u32 bytes);
void AIL_mem_free_lock(void* p);

// 1 and the description when the bytes are a well-formed PCM or IMA ADPCM
// WAV file (every chunk inside the size); 0 otherwise.
i32 AIL_WAV_info(const void* file, u32 size, AILSOUNDINFO* info);
// Decompresses IMA ADPCM into a 16-bit PCM WAV file in locked memory: 1 and
// the file, 0 when the data is not ADPCM or no memory is left.
i32 AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** outFile, u32* outSize);

// 2D samples of a driver.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);
void AIL_release_sample_handle(HSAMPLE s);
void AIL_init_sample(HSAMPLE s);
// Attaches a WAV file (PCM or ADPCM) of size bytes; 1 on success. The file
// must stay valid while the sample uses it.
i32 AIL_set_sample_file(HSAMPLE s, const void* file, u32 size);
// Raw data: a type of DIG_F_*, flags DIG_PCM_SIGN for signed data.
void AIL_set_sample_type(HSAMPLE s, i32 format, u32 flags);
void AIL_set_sample_playback_rate(HSAMPLE s, i32 rate);
// 0 loops forever, n plays n times.
void AIL_set_sample_loop_count(HSAMPLE s, i32 count);
void AIL_set_sample_volume(HSAMPLE s, i32 volume);  // 0..127
void AIL_set_sample_pan(HSAMPLE s, i32 pan);        // 0 left .. 64 centre .. 127 right
void AIL_start_sample(HSAMPLE s);
void AIL_end_sample(HSAMPLE s);
u32 AIL_sample_status(HSAMPLE s);
i32 AIL_sample_volume(HSAMPLE s);
// The double-buffered stream: the buffer (0 or 1) that may be loaded, or -1.
i32 AIL_sample_buffer_ready(HSAMPLE s);
// Queues bytes of raw data in buffer n and plays on; the data must stay
// valid until the buffer is ready again.
void AIL_load_sample_buffer(HSAMPLE s, i32 n, const void* data, u32 bytes);

// 3D providers and their samples.
i32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, const char** name);
M3DRESULT AIL_open_3D_provider(HPROVIDER provider);
void AIL_close_3D_provider(HPROVIDER provider);
// A provider attribute by name; "EAX environment selection" is -1 (none).
void AIL_3D_provider_attribute(HPROVIDER provider, const char* name, void* value);
H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER provider);
void AIL_release_3D_sample_handle(H3DSAMPLE s);
// 1 on success; the file as for AIL_set_sample_file.
i32 AIL_set_3D_sample_file(H3DSAMPLE s, const void* file, u32 size);
void AIL_set_3D_sample_loop_count(H3DSAMPLE s, i32 count);
void AIL_set_3D_sample_volume(H3DSAMPLE s, i32 volume);
void AIL_set_3D_position(H3DSAMPLE s, float x, float y, float z);
// Beyond maxDist silent, within minDist full; the other two shape the fall.
void AIL_set_3D_sample_distances(H3DSAMPLE s, float maxDist, float minDist, float rolloff,
                                 float spread);
void AIL_start_3D_sample(H3DSAMPLE s);
void AIL_end_3D_sample(H3DSAMPLE s);
u32 AIL_3D_sample_status(H3DSAMPLE s);

// Timers: the callback runs on the timer thread with the user value.
using AILTIMERCB = void (*)(u32 user);
HTIMER AIL_register_timer(AILTIMERCB callback);
void AIL_set_timer_user(HTIMER timer, u32 user);
void AIL_set_timer_frequency(HTIMER timer, u32 hertz);
void AIL_start_timer(HTIMER timer);
void AIL_stop_timer(HTIMER timer);
void AIL_release_timer_handle(HTIMER timer);
