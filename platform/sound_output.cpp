/*
 * Opens and closes the single digital output and implements the null device, which has no thread
 * of its own. An open takes the replayed, null or SDL2 path and clears the voices. The null device
 * then mixes on demand: the test queries for events, output and audible frames first catch it up
 * with the clock. Sound_Lock guards the state, and functions ending in _Locked expect the caller
 * to hold it already.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/seam.h"
#include "platform/sound_internal.h"
#include "platform/sound_null.h"

struct DigitalDriver {
    bool open = false;
};

namespace {

enum class Output { None, Null, Sdl2 };

DigitalDriver g_driver;
Output g_output = Output::None;
bool g_failOutput = false;

// The null device: the clock's milliseconds and the frames mixed for them.
u32 g_lastMs = 0;
u64 g_elapsedMs = 0;
u64 g_mixedFrames = 0;
bool g_capture = false;
// Kept past the statics' end, like the mixer's state.
std::vector<i16>& g_captured = *new std::vector<i16>;
std::vector<NullSoundEvent>& g_events = *new std::vector<NullSoundEvent>;
u64 g_audible = 0;

constexpr u32 NULL_CHUNK_FRAMES = 4096;
constexpr u64 NULL_CATCH_UP_MAX_FRAMES = 60ull * SOUND_OUTPUT_RATE;

// Mixes in pieces so that the scratch buffer stays bounded: 10000 frames go as 4096, 4096 and
// 1808. The buffer is one static, so the lock must be held for the whole run.
void Null_Mix_Frames_Locked(u32 frames, std::vector<i16>* keep) {
    static auto* scratch = new std::vector<i16>;
    std::vector<i16>& chunk = *scratch;
    while (frames > 0) {
        const u32 n = frames < NULL_CHUNK_FRAMES ? frames : NULL_CHUNK_FRAMES;
        chunk.resize(static_cast<std::size_t>(n) * 2);
        Sound_Mix_Locked(chunk.data(), n);
        for (u32 f = 0; f < n; ++f)
            if (chunk[2 * f] != 0 || chunk[2 * f + 1] != 0) ++g_audible;
        if (keep) keep->insert(keep->end(), chunk.begin(), chunk.end());
        frames -= n;
    }
}

bool Want_Sdl2() {
    const char* forced = std::getenv("TORV_AUDIO");
    if (forced && std::strcmp(forced, "null") == 0) return false;
    return std::strcmp(Platform_Backend().Name(), "sdl2") == 0;
}

}  // namespace

bool Sound_Output_Is_Null() {
    return g_output == Output::Null;
}

void Null_Device_Open_Locked() {
    g_output = Output::Null;
    g_lastMs = Platform_Clock_Unseen();
    g_elapsedMs = 0;
    g_mixedFrames = 0;
}

void Null_Device_Close_Locked() {
    // Must come before g_output changes, since the catch-up returns at once unless the output is
    // Null.
    Null_Device_Catch_Up_Locked();
    g_output = Output::None;
}

void Null_Device_Catch_Up_Locked() {
    if (g_output != Output::Null) return;
    const u32 now = Platform_Clock_Unseen();
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 4 gives 10 ms.
    g_elapsedMs += static_cast<u32>(now - g_lastMs);
    g_lastMs = now;
    // Taken from the total, not per call, so rounding losses don't add up: at a rate of 22050,
    // twenty steps of 1 ms reach 441 frames, where rounding each step would give 440.
    const u64 target = g_elapsedMs * SOUND_OUTPUT_RATE / 1000;
    if (target <= g_mixedFrames) return;
    // A clock that jumped (or was set back) is followed, not mixed for: a
    // minute is more than any voice still has to play.
    const u64 frames = std::min<u64>(target - g_mixedFrames, NULL_CATCH_UP_MAX_FRAMES);
    // The full target is booked even when the mixing was capped, so the skipped frames aren't made
    // up later.
    g_mixedFrames = target;
    Null_Mix_Frames_Locked(static_cast<u32>(frames), g_capture ? &g_captured : nullptr);
}

void Null_Device_Record_Locked(bool start, const SampleVoice& v) {
    NullSoundEvent e;
    e.start = start;
    e.voice = v.index;
    e.positional = v.positional;
    e.file = v.streaming ? static_cast<const void*>(v.data.bytes) : v.file;
    // A streaming voice whose playing is negative reports buffer 0, which keeps the index in
    // range.
    e.fileBytes = v.streaming ? v.buffers[v.playing < 0 ? 0 : v.playing].bytes : v.fileBytes;
    e.volume = v.volume;
    e.pan = v.positional ? 64 : v.pan;
    if (v.positional) Sound_Voice_Gains(v, &e.volume, &e.pan);
    e.x = v.x;
    e.y = v.y;
    e.z = v.z;
    // A long run keeps its latest events only.
    if (g_events.size() >= 100000) g_events.erase(g_events.begin(), g_events.begin() + 50000);
    g_events.push_back(e);
}

std::vector<NullSoundEvent> Null_Sound_Events() {
    std::lock_guard<std::mutex> g(Sound_Lock());
    Null_Device_Catch_Up_Locked();
    return g_events;
}

void Null_Sound_Clear_Events() {
    std::lock_guard<std::mutex> g(Sound_Lock());
    // No catch-up here, so a later one may still add events for time that passed before the clear.
    g_events.clear();
}

std::vector<i16> Null_Sound_Mix(u32 frames) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    std::vector<i16> out;
    // Leaves g_mixedFrames and the capture buffer alone: the next catch-up still mixes all the
    // time the clock has moved.
    Null_Mix_Frames_Locked(frames, &out);
    return out;
}

void Null_Sound_Capture(bool on) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    g_capture = on;
}

std::vector<i16> Null_Sound_Take_Output() {
    std::lock_guard<std::mutex> g(Sound_Lock());
    Null_Device_Catch_Up_Locked();
    std::vector<i16> out;
    out.swap(g_captured);
    return out;
}

u64 Null_Sound_Audible_Frames() {
    std::lock_guard<std::mutex> g(Sound_Lock());
    Null_Device_Catch_Up_Locked();
    return g_audible;
}

void Platform_Sound_Fail_Output(bool fail) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    g_failOutput = fail;
}

i32 AIL_startup() {
    return 1;
}

void AIL_shutdown() {
    // The timer thread is joined before the output closes, so its callbacks can't run during the
    // close.
    Sound_Timers_Shutdown();
    if (g_driver.open) AIL_waveOutClose(&g_driver);
}

i32 AIL_set_preference(u32, i32) {
    return 0;
}

namespace {

i32 Open_Null_Locked(HDIGDRIVER* driver) {
    Sound_Reset_Voices_Locked();
    Null_Device_Open_Locked();
    g_driver.open = true;
    *driver = &g_driver;
    return 0;
}

// Returns 0 for success and -1 for refusal. SDL2 is opened outside the lock, and if that fails
// there is no fall back to the null device.
i32 Open_Live(HDIGDRIVER* driver) {
    const bool sdl = Want_Sdl2();
    {
        std::lock_guard<std::mutex> g(Sound_Lock());
        if (g_driver.open || g_failOutput) return -1;
        if (!sdl) return Open_Null_Locked(driver);
        Sound_Reset_Voices_Locked();
    }
#ifdef TORV_HAVE_SDL2
    if (Sdl2_Audio_Open()) {
        std::lock_guard<std::mutex> g(Sound_Lock());
        g_output = Output::Sdl2;
        g_driver.open = true;
        *driver = &g_driver;
        return 0;
    }
#endif
    return -1;
}

// A replay has no window and no speakers: the run's output, if it opened,
// is the null device here, and an output the run was refused stays shut.
i32 Open_As_Recorded(HDIGDRIVER* driver) {
    SeamValue v;
    Platform_Seam_Pass(SeamKind::SoundOutput, &v);
    if (!v.value) return -1;
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (g_driver.open) return -1;
    return Open_Null_Locked(driver);
}

}  // namespace

i32 AIL_waveOutOpen(HDIGDRIVER* driver, void*, i32 deviceId, const PCMWAVEFORMAT* format) {
    if (!driver || !format || deviceId != 0) return -1;
    // Nothing is converted, so only 16-bit stereo PCM at the output's own rate is accepted. A
    // refusal here comes before the seam, so it passes no value there, live or in replay.
    if (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels != 2 ||
        format->nSamplesPerSec != SOUND_OUTPUT_RATE || format->wBitsPerSample != 16)
        return -1;
    if (Platform_Seam_Replaying()) return Open_As_Recorded(driver);
    const i32 r = Open_Live(driver);
    SeamValue v;
    v.value = r == 0 ? 1 : 0;
    Platform_Seam_Pass(SeamKind::SoundOutput, &v);
    return r;
}

void AIL_waveOutClose(HDIGDRIVER driver) {
    if (driver != &g_driver || !g_driver.open) return;
#ifdef TORV_HAVE_SDL2
    if (g_output == Output::Sdl2) Sdl2_Audio_Close();
#endif
    std::lock_guard<std::mutex> g(Sound_Lock());
    // The final catch-up inside needs the voices as they are, so it precedes their reset.
    if (g_output == Output::Null) Null_Device_Close_Locked();
    g_output = Output::None;
    Sound_Reset_Voices_Locked();
    g_driver.open = false;
}
