/*
 * Runs programs of the same build as child processes and turns picture data into numbers that can
 * be compared. Pictures are read into packed RGB rows, from which Pixel_At builds one 0xRRGGBB
 * value. An expected sprite colour goes through an Rgb565 function and then Shown, which brings it
 * to the same 0xRRGGBB form. No state is kept between calls.
 */
#include "tests/app/app_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/png_read.h"
#include "tools/demo/demo_scene.h"

namespace app_test {

namespace {
u32 Expand(u32 value, int bits) {
    // The top bits are repeated below so that full intensity reaches 255: a 5-bit 31 gives 248 | 7
    // = 255, and 16 gives 128 | 4 = 132.
    u32 v = value << (8 - bits);
    return (v | v >> bits) & 0xFF;
}
}  // namespace

std::string Program(const std::string& name) {
    // The test runs from build/<preset>/tests/app/.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path() / ".." / ".." / "app" / name).lexically_normal().string();
}

ChildResult Run_Program(const std::string& name, const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& env) {
    const std::string path = Program(name);
    return Run_In_Child([&] {
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(path.c_str(), argv.data());
        // Reached only when execv fails; 127 is the status a shell gives for a command it cannot
        // find.
        std::_Exit(127);
    });
}

bool Read_Png(const std::string& path, ScreenPicture* picture) {
    return test_support::Read_Stored_Png(path, picture);
}

bool Read_Rgb(const std::string& path, int width, int height, ScreenPicture* picture) {
    const std::string file = Whole_File(path);
    if (file.size() != static_cast<size_t>(width) * height * 3) return false;
    picture->width = width;
    picture->height = height;
    picture->rgb.assign(file.begin(), file.end());
    return true;
}

u32 Pixel_At(const ScreenPicture& picture, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * picture.width + x) * 3;
    return static_cast<u32>(picture.rgb[at]) << 16 | static_cast<u32>(picture.rgb[at + 1]) << 8 |
           picture.rgb[at + 2];
}

u16 Rgb565_Of_555(u16 word) {
    // Green's five bits land above the lowest of its six, which stays 0: 0x7FFF becomes 0xFFDF.
    return static_cast<u16>((word >> 10 & 31) << 11 | (word >> 5 & 31) << 6 | (word & 31));
}

u16 Rgb565_Of_444(u16 word) {
    return static_cast<u16>((word >> 8 & 15) << 12 | (word >> 4 & 15) << 7 | (word & 15) << 1);
}

u16 Rgb565_Of_Rgb(u32 rgb) {
    return static_cast<u16>((rgb >> 19 & 31) << 11 | (rgb >> 11 & 31) << 6 | (rgb >> 3 & 31));
}

u32 Shown(u16 pixel) {
    return Expand(pixel >> 11, 5) << 16 | Expand(pixel >> 5 & 63, 6) << 8 | Expand(pixel & 31, 5);
}

ModelColours Model_Colours(const ScreenPicture& picture, int originX, int originY,
                           const DemoBox& box) {
    ModelColours out{};
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const u32 p = Pixel_At(picture, originX + x, originY + y);
            const int r = p >> 16, g = p >> 8 & 0xFF, b = p & 0xFF;
            // Red, yellow, blue and green, the order of DEMO_TEXTURE_COLOURS.
            if (r > 60 && r > 3 * g && r > 3 * b) ++out.count[0];
            // Yellow needs green between 0.6 and 1.2 times red and blue under 0.3 of green, so
            // (200, 180, 30) counts. The four tests exclude one another, so a pixel adds to one
            // count at most.
            if (r > 60 && g * 10 > r * 6 && g * 10 < r * 12 && b * 10 < g * 3) ++out.count[1];
            if (b > 60 && b > 2 * g && b > 3 * r) ++out.count[2];
            if (g > 60 && g > 3 * r && g > 3 * b) ++out.count[3];
        }
    return out;
}

}  // namespace app_test
