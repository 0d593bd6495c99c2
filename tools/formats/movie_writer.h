// Writes movie files the movie library plays: MPEG-4 part 2 pictures (or
// raw ones, for sizes that codec does not take) with 16-bit PCM sound in an
// AVI container, which libavformat recognises by its content.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class MovieCodec { Mpeg4, Raw };

struct MovieSpec {
    int width = 320;
    int height = 240;
    int frames = 30;
    int rate = 15;          // frames a second
    int toneHertz = 440;    // 0: no sound stream
    int soundRate = 22050;  // mono 16-bit
    MovieCodec codec = MovieCodec::Mpeg4;
    // The colour of a pixel of a frame as 0xRRGGBB; empty: the writer's own
    // animation (a gradient with a square crossing it).
    std::function<std::uint32_t(int frame, int x, int y)> picture;
};

// Whether this build can write movies (it was built with FFmpeg).
bool Movie_Writer_Available();
// True when the file was written.
bool Write_Movie(const std::string& path, const MovieSpec& spec);
