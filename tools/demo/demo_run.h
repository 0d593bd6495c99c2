// The engine demo (orla-demo): the demo installation's picture in an
// 800 x 600 16-bit window with animated sprites and the real mouse, redrawn
// at a steady frame rate until the window is closed. Without a display
// (headless backend) it draws one frame, writes it as a PNG and ends.
#pragma once

#include <string>

struct DemoOptions {
    std::string dataDir = ".";  // the folder holding DEMO.PAK
    std::string pngPath = "orla-demo.png";
};

// Frames per second of the window loop.
constexpr unsigned DEMO_FPS = 60;

// Runs the demo; the process's exit status.
int Demo_Run(const DemoOptions& options);
