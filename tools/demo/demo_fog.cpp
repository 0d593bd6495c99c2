#include "tools/demo/demo_fog.h"

#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/hmx_writer.h"

namespace {

constexpr int PIECE = 32;

// The sight of a piece's corners (top-left, top-right, bottom-right,
// bottom-left) for frames 1..54; frame 0 stays empty.
constexpr const char* PIECE_CORNERS[DEMO_FOG_FRAMES - 1] = {
    "0000", "1100", "0110", "0011", "1001", "0100", "0010", "0001", "1000", "1010", "0101",
    "1111", "2211", "1221", "1122", "2112", "1210", "0121", "1012", "2101", "2121", "1212",
    "2222", "3322", "2332", "2233", "3223", "2321", "1232", "2123", "3212", "3232", "2323",
    "3333", "3332", "2333", "3233", "3323", "0111", "1011", "1101", "1110", "2111", "1211",
    "1121", "1112", "1222", "2122", "2212", "2221", "3222", "2322", "2232", "2223"};

// How much of the ground a corner of each sight hides, out of 16: never
// seen all of it, explored half (every other pixel), in sight nearly none.
constexpr int COVER[4] = {16, 8, 2, 0};

// A 4 x 4 ordered dither threshold, 0..15.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Black pixels wherever the cover, blended between the four corners,
// beats the dither threshold.
DemoFrame Piece(const char* corners) {
    Canvas c(PIECE, PIECE);
    const int tl = COVER[corners[0] - '0'], tr = COVER[corners[1] - '0'];
    const int br = COVER[corners[2] - '0'], bl = COVER[corners[3] - '0'];
    for (int y = 0; y < PIECE; ++y) {
        for (int x = 0; x < PIECE; ++x) {
            const int top = tl * (PIECE - 1 - x) + tr * x;
            const int bottom = bl * (PIECE - 1 - x) + br * x;
            const int cover = (top * (PIECE - 1 - y) + bottom * y) / ((PIECE - 1) * (PIECE - 1));
            if (cover > BAYER[y % 4][x % 4]) c.put(x, y, Hmx_Pixel(31, 0));
        }
    }
    return c.pixels();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Demo_Fog_Files() {
    HmxWriter set(PIECE, PIECE, HMX_FLAG_SHADE);
    set.frame(Canvas(PIECE, PIECE).pixels());
    for (const char* corners : PIECE_CORNERS) set.frame(Piece(corners));
    const std::string setName(DEMO_FOG_SET, std::string(DEMO_FOG_SET).find('.'));
    return {
        {DEMO_FOG_SHAPE, Demo_Shape_Of(setName, PIECE, PIECE, DEMO_FOG_FRAMES, 0, 0).build().str()},
        {DEMO_FOG_SET, set.str()}};
}
