// Opens arbitrary bytes as a movie, with its sound going to a stream of the
// null device, and decodes and copies its first frames in both 16-bit
// layouts, paced on the driven clock.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bink.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/sound_null.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace {

constexpr u32 FUZZ_MOVIE_FRAMES = 4;
constexpr u64 FUZZ_MOVIE_LARGE_AREA = 640 * 480;

std::string g_path;

bool Setup() {
    Platform_Clock_Drive(0);
    Platform_Sound_Manual_Timers(true);
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    HDIGDRIVER driver = nullptr;
    if (AIL_waveOutOpen(&driver, nullptr, 0, &f) != 0) std::abort();
    BinkSetSoundSystem(BinkOpenMiles, driver);
    g_path = fuzz::Make_Work_Dir("movie") + "/FUZZ.BIK";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    if (!ready) std::abort();
    FILE* f = std::fopen(g_path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    HBINK bink = BinkOpen(g_path.c_str(), 0);
    if (bink) {
        if (bink->Width == 0 || bink->Height == 0 || bink->Width > BINK_MAX_SIDE ||
            bink->Height > BINK_MAX_SIDE || bink->Frames == 0)
            std::abort();
        std::vector<u16> buffer(static_cast<std::size_t>(bink->Width) * bink->Height);
        BinkSetVolume(bink, BINK_VOLUME_FULL / 2);
        // Large pictures cost much time a frame: the first one is enough.
        const bool large = static_cast<u64>(bink->Width) * bink->Height > FUZZ_MOVIE_LARGE_AREA;
        for (u32 k = 0; k < (large ? 1 : FUZZ_MOVIE_FRAMES); ++k) {
            while (BinkWait(bink)) Platform_Clock_Advance(5);
            if (BinkDoFrame(bink) != 0) break;
            const i32 pitch = static_cast<i32>(bink->Width) * 2;
            if (BinkCopyToBuffer(bink, buffer.data(), pitch, bink->Height, 0, 0,
                                 k % 2 ? BINKSURFACE555 : BINKSURFACE565) != 0)
                std::abort();
            BinkNextFrame(bink);
            Null_Sound_Mix(500);
        }
        BinkClose(bink);
    }
    Null_Sound_Clear_Events();
    std::remove(g_path.c_str());
    return 0;
}
