// Inspects arbitrary bytes as a WAV file, decompresses them when they are
// ADPCM, and plays what was accepted (plain and positional) on the null
// device for a few thousand frames.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/sound_null.h"

namespace {

HDIGDRIVER g_driver = nullptr;
HSAMPLE g_plain = nullptr;
H3DSAMPLE g_placed = nullptr;

bool Setup() {
    Platform_Clock_Drive(0);
    Platform_Sound_Manual_Timers(true);
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    if (AIL_waveOutOpen(&g_driver, nullptr, 0, &f) != 0) std::abort();
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER p = 0;
    const char* name = nullptr;
    if (!AIL_enumerate_3D_providers(&next, &p, &name) || AIL_open_3D_provider(p) != M3D_NOERR)
        std::abort();
    g_plain = AIL_allocate_sample_handle(g_driver);
    g_placed = AIL_allocate_3D_sample_handle(p);
    return g_plain && g_placed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    if (!ready) std::abort();
    // An owned copy: the sample reads the file while it plays.
    const std::string file(reinterpret_cast<const char*>(data), size);
    const u32 n = static_cast<u32>(file.size());
    AILSOUNDINFO info{};
    const i32 ok = AIL_WAV_info(file.data(), n, &info);
    void* decoded = nullptr;
    u32 decodedSize = 0;
    if (ok && info.format == WAVE_FORMAT_IMA_ADPCM) {
        if (!AIL_decompress_ADPCM(&info, &decoded, &decodedSize)) std::abort();
        AILSOUNDINFO pcm{};
        if (!AIL_WAV_info(decoded, decodedSize, &pcm) || pcm.format != WAVE_FORMAT_PCM)
            std::abort();
    }
    AIL_init_sample(g_plain);
    if (AIL_set_sample_file(g_plain, file.data(), n) != ok) std::abort();
    if (ok) AIL_start_sample(g_plain);
    if (AIL_set_3D_sample_file(g_placed, file.data(), n) != ok) std::abort();
    AIL_set_3D_position(g_placed, 30, 0, 40);
    if (ok) AIL_start_3D_sample(g_placed);
    Null_Sound_Mix(3000);
    AIL_end_sample(g_plain);
    AIL_end_3D_sample(g_placed);
    Null_Sound_Clear_Events();
    AIL_mem_free_lock(decoded);
    return 0;
}
