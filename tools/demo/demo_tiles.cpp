/*
 * Builds the tile pack in memory as pairs of file name and bytes. The motions come first and name
 * their shapes through Demo_Tile_Shape; the shape and set files added after them must carry those
 * same names, and ROCK and RAISED are spelled out again there. Pictures are computed from fixed
 * colours and a hashed speckle. The slope pictures are cut from one large section, in which
 * SLOPE_LAYOUT gives each variant its cell.
 */
#include "tools/demo/demo_tiles.h"

#include <array>
#include <cstdint>

#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/hmx_writer.h"

namespace {

constexpr int TERRAINS = 4;
constexpr int SECTION_ROWS = 8;
constexpr int SECTION_COLUMNS = 5;

// The variant standing in each cell of the section, -1 where none does.
constexpr int SLOPE_LAYOUT[SECTION_ROWS][SECTION_COLUMNS] = {
    {-1, -1, -1, -1, -1}, {-1, -1, 0, 1, -1},   {-1, -1, 2, 3, -1},   {-1, 4, 5, 6, 7},
    {8, 9, 10, 11, 12},   {13, 14, 15, 16, 17}, {18, 19, 20, 21, -1}, {22, 23, 24, -1, -1}};

struct Rgb {
    int red, green, blue;
};

// Grass, earth, sand and stony ground.
constexpr Rgb TERRAIN[TERRAINS] = {{70, 125, 50}, {125, 95, 60}, {195, 175, 115}, {115, 112, 105}};

int Clamp(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// Adds the same light to all three channels. The darkest result here is blue 50 with light -26,
// which gives 24.
std::int32_t Shaded(const Rgb& c, int light) {
    return Demo_Opaque(Clamp(c.red + light), Clamp(c.green + light), Clamp(c.blue + light));
}

// A fixed speckle of -12..12 for pixel (x, y), the same every run.
int Speckle(int x, int y, int seed) {
    return static_cast<int>(Pixel_Hash(x, y, seed) % 25) - 12;
}

void Ground(Canvas& c, int top, int height, const Rgb& colour, int seed) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < DEMO_TILE_WIDTH; ++x)
            c.put(x, top + y, Shaded(colour, Speckle(x, y, seed)));
}

DemoFrame Ground_Frame(int terrain) {
    Canvas c(DEMO_TILE_WIDTH, DEMO_TILE_HEIGHT);
    Ground(c, 0, DEMO_TILE_HEIGHT, TERRAIN[terrain], terrain);
    return c.pixels();
}

DemoFrame Rock_Frame() {
    Canvas c(DEMO_TILE_WIDTH, DEMO_TILE_HEIGHT);
    Ground(c, 0, DEMO_TILE_HEIGHT, TERRAIN[3], 7);
    // Each disc is smaller, lighter and further to the upper left than the last, so this order
    // keeps the highlight on top.
    c.disc(32, 17, 12, Demo_Opaque(95, 95, 100));
    c.disc(28, 13, 6, Demo_Opaque(140, 140, 148));
    c.disc(26, 11, 2, Demo_Opaque(185, 185, 190));
    return c.pixels();
}

// The raised cell's ground on top, then a cliff face of earth in layers.
DemoFrame Raised_Frame() {
    Canvas c(DEMO_TILE_WIDTH, DEMO_TILE_RAISED_HEIGHT);
    Ground(c, 0, DEMO_TILE_HEIGHT, {90, 145, 60}, 11);
    for (int y = DEMO_TILE_HEIGHT; y < DEMO_TILE_RAISED_HEIGHT; ++y) {
        // Bands of eight rows alternate: rows 32..39 keep the base colour, rows 40..47 are 20
        // darker, and so on down.
        const int layer = (y - DEMO_TILE_HEIGHT) / 8 % 2 ? -20 : 0;
        for (int x = 0; x < DEMO_TILE_WIDTH; ++x)
            c.put(x, y, Shaded({120, 85, 50}, layer + Speckle(x, y, 13) / 2));
    }
    // Comes after the loop because it overwrites the cliff's first row with a dark edge.
    c.rect(0, DEMO_TILE_HEIGHT, DEMO_TILE_WIDTH - 1, DEMO_TILE_HEIGHT, Demo_Opaque(60, 45, 30));
    return c.pixels();
}

