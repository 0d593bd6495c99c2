// IMA ADPCM decoding and the PCM WAV header, shared by the mixer and the
// decompression call.
#pragma once

#include <vector>

#include "platform/sound.h"

// The frames of an ADPCM file AIL_WAV_info described, interleaved by channel.
bool Sound_Decode_Adpcm(const AILSOUNDINFO& info, std::vector<i16>* out);
// The 44-byte header of a PCM WAV file with dataBytes of data.
void Write_Pcm_Wav_Header(u8* file, u32 dataBytes, u16 channels, u32 rate, u16 bits);
