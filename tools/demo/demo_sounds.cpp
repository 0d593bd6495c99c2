/*
 * Synthesises the demo's sounds in memory and packs them into four archives. Tone, Noise and Voice
 * return finished wave files, as plain PCM or ADPCM, while Arpeggio returns bare samples for the
 * music tracks. Demo_Sound_Files names the unit and weapon sounds by row, the id less its table's
 * base, so those names follow the ids in the demo's definitions. Pitches and noise seeds come from
 * the same rows or from constants, which keeps the bytes repeatable.
 */
#include "tools/demo/demo_sounds.h"

#include <cmath>
#include <cstdio>

#include "tools/demo/demo_defs.h"
#include "tools/formats/pak_writer.h"
#include "tools/formats/spk_writer.h"
#include "tools/formats/wav_writer.h"

namespace {

constexpr std::uint32_t RATE = 22050;
constexpr std::int32_t WEAPON_ROW_BASE = 2000;
constexpr std::int32_t UNIT_ROW_BASE = 1000;

// The format must take exactly one int; row 7 in "u%03ds000.wav" gives u007s000.wav. A name over
// 31 characters would be cut.
std::string Sound_File_Name(const char* format, int a) {
    char name[32];
    std::snprintf(name, sizeof name, format, a);
    return name;
}

std::string Tone(std::uint32_t ms, std::uint32_t hertz, std::int32_t amplitude, bool adpcm) {
    // Milliseconds become samples in whole numbers: 60 ms is 22050 * 60 / 1000 = 1323. The product
    // is 32-bit, so ms must stay below about 194,000.
    const auto frames = Synth_Tone(RATE, RATE * ms / 1000, hertz, amplitude);
    return adpcm ? Wav_Adpcm(frames, 1, RATE).str() : Wav_Pcm16(frames, 1, RATE).str();
}

std::string Noise(std::uint32_t ms, std::uint32_t seed, std::int32_t amplitude, bool adpcm) {
    const auto frames = Synth_Noise(RATE * ms / 1000, seed, amplitude);
    return adpcm ? Wav_Adpcm(frames, 1, RATE).str() : Wav_Pcm16(frames, 1, RATE).str();
}

// A voice: two syllables of a pitch.
std::string Voice(std::uint32_t hertz, bool adpcm) {
    auto a = Synth_Tone(RATE, RATE / 6, hertz, 9000);
    // The second syllable is a little longer and a quarter higher: 4410 samples after 3675, and
    // 225 Hz after 180.
    const auto b = Synth_Tone(RATE, RATE / 5, hertz * 5 / 4, 9000);
    a.insert(a.end(), b.begin(), b.end());
    return adpcm ? Wav_Adpcm(a, 1, RATE).str() : Wav_Pcm16(a, 1, RATE).str();
}

// Music: a slow arpeggio over a root, seconds long.
std::vector<std::int16_t> Arpeggio(std::uint32_t seconds, const double* notes, int count) {
    std::vector<std::int16_t> out(RATE * seconds);
    // A note lasts 5512 samples, about a quarter of a second.
    const std::uint32_t step = RATE / 4;
    for (std::uint32_t k = 0; k < out.size(); ++k) {
        // The notes repeat in turn, so count must be the length of the array and not zero.
        const double hz = notes[(k / step) % static_cast<std::uint32_t>(count)];
        const double t = static_cast<double>(k) / RATE;
        // Each note fades from full loudness to about 0.3, then the next starts at full again.
        const double fall = 1.0 - static_cast<double>(k % step) / step * 0.7;
        // The second sine is a steady bass an octave below the first note. Together they peak at
        // 6000 + 2500 = 8500, well inside 16 bits.
        out[k] = static_cast<std::int16_t>(6000 * fall * std::sin(6.283185307 * hz * t) +
                                           2500 * std::sin(6.283185307 * notes[0] / 2 * t));
    }
    return out;
}

std::vector<std::int32_t> Demo_Unit_Ids() {
    std::vector<std::int32_t> ids = {DEMO_GOLEM, DEMO_ENGINE};
    for (const DemoTribe& t : Demo_Tribes()) {
        ids.push_back(t.worker);
        ids.push_back(t.fighter);
        ids.push_back(t.commandCentre);
    }
    return ids;
}

}  // namespace