// One cell of the slope: the section's ground lit by how far up the slope it
// lies (towards its upper right), with a contour line every 24 steps.
DemoFrame Slope_Frame(int variant) {
    const DemoSlopeCell cell = Demo_Slope_Cell(variant);
    Canvas c(DEMO_TILE_WIDTH, DEMO_TILE_HEIGHT);
    for (int y = 0; y < DEMO_TILE_HEIGHT; ++y)
        for (int x = 0; x < DEMO_TILE_WIDTH; ++x) {
            // Position in the whole section, not in the cell: light, speckle and contours derive
            // from it, so they run on across the seams between cells.
            const int sx = cell.column * DEMO_TILE_WIDTH + x;
            const int sy = cell.row * DEMO_TILE_HEIGHT + y;
            // Grows by one per row upwards and one per two columns rightwards. Variant 0 lies at
            // row 1, column 2, so its first pixel has up = 64 + 224 = 288, a multiple of 24 and
            // thus on a contour.
            const int up = sx / 2 + (SECTION_ROWS * DEMO_TILE_HEIGHT - sy);
            const int light = up / 8 - 20 + Speckle(sx, sy, 17) / 2;
            c.put(x, y, up % 24 == 0 ? Demo_Opaque(55, 80, 40) : Shaded(TERRAIN[0], light));
        }
    return c.pixels();
}

std::string Set_Bytes(int height, const DemoFrame& frame) {
    return HmxWriter(DEMO_TILE_WIDTH, static_cast<std::uint32_t>(height), 0).frame(frame).str();
}

std::array<std::uint8_t, 3> Map_Colour(const Rgb& c) {
    return {static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green),
            static_cast<std::uint8_t>(c.blue)};
}

// A shape named like its set, whose picture hangs from the cell's upper-left
// corner.
void Add_Shape(std::vector<std::pair<std::string, std::string>>& files, const std::string& name,
               int height, const DemoFrame& frame, const Rgb& mapColour) {
    // The shape refers to its set by name, so both files share it; height must be the frame's own.
    files.push_back(
        {name + ".SHP", Demo_Shape_Of(name, DEMO_TILE_WIDTH, height, 1, 0, 0, Map_Colour(mapColour))
                            .build()
                            .str()});
    files.push_back({name + ".HMX", Set_Bytes(height, frame)});
}

}  // namespace

DemoSlopeCell Demo_Slope_Cell(int variant) {
    // A variant above 24 stands in no cell and falls through to -1, -1.
    for (int row = 0; row < SECTION_ROWS; ++row)
        for (int column = 0; column < SECTION_COLUMNS; ++column)
            if (SLOPE_LAYOUT[row][column] == variant) return {row, column};
    return {-1, -1};
}

// Only ground depends on the definition and only slope on the variant, so definitions share the
// other pictures. Definition 10 gets GROUND2, as 10 % 4 = 2; slope variant 7 gets SLOPE07.
std::string Demo_Tile_Shape(int definition, int shapeCode, int variant) {
    const auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    switch (shapeCode) {
        case DEMO_TILE_GROUND:
            return "GROUND" + std::to_string(definition % TERRAINS);
        case DEMO_TILE_ROCK:
            return "ROCK";
        case DEMO_TILE_RAISED:
            return "RAISED";
        case DEMO_TILE_SLOPE:
            return "SLOPE" + two(variant);
        default:
            return "";
    }
}

std::vector<std::pair<std::string, std::string>> Demo_Tile_Pack_Files() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int id = 0; id < DEMO_TILE_KINDS; ++id) {
        DemoMotion motion{Demo_Tile_Name(id) + ".MOT", {}};
        // Actions are indexed by shape code, so the list must reach the slope's code, the highest;
        // codes not filled below keep an empty action.
        motion.actions.resize(DEMO_TILE_SLOPE + 1);
        for (int code : {DEMO_TILE_GROUND, DEMO_TILE_ROCK, DEMO_TILE_RAISED})
            motion.actions[code] = {Demo_Tile_Shape(id, code, 0)};
        for (int v = 0; v < DEMO_TILE_SLOPE_VARIANTS; ++v)
            motion.actions[DEMO_TILE_SLOPE].push_back(Demo_Tile_Shape(id, DEMO_TILE_SLOPE, v));
        files.push_back({motion.file, Demo_Motion_Bytes(motion)});
    }
    for (int t = 0; t < TERRAINS; ++t)
        Add_Shape(files, Demo_Tile_Shape(t, DEMO_TILE_GROUND, 0), DEMO_TILE_HEIGHT, Ground_Frame(t),
                  TERRAIN[t]);
    Add_Shape(files, "ROCK", DEMO_TILE_HEIGHT, Rock_Frame(), {95, 95, 100});
    Add_Shape(files, "RAISED", DEMO_TILE_RAISED_HEIGHT, Raised_Frame(), {90, 145, 60});
    for (int v = 0; v < DEMO_TILE_SLOPE_VARIANTS; ++v)
        Add_Shape(files, Demo_Tile_Shape(0, DEMO_TILE_SLOPE, v), DEMO_TILE_HEIGHT, Slope_Frame(v),
                  TERRAIN[0]);
    return files;
}
