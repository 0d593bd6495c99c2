// Without FFmpeg no compressed audio is decoded.
#ifndef TORV_HAVE_FFMPEG
#include "platform/audio_decode.h"

bool Platform_Has_Audio_Decoder() {
    return false;
}

bool Platform_Decode_Audio_File(const std::string&, std::vector<i16>* frames) {
    frames->clear();
    return false;
}
#endif
