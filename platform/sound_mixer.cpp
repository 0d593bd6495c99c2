/*
 * Mixes the voices of one fixed pool into 16-bit stereo. Files and stream buffers both become a
 * SoundData, which Mix_Voice steps through at the data's rate, adding into 32-bit sums that
 * Sound_Mix_Locked clamps at the end. When the data runs out, At_End loops, switches stream
 * buffers or finishes the voice. Functions ending in _Locked expect the caller to hold
 * Sound_Lock(), while the handle calls below take it themselves; the mutex is not recursive, so
 * code that holds it must not call them.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sound_internal.h"
#include "platform/sound_wav.h"

namespace {

// The mixer's state is made once and never destroyed: the output's thread
// may still mix while the program ends.
std::array<Sample3DVoice, SOUND_VOICE_COUNT>& Pool() {
    static auto* pool = [] {
        auto* p = new std::array<Sample3DVoice, SOUND_VOICE_COUNT>;
        // The number is given once here, so code that resets a voice has to carry it over.
        for (i32 k = 0; k < SOUND_VOICE_COUNT; ++k) (*p)[k].index = k;
        return p;
    }();
    return *pool;
}

// The 16.16 distance between output frames: a rate of 22050 gives 0x10000, 11025 gives 0x8000, so
// each frame sounds twice, and 44100 gives 0x20000, so every other one is skipped. The shift is
// done in 64 bits because rates from 65536 up would overflow 32.
u32 Step_Of(u32 rate) {
    return static_cast<u32>((static_cast<u64>(rate) << 16) / SOUND_OUTPUT_RATE);
}

// One frame of the data as 16-bit values.
void Frame_At(const SoundData& d, u32 frame, i32* left, i32* right) {
    const u32 bytesPerValue = static_cast<u32>(d.bits / 8);
    const u8* p = d.bytes + static_cast<u64>(frame) * bytesPerValue * d.channels;
    auto value = [&](const u8* q) -> i32 {
        // The bytes are joined low byte first, so the data need not be aligned. 8-bit values are
        // scaled to the 16-bit range: signed -128 and unsigned 0 both give -32768, and unsigned
        // 128 gives 0.
        if (bytesPerValue == 2) return static_cast<i16>(static_cast<u16>(q[0] | (q[1] << 8)));
        return d.isSigned ? static_cast<i8>(q[0]) * 256 : (static_cast<i32>(q[0]) - 128) * 256;
    };
    *left = value(p);
    *right = d.channels == 2 ? value(p + bytesPerValue) : *left;
}

void Set_Stream_Data(SampleVoice* v, const StreamBuffer& b) {
    const i32 channels = v->rawFormat >= DIG_F_STEREO_8 ? 2 : 1;
    const i32 bits = (v->rawFormat == DIG_F_MONO_16 || v->rawFormat == DIG_F_STEREO_16) ? 16 : 8;
    v->data.bytes = b.data;
    v->data.channels = channels;
    v->data.bits = bits;
    v->data.isSigned = bits == 16 || (v->rawFlags & DIG_PCM_SIGN);
    v->data.rate = v->rawRate;
    // 4096 bytes of 16-bit stereo make 1024 frames; bytes left over at the end that fill no whole
    // frame are not played.
    v->data.frames = b.bytes / static_cast<u32>(channels * bits / 8);
    v->position = 0;
}

void Finish(SampleVoice* v) {
    v->status = SMP_DONE;
    if (Sound_Output_Is_Null()) Null_Device_Record_Locked(false, *v);
}

// The end of the data: loop, go on with the next stream buffer, or finish.
void At_End(SampleVoice* v) {
    if (v->streaming) {
        // Releases the buffer just played, which lets AIL_sample_buffer_ready offer it for loading
        // again.
        if (v->playing >= 0) v->buffers[v->playing].queued = false;
        const i32 next = v->playing < 0 ? 0 : 1 - v->playing;
        if (v->buffers[next].queued) {
            v->playing = next;
            Set_Stream_Data(v, v->buffers[next]);
            return;
        }
        v->playing = -1;
        Finish(v);
        return;
    }
    // A count of 3 goes to 2 and then 1 at the first two ends, and the third end finishes the
    // voice. A count of 0 is never lowered.
    if (v->loopCount == 0 || v->loopCount > 1) {
        if (v->loopCount > 1) --v->loopCount;
        v->position = 0;
        return;
    }
    Finish(v);
}

// 16-bit data at the output's rate: a run of frames straight from the data.
// Gains are in 65536ths, so full volume centred adds each value unchanged.
u32 Mix_Run16(SampleVoice* v, i32* acc, u32 frames, i32 gainL, i32 gainR) {
    const u32 at = static_cast<u32>(v->position >> 16);
    // Needs a position inside the data, or the unsigned subtraction would wrap; Mix_Voice checks
    // this before each call.
    const u32 n = std::min(frames, v->data.frames - at);
    const u8* p = v->data.bytes + static_cast<std::size_t>(at) * 2 * v->data.channels;
    auto value = [](const u8* q) { return static_cast<i32>(static_cast<i16>(q[0] | (q[1] << 8))); };
    if (v->data.channels == 2) {
        for (u32 f = 0; f < n; ++f, p += 4) {
            acc[2 * f] += static_cast<i32>((static_cast<i64>(value(p)) * gainL) >> 16);
            acc[2 * f + 1] += static_cast<i32>((static_cast<i64>(value(p + 2)) * gainR) >> 16);
        }
    } else {
        for (u32 f = 0; f < n; ++f, p += 2) {
            const i64 s = value(p);
            acc[2 * f] += static_cast<i32>((s * gainL) >> 16);
            acc[2 * f + 1] += static_cast<i32>((s * gainR) >> 16);
        }
    }
    v->position += static_cast<u64>(n) << 16;
    return n;
}

void Mix_Voice(SampleVoice* v, i32* acc, u32 frames) {
    i32 volume = 0, pan = 64;
    Sound_Voice_Gains(*v, &volume, &pan);
    // Panning lowers only the far side and keeps the near one at 64: pan 64 gives 64 and 64, pan
    // 96 gives 31 and 64, and pan 127 gives 0 and 64.
    const i32 sideL = pan <= 64 ? 64 : (127 - pan) * 64 / 63;
    const i32 sideR = std::min(pan, 64);
    // Volume 127 with a side of 64 gives 65536, and volume 64 with the same side gives 33026,
    // about half.
    const i32 gainL = static_cast<i32>(static_cast<i64>(volume) * sideL * 65536 / (127 * 64));
    const i32 gainR = static_cast<i32>(static_cast<i64>(volume) * sideR * 65536 / (127 * 64));
    for (u32 f = 0; f < frames && v->status == SMP_PLAYING;) {
        const u32 at = static_cast<u32>(v->position >> 16);
        if (at >= v->data.frames || !v->data.bytes) {
            // Afterwards the voice is rewound, has new data or is done. f stays as it is, so a
            // loop or the next buffer goes on at the very next output frame, without a gap.
            At_End(v);
            continue;
        }
        // Worked out on each pass, because At_End may have switched to a stream buffer with
        // another rate.
        const u32 step = Step_Of(v->data.rate);
        // The fast run needs one data frame per output frame and no fraction. A fraction left by
        // an earlier rate stays at this step, so such a voice keeps to the slower path.
        if (step == 0x10000 && v->data.bits == 16 && (v->position & 0xFFFF) == 0) {
            f += Mix_Run16(v, acc + 2 * f, frames - f, gainL, gainR);
            continue;
        }
        i32 l = 0, r = 0;
        // Takes the frame at or just before the position, without interpolating.
        Frame_At(v->data, at, &l, &r);
        acc[2 * f] += static_cast<i32>((static_cast<i64>(l) * gainL) >> 16);
        acc[2 * f + 1] += static_cast<i32>((static_cast<i64>(r) * gainR) >> 16);
        v->position += step;
        ++f;
    }
}

}  // namespace

std::mutex& Sound_Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

Sample3DVoice* Sound_Voices() {
    return Pool().data();
}

void Sound_Voice_Gains(const SampleVoice& v, i32* volume, i32* pan) {
    if (!v.positional) {
        *volume = v.volume;
        *pan = v.pan;
        return;
    }
    // Full within the near distance, falling as near / distance beyond it,
    // silent past the far one; panned by the side offset.
    const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // With x 40, y and z 0, minDist 10, maxDist 100 and volume 100, the gain is 10 / 40, so the
    // volume is 25 and the pan 64 + 25 = 89. The far distance is tested first, so it wins when
    // both distances are equal.
    float gain = 1.0f;
    if (d >= v.maxDist)
        gain = 0.0f;
    else if (d > v.minDist && d > 0)
        gain = v.minDist / d;
    *volume = static_cast<i32>(static_cast<float>(v.volume) * gain);
    const float side = v.maxDist > 0 ? v.x / v.maxDist : 0.0f;
    *pan = std::clamp(64 + static_cast<i32>(side * 63.0f), 0, 127);
}

void Sound_Mix_Locked(i16* out, u32 frames) {
    // Kept between calls so that its memory is reused. 32 bits easily hold the sum of all 48
    // voices, so clamping can wait until the end, where loud mixes saturate instead of wrapping
    // round.
    static auto* accumulator = new std::vector<i32>;
    std::vector<i32>& acc = *accumulator;
    acc.assign(static_cast<std::size_t>(frames) * 2, 0);
    for (auto& v : Pool())
        if (v.allocated && v.status == SMP_PLAYING) Mix_Voice(&v, acc.data(), frames);
    for (std::size_t k = 0; k < acc.size(); ++k)
        out[k] = static_cast<i16>(std::clamp(acc[k], -32768, 32767));
}

void Sound_Reset_Voices_Locked() {
    for (auto& v : Pool()) {
        const i32 index = v.index;
        // Assigning the base part puts every field back to its default, which also marks the voice
        // free. Handles given out earlier still point at the slot.
        static_cast<SampleVoice&>(v) = SampleVoice{};
        v.index = index;
    }
}

HSAMPLE Sound_Allocate_Voice_Locked(bool positional) {
    for (auto& v : Pool()) {
        // 2D and positional handles draw on the same pool, so either kind can use it up for the
        // other; the result is then null.
        if (v.allocated) continue;
        const i32 index = v.index;
        static_cast<SampleVoice&>(v) = SampleVoice{};
        v.index = index;
        v.allocated = true;
        v.positional = positional;
        v.status = SMP_DONE;
        return &v;
    }
    return nullptr;
}

i32 Sound_Attach_File_Locked(SampleVoice* v, const void* file, u32 size) {
    AILSOUNDINFO info{};
    // A file that is refused changes nothing, so the voice keeps the data it had.
    if (!AIL_WAV_info(file, size, &info)) return 0;
    v->streaming = false;
    v->decoded.clear();
    v->file = file;
    v->fileBytes = size;
    v->data = SoundData{};
    v->data.channels = info.channels;
    v->data.rate = info.rate;
    if (info.format == WAVE_FORMAT_IMA_ADPCM) {
        Sound_Decode_Adpcm(info, &v->decoded);
        // Points into the voice's own vector, so decoded must not change while data refers to it.
        // PCM is read straight from the caller's file instead.
        v->data.bytes = reinterpret_cast<const u8*>(v->decoded.data());
        v->data.bits = 16;
        v->data.frames = static_cast<u32>(v->decoded.size() / info.channels);
    } else {
        v->data.bytes = static_cast<const u8*>(info.data_ptr);
        v->data.bits = info.bits;
        // 8-bit WAV data is unsigned, with 128 as silence.
        v->data.isSigned = info.bits == 16;
        v->data.frames = info.samples;
    }
    v->position = 0;
    return 1;
}

void Sound_Start_Locked(SampleVoice* v) {
    // Lets the null device mix up to the present with the old state, before the rewind changes it.
    if (Sound_Output_Is_Null()) Null_Device_Catch_Up_Locked();
    v->position = 0;
    v->status = SMP_PLAYING;
    if (Sound_Output_Is_Null()) Null_Device_Record_Locked(true, *v);
}

void Sound_End_Locked(SampleVoice* v) {
    // Finish runs only for a playing voice, so ending one that is already done records no second
    // stop.
    if (v->status == SMP_PLAYING) Finish(v);
    v->status = SMP_DONE;
}

u32 Sound_Status_Locked(SampleVoice* v) {
    // Without this, a voice whose end the clock has already passed would still read as playing.
    if (Sound_Output_Is_Null()) Null_Device_Catch_Up_Locked();
    return v->status;
}

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) {
    if (!driver) return nullptr;
    std::lock_guard<std::mutex> g(Sound_Lock());
    return Sound_Allocate_Voice_Locked(false);
}

void AIL_release_sample_handle(HSAMPLE s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_End_Locked(s);
    s->allocated = false;
    s->status = SMP_FREE;
}

void AIL_init_sample(HSAMPLE s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    // Ended while its old settings are still in place, since Finish hands the voice to the null
    // device's record.
    Sound_End_Locked(s);
    s->data = SoundData{};
    s->decoded.clear();
    s->streaming = false;
    s->buffers[0] = s->buffers[1] = StreamBuffer{};
    s->playing = -1;
    s->loopCount = 1;
    s->volume = 127;
    s->pan = 64;
    s->rawFormat = DIG_F_MONO_16;
    s->rawFlags = DIG_PCM_SIGN;
    s->rawRate = SOUND_OUTPUT_RATE;
}

i32 AIL_set_sample_file(HSAMPLE s, const void* file, u32 size) {
    if (!s) return 0;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_End_Locked(s);
    return Sound_Attach_File_Locked(s, file, size);
}

void AIL_set_sample_type(HSAMPLE s, i32 format, u32 flags) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    // The raw type is read when a stream buffer begins, so the one now playing keeps its format.
    s->rawFormat = std::clamp(format, DIG_F_MONO_8, DIG_F_STEREO_16);
    s->rawFlags = flags;
}

void AIL_set_sample_playback_rate(HSAMPLE s, i32 rate) {
    if (!s || rate <= 0) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    // rawRate serves the stream buffers to come, and data.rate changes what is attached now.
    // Attaching a file afterwards sets data.rate from its header again.
    s->rawRate = static_cast<u32>(rate);
    s->data.rate = static_cast<u32>(rate);
}

void AIL_set_sample_loop_count(HSAMPLE s, i32 count) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    s->loopCount = std::max(count, 0);
}

void AIL_set_sample_volume(HSAMPLE s, i32 volume) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    s->volume = std::clamp(volume, 0, 127);
}

void AIL_set_sample_pan(HSAMPLE s, i32 pan) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    s->pan = std::clamp(pan, 0, 127);
}

void AIL_start_sample(HSAMPLE s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_Start_Locked(s);
}

void AIL_end_sample(HSAMPLE s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_End_Locked(s);
    // Drops the queued data as well, so both buffers are ready again and the next load starts with
    // a fresh one.
    s->buffers[0] = s->buffers[1] = StreamBuffer{};
    s->playing = -1;
}

u32 AIL_sample_status(HSAMPLE s) {
    if (!s) return SMP_FREE;
    std::lock_guard<std::mutex> g(Sound_Lock());
    return Sound_Status_Locked(s);
}

i32 AIL_sample_volume(HSAMPLE s) {
    if (!s) return 0;
    std::lock_guard<std::mutex> g(Sound_Lock());
    return s->volume;
}

i32 AIL_sample_buffer_ready(HSAMPLE s) {
    if (!s) return -1;
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (Sound_Output_Is_Null()) Null_Device_Catch_Up_Locked();
    // The buffer after the one playing is filled first.
    const i32 first = s->playing < 0 ? 0 : 1 - s->playing;
    // With buffer 0 playing, buffer 1 is offered first, since At_End goes there next; with none
    // playing, buffer 0 comes first.
    if (!s->buffers[first].queued) return first;
    if (!s->buffers[1 - first].queued) return 1 - first;
    return -1;
}

void AIL_load_sample_buffer(HSAMPLE s, i32 n, const void* data, u32 bytes) {
    if (!s || n < 0 || n > 1) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (Sound_Output_Is_Null()) Null_Device_Catch_Up_Locked();
    // An empty buffer is not queued, so the stream finishes once the other one has run out.
    s->buffers[n] = StreamBuffer{static_cast<const u8*>(data), bytes, bytes > 0};
    // An idle voice starts at once with this buffer. A stream that is already playing only has it
    // queued, and At_End picks it up in turn.
    if (!s->streaming || s->status != SMP_PLAYING) {
        s->streaming = true;
        if (bytes == 0) return;
        s->playing = n;
        Set_Stream_Data(s, s->buffers[n]);
        s->status = SMP_PLAYING;
        if (Sound_Output_Is_Null()) Null_Device_Record_Locked(true, *s);
    }
}
