/*
 * Holds the WAV parser and the IMA ADPCM decompressor to files built in memory. Generated sound
 * goes through a writer, AIL_WAV_info describes the bytes, and AIL_decompress_ADPCM turns them
 * into a PCM file whose samples must equal those of the small decoder below exactly. The other
 * tests check the fields reported for plain PCM and the refusal of damaged headers. The
 * description points into the file's own bytes, so the string has to outlive the info filled from
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tools/formats/wav_writer.h"

namespace {

// A plain IMA ADPCM decoder written from the format's description, sample
// by sample, to hold the library's decoder to.
struct RefState {
    // p is the last sample put out and i the row of the step table, 0 to 88; both carry over from
    // one 4-bit code to the next.
    int p = 0, i = 0;
};
// Bit 3 of the code is the sign and the lower three bits scale the step. From p = 0 and i = 0,
// code 7 uses step 7, adds 0 + 7 + 3 + 1 = 11 and moves i to 8; code 15 gives -11 instead.
int Ref_Step(RefState* s, int n) {
    static const int steps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int moves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    const int step = steps[s->i];
    // Each shift drops its own remainder, so folding them into one multiplication would change
    // results: step 7 with code 7 gives 11 here, but 7 * 15 / 8 gives 13.
    int d = step >> 3;
    if (n & 4) d += step;
    if (n & 2) d += step >> 1;
    if (n & 1) d += step >> 2;
    s->p += (n & 8) ? -d : d;
    s->p = s->p > 32767 ? 32767 : (s->p < -32768 ? -32768 : s->p);
    s->i += moves[n & 7];
    s->i = s->i < 0 ? 0 : (s->i > 88 ? 88 : s->i);
    return s->p;
}

std::vector<std::int16_t> Ref_Decode(const AILSOUNDINFO& info) {
    const auto* d = static_cast<const std::uint8_t*>(info.data_ptr);
    const int ch = info.channels;
    std::vector<std::int16_t> out;
    // A tail too short for the channel headers is ignored. The last block may end early, so its
    // end is capped at data_len.
    for (std::uint32_t at = 0; at + 4u * ch <= info.data_len; at += info.block_size) {
        const std::uint32_t end = std::min(info.data_len, at + info.block_size);
        RefState s[2];
        for (int c = 0; c < ch; ++c) {
            // The starting sample is signed and little-endian: bytes FF FF make 65535, which the
            // cast turns into -1. It is also the block's first output.
            s[c].p = static_cast<std::int16_t>(d[at + 4 * c] | (d[at + 4 * c + 1] << 8));
            s[c].i = d[at + 4 * c + 2];
            out.push_back(static_cast<std::int16_t>(s[c].p));
        }
        std::uint32_t q = at + 4u * ch;
        if (ch == 1) {
            // The low four bits come first in time. A full 256-byte mono block gives 1 + 252 * 2 =
            // 505 samples.
            for (; q < end; ++q) {
                out.push_back(static_cast<std::int16_t>(Ref_Step(&s[0], d[q] & 15)));
                out.push_back(static_cast<std::int16_t>(Ref_Step(&s[0], d[q] >> 4)));
            }
            continue;
        }
        // Stereo data comes in groups of 8 bytes, four for one channel and then four for the
        // other, so both are decoded into v before they can be interleaved. A remainder under 8
        // bytes is dropped.
        for (; q + 8 <= end; q += 8) {
            int v[2][8];
            for (int c = 0; c < 2; ++c)
                for (int k = 0; k < 8; ++k) {
                    const int b = d[q + 4 * c + k / 2];
                    v[c][k] = Ref_Step(&s[c], (k & 1) ? b >> 4 : b & 15);
                }
            for (int k = 0; k < 8; ++k) {
                out.push_back(static_cast<std::int16_t>(v[0][k]));
                out.push_back(static_cast<std::int16_t>(v[1][k]));
            }
        }
    }
    return out;
}

std::vector<std::int16_t> Pcm_Of(const void* file, std::uint32_t size) {
    AILSOUNDINFO info{};
    EXPECT_EQ(AIL_WAV_info(file, size, &info), 1);
    EXPECT_EQ(info.format, WAVE_FORMAT_PCM);
    std::vector<std::int16_t> v(info.data_len / 2);
    std::memcpy(v.data(), info.data_ptr, v.size() * 2);
    return v;
}

}  // namespace

TEST(SoundWav, AdpcmDecodesAsThePlainReferenceDoes) {
    for (std::uint16_t channels : {1, 2}) {
        std::vector<std::int16_t> frames;
        const auto tone = Synth_Tone(22050, 3000, 440, 20000);
        const auto noise = Synth_Noise(3000, 7, 9000);
        for (std::size_t k = 0; k < tone.size(); ++k) {
            frames.push_back(tone[k]);
            if (channels == 2) frames.push_back(noise[k]);
        }
        const std::string wav = Wav_Adpcm(frames, channels, 22050, 256).str();
        AILSOUNDINFO info{};
        ASSERT_EQ(AIL_WAV_info(wav.data(), static_cast<std::uint32_t>(wav.size()), &info), 1);
        EXPECT_EQ(info.format, WAVE_FORMAT_IMA_ADPCM);
        EXPECT_EQ(info.channels, channels);
        EXPECT_EQ(info.bits, 4);
        void* pcm = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(AIL_decompress_ADPCM(&info, &pcm, &size), 1);
        const auto ours = Pcm_Of(pcm, size);
        AIL_mem_free_lock(pcm);
        EXPECT_EQ(ours, Ref_Decode(info)) << channels;
        // And it sounds like what was encoded.
        ASSERT_GE(ours.size(), frames.size());
        long long err = 0;
        for (std::size_t k = 0; k < frames.size(); ++k) err += std::abs(ours[k] - frames[k]);
        EXPECT_LT(err / static_cast<long long>(frames.size()), 800) << channels;
    }
}

TEST(SoundWav, PcmInfoDescribesTheData) {
    const std::string wav = Wav_Pcm16({1, 2, 3, 4, 5, 6}, 2, 11025).str();
    AILSOUNDINFO info{};
    ASSERT_EQ(AIL_WAV_info(wav.data(), static_cast<std::uint32_t>(wav.size()), &info), 1);
    EXPECT_EQ(info.format, WAVE_FORMAT_PCM);
    EXPECT_EQ(info.rate, 11025u);
    EXPECT_EQ(info.data_len, 12u);
    EXPECT_EQ(info.samples, 3u);
    // 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header come before the samples.
    EXPECT_EQ(info.data_ptr, wav.data() + 44);
    // Not ADPCM: nothing to decompress.
    void* out = nullptr;
    std::uint32_t size = 0;
    EXPECT_EQ(AIL_decompress_ADPCM(&info, &out, &size), 0);
}

TEST(SoundWav, DamagedFilesAreRefused) {
    const std::string good = Wav_Pcm16({1, 2, 3, 4}, 1, 22050).str();
    // Returns a copy of the good file with the low width bytes of v written at offset at, lowest
    // first: with(20, 85, 2) writes 55 00 in hex.
    auto with = [&](std::size_t at, std::uint32_t v, int width) {
        std::string s = good;
        for (int k = 0; k < width; ++k) s[at + k] = static_cast<char>(v >> (8 * k));
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the data", good.substr(0, good.size() - 2)},
        {"not RIFF", with(0, 0x46464952u + 1, 4)},
        {"RIFF size past the end", with(4, 1000, 4)},
        {"fmt chunk past the end", with(16, 0x7FFFFFF0u, 4)},
        {"fmt chunk too short", with(16, 8, 4)},
        {"unknown format", with(20, 85, 2)},
        {"three channels", with(22, 3, 2)},
        {"zero rate", with(24, 0, 4)},
        {"12-bit samples", with(34, 12, 2)},
        {"data size past the end", with(40, 0xFFFFFFFFu, 4)},
        {"no data chunk", good.substr(0, 36)},
    };
    for (const auto& c : cases) {
        AILSOUNDINFO info{};
        std::string fixed = c.bytes;
        // Keep the RIFF size honest where the cut is the point.
        if (std::string(c.what) == "no data chunk") {
            // 36 bytes remain, less the first 8, which the RIFF size leaves out: 28. The old
            // value, 52 - 8 = 44, would run past the end and hide the missing chunk.
            fixed[4] = 28;
        }
        EXPECT_EQ(AIL_WAV_info(fixed.data(), static_cast<std::uint32_t>(fixed.size()), &info), 0)
            << c.what;
    }
    std::string adpcm = Wav_Adpcm(std::vector<std::int16_t>(600, 5), 1, 22050, 256).str();
    adpcm[32] = 3;  // a block too short for its header
    adpcm[33] = 0;
    AILSOUNDINFO info{};
    EXPECT_EQ(AIL_WAV_info(adpcm.data(), static_cast<std::uint32_t>(adpcm.size()), &info), 0);
}
