/*
 * Paints three short movies by formula and hands them to the movie writer. Each entry of the table
 * pairs size, length and tone with a function that gives the colour of one pixel from the frame
 * number and position alone, so frames do not depend on one another. Write_Demo_Movies turns each
 * entry into a spec and writes one file for it.
 */
#include "tools/demo/demo_movie.h"

#include "tools/formats/movie_writer.h"

namespace {

// A dark sky brightening towards a horizon, a sun rising across it and the
// title bar's band sweeping in from the left.
std::uint32_t Intro_Picture(int frame, int x, int y) {
    const int horizon = 170;
    const int sunX = 40 + frame * 3, sunY = 150 - frame;
    const int dx = x - sunX, dy = y - sunY;
    // Sun, then band, then ground, then sky: the first test that holds wins, so this order decides
    // what covers what.
    if (dx * dx + dy * dy < 22 * 22) return 0xFFD040;
    if (y >= 100 && y < 116 && x < frame * 5) return 0xC02020;
    if (y >= horizon) return 0x204010 + static_cast<std::uint32_t>((y - horizon) / 2) * 0x000200;
    const std::uint32_t lift = static_cast<std::uint32_t>(frame + y / 2);
    return (lift / 2 & 0x7F) << 16 | (lift / 3 & 0x7F) << 8 | (0x40 + lift / 2 & 0xFF);
}

// Two banners marching towards each other over green ground.
std::uint32_t Opening_Picture(int frame, int x, int y) {
    if (y >= 40 && y < 70) {
        if (x >= frame * 2 && x < frame * 2 + 12) return 0x2040C0;
        if (x >= 148 - frame * 2 && x < 160 - frame * 2) return 0xC03020;
    }
    if (y >= 80) return 0x306018;
    return 0x101830 + static_cast<std::uint32_t>(y) * 0x000101;
}

// Lines of light rising like credits over black.
std::uint32_t Credits_Picture(int frame, int x, int y) {
    // The pattern repeats every 24 rows and climbs 3 a frame, so it is back in place after 8
    // frames.
    const int line = (y + frame * 3) % 24;
    if (line < 4 && x >= 30 && x < 130 - (y / 24 % 3) * 20) return 0xE0E0E0;
    return 0x000000;
}

}  // namespace

const std::vector<DemoMovie>& Demo_Movies() {
    static const std::vector<DemoMovie> movies = {
        {DEMO_INTRO_MOVIE, 320, 240, 5, 330, Intro_Picture},
        {DEMO_CAMPAIGN_OPENING_MOVIE, 160, 120, 2, 262, Opening_Picture},
        {DEMO_CREDITS_MOVIE, 160, 120, 3, 392, Credits_Picture},
    };
    return movies;
}

bool Write_Demo_Movies(const std::string& dir, std::string* error) {
    if (!Movie_Writer_Available()) return true;
    for (const DemoMovie& m : Demo_Movies()) {
        MovieSpec spec;
        spec.width = m.width;
        spec.height = m.height;
        spec.rate = DEMO_MOVIE_RATE;
        spec.frames = m.seconds * DEMO_MOVIE_RATE;
        spec.toneHertz = m.toneHertz;
        spec.picture = m.picture;
        const std::string path = dir + "/" + m.name;
        // Stops at the first failure; files already written stay, and error must not be null.
        if (!Write_Movie(path, spec)) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
