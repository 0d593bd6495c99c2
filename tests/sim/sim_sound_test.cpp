// The demo fight with sound on the null device: firing, impact, hit and
// death sounds are heard, and the digests are those of the same fight
// without sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/sound_null.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_fight.h"
#include "tools/formats/wav_writer.h"

namespace {

constexpr u32 SOUND_FIGHT_TICKS = 1500;

// The demo's sounds by their file sizes (their lengths in frames at 22,050
// Hz and their coding).
struct HeardKinds {
    int fire = 0, impact = 0, hit = 0, death = 0, other = 0;
};

std::size_t Pcm_Bytes(std::size_t frames) {
    return Wav_Pcm16(std::vector<std::int16_t>(frames), 1, 22050).size();
}
std::size_t Adpcm_Bytes(std::size_t frames) {
    return Wav_Adpcm(std::vector<std::int16_t>(frames), 1, 22050).size();
}

HeardKinds Classify(const std::vector<NullSoundEvent>& events) {
    HeardKinds h;
    for (const NullSoundEvent& e : events) {
        if (!e.start) continue;
        const std::size_t n = e.fileBytes;
        if (n == Pcm_Bytes(2646) || n == Adpcm_Bytes(2646))
            ++h.fire;
        else if (n == Pcm_Bytes(4410) || n == Adpcm_Bytes(4410))
            ++h.impact;
        else if (n == Adpcm_Bytes(1764))
            ++h.hit;
        else if (n == Pcm_Bytes(8820))
            ++h.death;
        else
            ++h.other;
    }
    return h;
}

// The fight in a child: its digests, then a line of the sounds heard.
std::string Fight(const std::string& data) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(data);
        options.orders = data + "/" + DEMO_FIGHT_ORDERS;
        options.ticks = SOUND_FIGHT_TICKS;
        if (Run_Sim(options, stdout, stderr) != 0) std::_Exit(2);
        const HeardKinds h = Classify(Null_Sound_Events());
        std::printf("heard %d %d %d %d %d\n", h.fire, h.impact, h.hit, h.death, h.other);
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

}  // namespace

TEST(SimSound, TheFightIsHeardAndItsDigestsDoNotChange) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string withSound = Fight(dir.file("demo"));
    const auto at = withSound.rfind("heard ");
    ASSERT_NE(at, std::string::npos);
    std::istringstream heard(withSound.substr(at + 6));
    int fire = 0, impact = 0, hit = 0, death = 0, other = 0;
    heard >> fire >> impact >> hit >> death >> other;
    EXPECT_GT(fire, 0);
    EXPECT_GT(impact, 0);
    EXPECT_GT(hit, 0);
    EXPECT_GT(death, 0);

    std::filesystem::remove(dir.file("demo/Sound.pak"));
    const std::string silent = Fight(dir.file("demo"));
    ASSERT_NE(silent.rfind("heard 0 0 0 0 0"), std::string::npos);
    EXPECT_EQ(withSound.substr(0, at), silent.substr(0, silent.rfind("heard ")));
}
