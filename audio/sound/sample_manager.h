// The effect samples by sound id and the six channels they play on.
#pragma once

#include <memory>
#include <vector>

#include "platform/sound.h"

class K2Object;

// A sample file in locked memory; freeing the sample releases it.
struct SoundSample {
    void* data = nullptr;
    i32 length = 0;     // bytes of sound data, as the WAV inspection gives it
    u32 fileBytes = 0;  // bytes of the whole file
    ~SoundSample();
};

struct SoundChannel {
    i32 soundId = -1;
    HSAMPLE sample = nullptr;
    H3DSAMPLE sample3D = nullptr;
    // Relative to the view centre; -1 each for a plain sound.
    i16 dx = -1, height = -1, dy = -1;
    u32 startTime = 0;
};

constexpr i32 SOUND_SLOTS = 30000;
constexpr i32 SOUND_CHANNELS = 6;
// A placed sound farther than this from the view centre gives up its channel.
constexpr i32 SOUND_NEAR_DISTANCE = 480;

class SampleManager {
  public:
    i32 Init(i32 slots, i32 channels);
    void SetSample(i32 id, SoundSample* sample);
    void FreeSample(i32 id);
    SoundSample* GetSample(i32 id) const;
    void StopAll();
    void Free();
    i32 PlayPlain(i32 id);
    i32 PlayAt(i32 id, i32 dx, i32 height, i32 dy);
    i32 PlayAttached(i32 id, i32 dx, i32 height, i32 dy, K2Object* object);
    // The channel a new sound takes, or -1 when it is not played.
    i32 FindChannel(i32 id, i32 dx, i32 height, i32 dy);

    i32 ChannelCount() const { return static_cast<i32>(channels.size()); }
    const SoundChannel& Channel(i32 k) const { return channels[static_cast<std::size_t>(k)]; }
    i32 Loaded() const { return loaded; }

  private:
    u32 Status(const SoundChannel& c) const;
    void Start(i32 k, i32 id, i32 dx, i32 height, i32 dy, bool placed);

    i32 slotCount = 0;
    i32 loaded = 0;
    std::vector<std::unique_ptr<SoundSample>> slots;
    std::vector<SoundChannel> channels;
};

extern SampleManager* Sample_Manager;
