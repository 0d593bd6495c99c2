// Reading the screen back: the part of the primary surface that the main
// window shows (the whole surface in full screen), as 8-bit RGB triples.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<u8> rgb;  // width x height x 3 bytes, rows top to bottom
};

// False when there is no screen (no primary surface) or it is locked.
bool Platform_Screen_Capture(ScreenPicture* picture);
// Writes the picture as a PNG file; false when the file cannot be written.
bool Platform_Write_Png(const std::string& path, const ScreenPicture& picture);
