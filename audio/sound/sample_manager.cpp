/*
 * Keeps effect samples in slots by sound id and plays them on a fixed set of channels. A play call
 * checks that the id has a sample, asks FindChannel for a channel and lets Start hand the sample's
 * bytes to it. Each channel owns a 2D and a 3D handle, and Sound_Output_Mode decides which of them
 * is started, queried and ended, so the channels have to be stopped before the mode changes.
 */
#include "audio/sound/sample_manager.h"

#include <cstdlib>

#include "audio/sound/sound_errors.h"
#include "audio/sound/sound_globals.h"
#include "core/shell/fatal_error.h"
#include "platform/clock.h"

SampleManager* Sample_Manager = nullptr;

namespace {

// Voices 1001..5000: the select, order and further voices of the unit rows.
constexpr i32 VOICE_FIRST = 1001;
constexpr i32 VOICE_LAST = 5000;
constexpr i32 VOICE_ROW_MODULUS = 1000;
// A group of channels on one sound with this many gives one up.
constexpr i32 CROWDED_GROUP = 3;
// The product of the two offsets is divided by this for the volume drop.
constexpr i32 PLACED_VOLUME_DIVISOR = 495;
constexpr i32 PAN_CENTRE = 63;
// What every caller passes as the loop argument: play once.
constexpr i32 PLAY_ONCE = 1000;
constexpr i32 LOOP_FOREVER = -1;

// For the library a loop count of 0 means repeat without end, so PLAY_ONCE has to become 1.
i32 Loop_Count(i32 loop) {
    return loop == LOOP_FOREVER ? 0 : 1;
}

i32 Larger_Offset(i32 dx, i32 height) {
    return std::abs(dx) > std::abs(height) ? std::abs(dx) : std::abs(height);
}

}  // namespace

// A playing handle reads these bytes in place, so the channels must be stopped before a sample
// they play is freed.
SoundSample::~SoundSample() {
    AIL_mem_free_lock(data);
}

i32 SampleManager::Init(i32 slotTotal, i32 channelTotal) {
    if (!slots.empty() || slotTotal <= 0 || channelTotal <= 0) System_Error(SOUND_ERR_MANAGER);
    slotCount = slotTotal;
    slots.resize(static_cast<std::size_t>(slotTotal));
    channels.resize(static_cast<std::size_t>(channelTotal));
    for (SoundChannel& c : channels) {
        c.sample = AIL_allocate_sample_handle(Digital_Driver);
        // Both handles are required whatever the output mode, so the driver and a 3D provider must
        // be open before Init.
        c.sample3D = AIL_allocate_3D_sample_handle(Open_Provider);
        if (!c.sample || !c.sample3D) System_Error(SOUND_ERR_MANAGER);
    }
    return 1;
}

void SampleManager::SetSample(i32 id, SoundSample* sample) {
    // A filled slot is fatal here: callers free it or check GetSample first. The slot then owns
    // the sample.
    if (id < 0 || id >= slotCount || slots[static_cast<std::size_t>(id)] || !sample)
        System_Error(SOUND_ERR_SET_SAMPLE);
    slots[static_cast<std::size_t>(id)].reset(sample);
    ++loaded;
}

void SampleManager::FreeSample(i32 id) {
    // An empty slot is left alone, which lets LoadSoundList call this for each row.
    if (id < 0 || id >= slotCount || !slots[static_cast<std::size_t>(id)]) return;
    slots[static_cast<std::size_t>(id)].reset();
    --loaded;
}

SoundSample* SampleManager::GetSample(i32 id) const {
    if (id < 0 || id >= slotCount) return nullptr;
    return slots[static_cast<std::size_t>(id)].get();
}

void SampleManager::StopAll() {
    for (SoundChannel& c : channels) {
        if (Sound_Output_Mode == OUTPUT_MODE_3D)
            AIL_end_3D_sample(c.sample3D);
        else
            AIL_end_sample(c.sample);
    }
}

void SampleManager::Free() {
    // Stop and release the handles first; clearing the slots frees the memory they play from.
    StopAll();
    for (SoundChannel& c : channels) {
        AIL_release_sample_handle(c.sample);
        AIL_release_3D_sample_handle(c.sample3D);
    }
    channels.clear();
    slots.clear();
    slotCount = 0;
    loaded = 0;
}

u32 SampleManager::Status(const SoundChannel& c) const {
    return Sound_Output_Mode == OUTPUT_MODE_3D ? AIL_3D_sample_status(c.sample3D)
                                               : AIL_sample_status(c.sample);
}

