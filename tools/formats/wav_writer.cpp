/*
 * Builds whole WAV files in memory and synthesises test-like sample data to put in them. Each
 * writer calls Riff_Start, appends its data chunk and ends with Riff_Finish, which fills in the
 * outer size left at 0. The ADPCM writer encodes its blocks into a separate buffer first, because
 * the data size stands before the data, and keeps one Coder per channel in step with what a
 * decoder would hold.
 */
#include "tools/formats/wav_writer.h"

#include <algorithm>
#include <cmath>

#include "platform/ima_adpcm.h"

namespace {

struct Coder {
    int predictor = 0;
    int index = 0;
};

// The nibble nearest the sample, and the coder moved on as a decoder moves.
std::uint8_t Encode(Coder* c, int sample) {
    // With step 16, predictor 0 and sample 20, delta starts at 2; the first test takes 16 and
    // leaves 4, the second fails, the third adds 4. The nibble is 5 and the predictor becomes 22.
    const int step = IMA_STEP_TABLE[c->index];
    int diff = sample - c->predictor;
    std::uint8_t nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    int delta = step >> 3;
    if (diff >= step) {
        nibble |= 4;
        diff -= step;
        delta += step;
    }
    if (diff >= step >> 1) {
        nibble |= 2;
        diff -= step >> 1;
        delta += step >> 1;
    }
    if (diff >= step >> 2) {
        nibble |= 1;
        delta += step >> 2;
    }
    // The predictor follows the decoded value, not the true sample, so each rounding error is seen
    // and corrected by the next nibble.
    c->predictor += (nibble & 8) ? -delta : delta;
    c->predictor = std::clamp(c->predictor, -32768, 32767);
    // The step table has 89 entries, so the index must stay within 0..88.
    c->index = std::clamp(c->index + IMA_INDEX_TABLE[nibble], 0, 88);
    return nibble;
}

void Riff_Start(ByteWriter& w, std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                std::uint32_t avg, std::uint16_t align, std::uint16_t bits, bool extra,
                std::uint16_t perBlock) {
    w.bytes("RIFF", 4).u32(0).bytes("WAVE", 4).bytes("fmt ", 4).u32(extra ? 20 : 16);
    w.u16(tag).u16(channels).u32(rate).u32(avg).u16(align).u16(bits);
    // The extra size, 2, and the frames per block bring the format chunk from 16 to 20 bytes.
    if (extra) w.u16(2).u16(perBlock);
}

void Riff_Finish(ByteWriter& w) {
    // RIFF chunks are padded to an even length. The data size is already written and leaves this
    // byte out, while the outer size counts it.
    if (w.size() & 1) w.u8(0);
    w.patch_u32(4, static_cast<std::uint32_t>(w.size() - 8));
}

}  // namespace

ByteWriter Wav_Pcm16(const std::vector<std::int16_t>& frames, std::uint16_t channels,
                     std::uint32_t rate) {
    ByteWriter w;
    const std::uint16_t align = static_cast<std::uint16_t>(2 * channels);
    Riff_Start(w, 1, channels, rate, rate * align, align, 16, false, 0);
    w.bytes("data", 4).u32(static_cast<std::uint32_t>(frames.size() * 2));
    for (std::int16_t v : frames) w.i16(v);
    Riff_Finish(w);
    return w;
}

ByteWriter Wav_Pcm8(const std::vector<std::uint8_t>& frames, std::uint16_t channels,
                    std::uint32_t rate) {
    ByteWriter w;
    Riff_Start(w, 1, channels, rate, rate * channels, channels, 8, false, 0);
    w.bytes("data", 4).u32(static_cast<std::uint32_t>(frames.size()));
    w.bytes(frames.data(), frames.size());
    Riff_Finish(w);
    return w;
}

