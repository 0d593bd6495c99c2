// Writes WAV sound files: 8- and 16-bit PCM, and IMA ADPCM encoded from
// 16-bit frames. Frames are interleaved by channel.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/formats/byte_writer.h"

ByteWriter Wav_Pcm16(const std::vector<std::int16_t>& frames, std::uint16_t channels,
                     std::uint32_t rate);
ByteWriter Wav_Pcm8(const std::vector<std::uint8_t>& frames, std::uint16_t channels,
                    std::uint32_t rate);
// Blocks of blockAlign bytes (the last one may be short); each starts with
// the channel's sample as it stands and its step index.
ByteWriter Wav_Adpcm(const std::vector<std::int16_t>& frames, std::uint16_t channels,
                     std::uint32_t rate, std::uint16_t blockAlign = 512);

// Synthesised sound: a tone of a frequency with a falling envelope, and
// noise of a seed, as 16-bit mono frames.
std::vector<std::int16_t> Synth_Tone(std::uint32_t rate, std::uint32_t frames, std::uint32_t hertz,
                                     std::int32_t amplitude);
std::vector<std::int16_t> Synth_Noise(std::uint32_t frames, std::uint32_t seed,
                                      std::int32_t amplitude);
