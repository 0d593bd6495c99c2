// A second of output (22,050 stereo frames) of the mixer with six effect
// voices (16-bit mono WAV files at 22,050 Hz, volumes and pans of their
// own) and the music stream (16-bit mono from a buffer), started afresh each
// time, against a plain loop adding the same seven sample arrays into the
// same stereo frames at full volume.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "platform/sound_null.h"
#include "tools/formats/wav_writer.h"

namespace {

constexpr u32 kFrames = 22050;
constexpr int kVoices = 6;

void BM_MixSecond(benchmark::State& state) {
    Platform_Clock_Drive(0);
    Platform_Sound_Manual_Timers(true);
    PCMWAVEFORMAT f{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16};
    HDIGDRIVER driver = nullptr;
    if (AIL_waveOutOpen(&driver, nullptr, 0, &f) != 0) {
        state.SkipWithError("no output");
        return;
    }
    std::vector<std::vector<std::int16_t>> sources;
    std::vector<std::string> files;
    std::vector<HSAMPLE> voices;
    for (int k = 0; k < kVoices; ++k) {
        sources.push_back(Synth_Tone(22050, kFrames, 200 + 90 * k, 5000));
        files.push_back(Wav_Pcm16(sources.back(), 1, 22050).str());
        voices.push_back(AIL_allocate_sample_handle(driver));
    }
    const std::vector<std::int16_t> music = Synth_Tone(22050, kFrames, 110, 4000);
    HSAMPLE stream = AIL_allocate_sample_handle(driver);
    auto start = [&] {
        for (int k = 0; k < kVoices; ++k) {
            AIL_init_sample(voices[k]);
            AIL_set_sample_file(voices[k], files[k].data(), static_cast<u32>(files[k].size()));
            AIL_set_sample_volume(voices[k], 100 + 4 * k);
            AIL_set_sample_pan(voices[k], 20 * k);
            AIL_start_sample(voices[k]);
        }
        AIL_init_sample(stream);
        AIL_set_sample_type(stream, DIG_F_MONO_16, DIG_PCM_SIGN);
        AIL_set_sample_playback_rate(stream, 22050);
        AIL_load_sample_buffer(stream, 0, music.data(), kFrames * 2);
    };
    std::vector<std::int32_t> acc(kFrames * 2);
    std::vector<std::int16_t> out(kFrames * 2);
    Run_With_Ratio(
        state,
        [&] {
            start();
            benchmark::DoNotOptimize(Null_Sound_Mix(kFrames).data());
        },
        [&] {
            std::fill(acc.begin(), acc.end(), 0);
            for (const auto& s : sources)
                for (u32 i = 0; i < kFrames; ++i) {
                    acc[2 * i] += s[i];
                    acc[2 * i + 1] += s[i];
                }
            for (u32 i = 0; i < kFrames; ++i) {
                acc[2 * i] += music[i];
                acc[2 * i + 1] += music[i];
            }
            for (std::size_t i = 0; i < acc.size(); ++i)
                out[i] = static_cast<std::int16_t>(std::clamp(acc[i], -32768, 32767));
            benchmark::DoNotOptimize(out.data());
        });
    AIL_waveOutClose(driver);
    AIL_shutdown();
}
BENCHMARK(BM_MixSecond)->Unit(benchmark::kMillisecond);

}  // namespace