std::int32_t Demo_Fire_Sound(std::int32_t weaponId) {
    // Ten ids to a weapon row: weapon 2002 fires with 10020 and hits with 20020.
    return 10000 + 10 * (weaponId - WEAPON_ROW_BASE);
}

std::int32_t Demo_Impact_Sound(std::int32_t weaponId) {
    return 20000 + 10 * (weaponId - WEAPON_ROW_BASE);
}

std::vector<std::pair<std::string, std::string>> Demo_Sound_Files() {
    PakWriter sound2, sound;
    // The interface: the button click, a new message line, a panel change.
    sound2.add("g1010000.wav", Tone(60, 1200, 9000, false));
    sound2.add("g1040000.wav", Tone(90, 300, 9000, false));
    sound2.add("sscrnc01.wav", Tone(80, 900, 7000, false));
    sound2.add("sscrnc00.wav", Tone(120, 700, 7000, true));
    for (std::int32_t id : Demo_Unit_Ids()) {
        const int row = id - UNIT_ROW_BASE;
        // Spreads the units over 180 to 531 Hz in steps of 9: row 45 gives 180 + 5 * 9 = 225. Rows
        // 40 apart share a pitch.
        const std::uint32_t pitch = 180 + static_cast<std::uint32_t>(row % 40) * 9;
        sound.add(Sound_File_Name("u%03ds000.wav", row), Voice(pitch, false));
        sound.add(Sound_File_Name("u%03ds001.wav", row), Voice(pitch * 9 / 8, true));
        sound.add(Sound_File_Name("u%03dc000.wav", row), Voice(pitch * 5 / 4, true));
        sound.add(Sound_File_Name("u%03dc001.wav", row), Voice(pitch * 4 / 3, false));
        sound.add(Sound_File_Name("u%03dd000.wav", row), Tone(400, pitch / 2, 12000, false));
    }
    for (const DemoTribe& t : Demo_Tribes()) {
        // Row 2 has its shot in ADPCM and its impact in PCM, the other rows the reverse. Adding 77
        // to the impact's seed keeps its noise different from the shot's.
        const int w = t.weapon - WEAPON_ROW_BASE;
        sound.add(Sound_File_Name("w%03df000.wav", w),
                  Noise(120, static_cast<std::uint32_t>(w), 10000, w == 2));
        sound.add(Sound_File_Name("w%03de000.wav", w),
                  Noise(200, 77u + static_cast<std::uint32_t>(w), 12000, w != 2));
    }
    // Hits on the default material by the default hit kind.
    sound.add("iAn_Bd00.wav", Noise(80, 5, 8000, true));

    static const double battle[] = {220.0, 261.6, 329.6, 392.0, 329.6, 261.6};
    static const double menu[] = {196.0, 246.9, 293.7, 246.9};
    auto track = [](const std::vector<std::int16_t>& mono) { return Music_Track16(RATE, mono); };
    const std::string music = SpkWriter()
                                  .add(0, track(Arpeggio(6, battle, 6)))
                                  .add(3, track(Arpeggio(4, menu, 4)))
                                  .build()
                                  .str();
    // Each speech its own pair of tones.
    auto spoken = [](int first, int second) {
        // Two half-second tones, 11025 samples each, make one second of speech.
        auto tones = Synth_Tone(RATE, RATE / 2, first, 9000);
        const auto more = Synth_Tone(RATE, RATE / 2, second, 9000);
        tones.insert(tones.end(), more.begin(), more.end());
        return Wav_Pcm16(tones, 1, RATE).str();
    };
    const std::string brief = SpkWriter()
                                  .reserved(1)
                                  .add(DEMO_FIRST_BRIEFING_SPEECH, spoken(262, 220))
                                  .add(DEMO_FIRST_OBJECTIVES_SPEECH, spoken(294, 247))
                                  .add(DEMO_BRIEFING_SPEECH, spoken(240, 200))
                                  .build()
                                  .str();
    return {{"Sound2.pak", sound2.build().str()},
            {"Sound.pak", sound.build().str()},
            {"Music/Music.SPK", music},
            {"SOUND/BRIEF.SPK", brief}};
}