ByteWriter Wav_Adpcm(const std::vector<std::int16_t>& frames, std::uint16_t channels,
                     std::uint32_t rate, std::uint16_t blockAlign) {
    const std::size_t header = 4u * channels;
    // Two nibbles per byte after the headers, plus the sample in the header: 512 bytes hold 1017
    // mono or 505 stereo frames. blockAlign must exceed the header size, and channels must be 1 or
    // 2 to fit the coders.
    const std::size_t perBlock = (blockAlign - header) * 2 / channels + 1;
    ByteWriter data;
    Coder coders[2];
    const std::size_t count = frames.size() / channels;
    for (std::size_t at = 0; at < count; at += perBlock) {
        const std::size_t n = std::min(perBlock, count - at);
        for (int c = 0; c < channels; ++c) {
            // Restarting from the exact sample stops errors from crossing blocks; the step index
            // carries over.
            coders[c].predictor = frames[at * channels + c];
            data.i16(static_cast<std::int16_t>(coders[c].predictor))
                .u8(static_cast<std::uint8_t>(coders[c].index))
                .u8(0);
        }
        // The frames after the header sample, in groups of 8 per channel
        // (mono: pairs), padded with the last sample.
        const std::size_t group = channels == 1 ? 2 : 8;
        for (std::size_t k = 1; k < n; k += group) {
            for (int c = 0; c < channels; ++c) {
                std::uint8_t nibbles[8] = {};
                for (std::size_t g = 0; g < group; ++g) {
                    // Past the block's last frame the index stays there, so a short group still
                    // fills its bytes.
                    const std::size_t f = std::min(at + k + g, at + n - 1);
                    nibbles[g] = Encode(&coders[c], frames[f * channels + c]);
                }
                // The earlier sample goes into the low nibble.
                for (std::size_t g = 0; g < group; g += 2)
                    data.u8(static_cast<std::uint8_t>(nibbles[g] | (nibbles[g + 1] << 4)));
            }
        }
    }
    // Widened to 64 bits because rate times blockAlign can pass 32 bits.
    const std::uint32_t avg =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(rate) * blockAlign / perBlock);
    ByteWriter w;
    Riff_Start(w, 17, channels, rate, avg, blockAlign, 4, true,
               static_cast<std::uint16_t>(perBlock));
    // The true frame count lets a reader drop the padding.
    w.bytes("fact", 4).u32(4).u32(static_cast<std::uint32_t>(count));
    w.bytes("data", 4).u32(static_cast<std::uint32_t>(data.size()));
    w.bytes(data.data().data(), data.size());
    Riff_Finish(w);
    return w;
}

std::vector<std::int16_t> Synth_Tone(std::uint32_t rate, std::uint32_t frames, std::uint32_t hertz,
                                     std::int32_t amplitude) {
    std::vector<std::int16_t> out(frames);
    for (std::uint32_t k = 0; k < frames; ++k) {
        const double t = static_cast<double>(k) / rate;
        // Falls from 1 at the first frame to 1 / frames at the last; with no frames the loop never
        // divides.
        const double fall = 1.0 - static_cast<double>(k) / frames;
        out[k] = static_cast<std::int16_t>(amplitude * fall * std::sin(6.283185307 * hertz * t));
    }
    return out;
}

std::vector<std::int16_t> Synth_Noise(std::uint32_t frames, std::uint32_t seed,
                                      std::int32_t amplitude) {
    std::vector<std::int16_t> out(frames);
    std::uint32_t s = seed ? seed : 1;
    for (std::uint32_t k = 0; k < frames; ++k) {
        // Unsigned wrap-around makes a seed repeat the same noise. The upper 16 bits are used
        // below, as the low bits of such a generator repeat quickly.
        s = s * 1103515245u + 12345u;
        const double fall = 1.0 - static_cast<double>(k) / frames;
        const int v = static_cast<int>((s >> 16) & 0xFFFF) - 32768;
        out[k] = static_cast<std::int16_t>(v * amplitude / 32768 * fall);
    }
    return out;
}
