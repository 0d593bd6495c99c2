#include "tools/demo/demo_movie.h"

#include "tools/formats/movie_writer.h"

namespace {

constexpr int DEMO_INTRO_SECONDS = 5;
constexpr int DEMO_INTRO_RATE = 15;

// A dark sky brightening towards a horizon, a sun rising across it and the
// title bar's band sweeping in from the left.
std::uint32_t Demo_Intro_Picture(int frame, int x, int y) {
    const int horizon = 170;
    const int sunX = 40 + frame * 3, sunY = 150 - frame;
    const int dx = x - sunX, dy = y - sunY;
    if (dx * dx + dy * dy < 22 * 22) return 0xFFD040;
    if (y >= 100 && y < 116 && x < frame * 5) return 0xC02020;
    if (y >= horizon) return 0x204010 + static_cast<std::uint32_t>((y - horizon) / 2) * 0x000200;
    const std::uint32_t lift = static_cast<std::uint32_t>(frame + y / 2);
    return (lift / 2 & 0x7F) << 16 | (lift / 3 & 0x7F) << 8 | (0x40 + lift / 2 & 0xFF);
}

}  // namespace

bool Write_Demo_Intro(const std::string& dir, std::string* error) {
    if (!Movie_Writer_Available()) return true;
    MovieSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.rate = DEMO_INTRO_RATE;
    spec.frames = DEMO_INTRO_SECONDS * DEMO_INTRO_RATE;
    spec.toneHertz = 330;
    spec.picture = Demo_Intro_Picture;
    const std::string path = dir + "/" + DEMO_INTRO_MOVIE;
    if (Write_Movie(path, spec)) return true;
    *error = "cannot write " + path;
    return false;
}
