// Running the built programs from the tests and reading their pictures: the
// programs of this build, their exit and output, the PNG files orla-demo
// writes, and the screen colours that sprite colours become on a 16-bit
// RGB565 page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/screen_capture.h"
#include "platform/types.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_scene.h"

namespace app_test {

// The path of a program of this build (build/<preset>/app/<name>).
std::string Program(const std::string& name);
// Runs it with the arguments and extra environment; waits for its end.
ChildResult Run_Program(const std::string& name, const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& env = {});

// Reads a PNG of 8-bit RGB rows stored without compression, as orla-demo
// writes them; false for anything else.
bool Read_Png(const std::string& path, ScreenPicture* picture);
// Raw 8-bit RGB rows of width x height (ImageMagick's rgb: output).
bool Read_Rgb(const std::string& path, int width, int height, ScreenPicture* picture);
// 0xRRGGBB at (x, y).
u32 Pixel_At(const ScreenPicture& picture, int x, int y);

// RGB565 pixels as the engine makes them: colour words of 5-5-5 and 4-4-4
// sprites, and 8-bit colours (the upper five bits of each, green's low bit 0).
u16 Rgb565_Of_555(u16 word);
u16 Rgb565_Of_444(u16 word);
u16 Rgb565_Of_Rgb(u32 rgb);
// What the screen shows of an RGB565 pixel, 0xRRGGBB.
u32 Shown(u16 pixel);

// How many pixels of the demo models' box, or of another box (the page at
// `origin` in the picture) show each of the four colours of their texture,
// lit brighter or darker but of the same hue.
struct ModelColours {
    int count[4];
};
ModelColours Model_Colours(const ScreenPicture& picture, int originX = 0, int originY = 0,
                           const DemoBox& box = Demo_Model_Box());

}  // namespace app_test