i32 SampleManager::FindChannel(i32 id, i32 dx, i32 height, i32 dy) {
    const i32 n = ChannelCount();
    if (id >= VOICE_FIRST && id <= VOICE_LAST) {
        // One voice per unit row at a time: 3007 is refused while 1007 plays, as both leave 7.
        // Other sounds count too, so death sound 5007 also holds back 1007.
        for (const SoundChannel& c : channels)
            if (c.soundId >= 0 && c.soundId % VOICE_ROW_MODULUS == id % VOICE_ROW_MODULUS &&
                Status(c) == SMP_PLAYING)
                return -1;
    }
    for (i32 k = 0; k < n; ++k)
        if (Status(channels[static_cast<std::size_t>(k)]) == SMP_DONE) return k;
    struct Group {
        i32 id, count, distance, channel;
    };
    // Reached only when no channel is done. Channels are grouped by sound id, and each group
    // offers its highest-numbered channel.
    std::vector<Group> groups;
    for (i32 k = 0; k < n; ++k) {
        const SoundChannel& c = channels[static_cast<std::size_t>(k)];
        Group* g = nullptr;
        for (Group& x : groups)
            if (x.id == c.soundId) g = &x;
        if (!g) {
            groups.push_back({c.soundId, 1, Larger_Offset(c.dx, c.height), k});
            continue;
        }
        ++g->count;
        if (std::abs(c.dx) > g->distance)
            g->distance = std::abs(c.dx);
        else if (std::abs(c.height) > g->distance)
            g->distance = std::abs(c.height);
        g->channel = k;
    }
    // With ids 101, 101, 7, 101, 8, 9 on the channels, group 101 counts three and gives up channel
    // 3.
    for (const Group& g : groups)
        if (g.count >= CROWDED_GROUP) return g.channel;
    // Only a near sound may displace a far group. Plain sounds carry offsets of -1, so they count
    // as near and are not displaced here.
    if (Larger_Offset(dx, height) <= SOUND_NEAR_DISTANCE)
        for (const Group& g : groups)
            if (g.distance > SOUND_NEAR_DISTANCE) return g.channel;
    (void)dy;
    return -1;
}

void SampleManager::Start(i32 k, i32 id, i32 dx, i32 height, i32 dy, bool placed) {
    SoundChannel& c = channels[static_cast<std::size_t>(k)];
    c.soundId = id;
    c.dx = static_cast<i16>(dx);
    c.height = static_cast<i16>(height);
    c.dy = static_cast<i16>(dy);
    c.startTime = timeGetTime();
    const SoundSample* s = GetSample(id);
    if (Sound_Output_Mode == OUTPUT_MODE_3D) {
        if (!AIL_set_3D_sample_file(c.sample3D, s->data, s->fileBytes))
            System_Error(SOUND_ERR_SAMPLE_FILE);
        AIL_set_3D_sample_loop_count(c.sample3D, Loop_Count(PLAY_ONCE));
        AIL_set_3D_sample_volume(c.sample3D, Effects_Volume);
        // Division drops the remainder, so offsets under 32 pixels become 0; dx = 100 gives 7 * 3
        // = 21.
        const i32 x = placed ? 7 * (dx / 32) : 0;
        const i32 y = placed ? height / 32 : 0;
        const i32 z = placed ? 32 * (dy / 32) : 0;
        AIL_set_3D_position(c.sample3D, static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(z));
        AIL_set_3D_sample_distances(c.sample3D, 250, 140, 20, 7);
        AIL_start_3D_sample(c.sample3D);
        return;
    }
    i32 volume = Effects_Volume;
    // For dx = 300 and height = 100 the drop is 30000 / 495 = 60, leaving 20 of a volume of 80.
    if (placed) volume -= std::abs(dx * height) / PLACED_VOLUME_DIVISOR;
    if (volume < 1) return;
    // Resets the handle to its defaults, so a plain sound does not inherit the pan of an earlier
    // placed one.
    AIL_init_sample(c.sample);
    if (!AIL_set_sample_file(c.sample, s->data, s->fileBytes)) System_Error(SOUND_ERR_SAMPLE_FILE);
    AIL_set_sample_loop_count(c.sample, Loop_Count(PLAY_ONCE));
    AIL_set_sample_volume(c.sample, volume);
    if (placed) {
        i32 pan = dx / 10 + PAN_CENTRE;
        AIL_set_sample_pan(c.sample, pan < 0 ? 0 : (pan > 127 ? 127 : pan));
    }
    AIL_start_sample(c.sample);
}

i32 SampleManager::PlayPlain(i32 id) {
    if (!GetSample(id)) return 0;
    const i32 k = FindChannel(id, -1, -1, -1);
    if (k < 0) return 0;
    Start(k, id, -1, -1, -1, false);
    return 1;
}

i32 SampleManager::PlayAt(i32 id, i32 dx, i32 height, i32 dy) {
    if (!GetSample(id)) return 0;
    const i32 k = FindChannel(id, dx, height, dy);
    if (k < 0) return 0;
    Start(k, id, dx, height, dy, true);
    return 1;
}

i32 SampleManager::PlayAttached(i32 id, i32 dx, i32 height, i32 dy, K2Object*) {
    return PlayAt(id, dx, height, dy);
}
