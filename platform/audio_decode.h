// Decoding of compressed audio files (Ogg Vorbis, FLAC, MP3, ...) through
// FFmpeg, to the output's format: 22,050 Hz, 16-bit, stereo.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Whether this program was built with FFmpeg.
bool Platform_Has_Audio_Decoder();
// The file's sound as interleaved stereo frames; false when it cannot be
// read or decoded (or FFmpeg is not built in).
bool Platform_Decode_Audio_File(const std::string& path, std::vector<i16>* frames);
