#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/audio_decode.h"
#include "platform/bink.h"

namespace {

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// Before any test runs: what the executable brought with it.
const bool Codecs_Mapped_At_Start = Mapped("libavcodec.so");

// FFmpeg and the libraries it brings cost every process a fifth of a second
// to load: a process that decodes nothing must not pay for it.
TEST(FfmpegLibraries, AreOpenedOnlyWhenADecoderIsFirstAskedFor) {
    EXPECT_FALSE(Codecs_Mapped_At_Start);
    if (!Platform_Has_Audio_Decoder()) GTEST_SKIP() << "built without FFmpeg";
    EXPECT_TRUE(Mapped("libavcodec.so"));
    EXPECT_TRUE(Mapped("libswscale.so"));
    EXPECT_TRUE(Platform_Has_Movie_Decoder());
}

}  // namespace
