// A plain decode of a movie's first picture straight through FFmpeg and its
// conversion to a 16-bit layout, to compare what the player shows against.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// The first picture as rows of width pixels (RGB565 or RGB555 little
// endian); empty when it cannot be read.
std::vector<u16> Reference_First_Frame(const std::string& path, bool rgb565, int* width,
                                       int* height);
