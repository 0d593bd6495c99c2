// Reading back the PNG files the programs write: 8-bit RGB rows, each
// unfiltered, in stored deflate blocks.
#pragma once

#include <string>

#include "platform/screen_capture.h"

namespace test_support {

// False for a file that is not such a PNG.
bool Read_Stored_Png(const std::string& path, ScreenPicture* picture);

}  // namespace test_support
