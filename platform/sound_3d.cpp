/*
 * Offers positional samples as handles into the mixer's voice pool. A provider has to be opened
 * before it hands out handles; g_open holds the one that is open, and closing it frees the
 * positional voices. The setters only store values in the voice under Sound_Lock(), and the mixer
 * turns them into volume and pan at each mix, so a change also reaches a voice that is already
 * playing.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sound_internal.h"
#include "platform/sound_null.h"

namespace {

std::vector<std::string>& Providers() {
    static auto* names = new std::vector<std::string>{"Fast 2D"};
    return *names;
}

// The provider that is open (-1 none); every provider mixes the same way.
HPROVIDER g_open = -1;

}  // namespace

// Replaces the strings themselves, so name pointers from an earlier enumeration must not be used
// afterwards.
void Platform_Sound_Set_Providers(const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    Providers() = names;
}

i32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, const char** name) {
    if (!next || !dest || !name) return 0;
    std::lock_guard<std::mutex> g(Sound_Lock());
    const auto& list = Providers();
    // A caller starts at HPROENUM_FIRST and repeats until it gets 0. With one provider, the first
    // call gives number 1 and moves *next to 1, and the second stops here.
    if (*next < 0 || static_cast<std::size_t>(*next) >= list.size()) return 0;
    *dest = *next + 1;
    *name = list[static_cast<std::size_t>(*next)].c_str();
    ++*next;
    return 1;
}

M3DRESULT AIL_open_3D_provider(HPROVIDER provider) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (provider < 1 || static_cast<std::size_t>(provider) > Providers().size()) return -1;
    g_open = provider;
    return M3D_NOERR;
}

void AIL_close_3D_provider(HPROVIDER provider) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    if (provider != g_open) return;
    Sample3DVoice* voices = Sound_Voices();
    for (i32 k = 0; k < SOUND_VOICE_COUNT; ++k)
        if (voices[k].allocated && voices[k].positional) {
            // Ended before it is freed, so that the null device records the stop of a playing
            // voice.
            Sound_End_Locked(&voices[k]);
            voices[k].allocated = false;
            voices[k].status = SMP_FREE;
        }
    g_open = -1;
}

void AIL_3D_provider_attribute(HPROVIDER provider, const char* name, void* value) {
    if (!name || !value) return;
    if (std::strcmp(name, "EAX environment selection") == 0) {
        const i32 none = -1;
        std::memcpy(value, &none, sizeof none);
    }
}

H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER provider) {
    std::lock_guard<std::mutex> g(Sound_Lock());
    // The first test matters while nothing is open: g_open is -1 then and would match a provider
    // of -1.
    if (provider < 1 || provider != g_open) return nullptr;
    return static_cast<H3DSAMPLE>(Sound_Allocate_Voice_Locked(true));
}

void AIL_release_3D_sample_handle(H3DSAMPLE s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_End_Locked(s);
    s->allocated = false;
    s->status = SMP_FREE;
}

i32 AIL_set_3D_sample_file(H3DSAMPLE s, const void* file, u32 size) {
    if (!s) return 0;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_End_Locked(s);
    // A loop count set before the file is lost here, so callers set it after attaching.
    s->loopCount = 1;
    return Sound_Attach_File_Locked(s, file, size);
}

void AIL_set_3D_sample_loop_count(H3DSAMPLE s, i32 count) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    // A negative count becomes 0, which loops forever.
    s->loopCount = std::max(count, 0);
}

void AIL_set_3D_sample_volume(H3DSAMPLE s, i32 volume) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    s->volume = std::clamp(volume, 0, 127);
}

void AIL_set_3D_position(H3DSAMPLE s, float x, float y, float z) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    s->x = x;
    s->y = y;
    s->z = z;
}

void AIL_set_3D_sample_distances(H3DSAMPLE s, float maxDist, float minDist, float, float) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    // Settled first and kept above 0, because it is the upper bound for minDist and a divisor in
    // Sound_Voice_Gains. A maxDist of 0 with a minDist of 5 stores 1 and 1.
    s->maxDist = maxDist > 0 ? maxDist : 1;
    s->minDist = std::clamp(minDist, 0.0f, s->maxDist);
}

void AIL_start_3D_sample(H3DSAMPLE s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_Start_Locked(s);
}

void AIL_end_3D_sample(H3DSAMPLE s) {
    if (!s) return;
    std::lock_guard<std::mutex> g(Sound_Lock());
    Sound_End_Locked(s);
}

u32 AIL_3D_sample_status(H3DSAMPLE s) {
    if (!s) return SMP_FREE;
    std::lock_guard<std::mutex> g(Sound_Lock());
    return Sound_Status_Locked(s);
}
