#include "tools/demo/demo_skirmish_map.h"

#include <array>
#include <cstdlib>

#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"

namespace {

constexpr int CELL_WIDTH = 64;
constexpr int CELL_HEIGHT = 32;
constexpr int SECTORS = 9;
constexpr int NEUTRAL_FILE_TEAM = 8;
constexpr int TRIBES = 3;
// Corners across from each other first, so that two teams face over the
// whole map; the centre, last, is never a team's.
constexpr std::array<std::array<int, 2>, SECTORS> SECTOR_ORDER = {
    {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 0}, {1, 2}, {0, 1}, {2, 1}, {1, 1}}};
// Beside a start: the demo valley's KI site, ORE site and village, and two
// more KI sites and another ORE site, so that a base keeps more workers at
// work (a KI site takes one).
struct SiteAt {
    std::int32_t id;
    int dx, dy;
};
constexpr SiteAt START_SITES[] = {{DEMO_KI_SITE, 192, -32}, {DEMO_ORE_SITE, 160, 160},
                                  {DEMO_VILLAGE, -32, 256}, {DEMO_KI_SITE, 352, 128},
                                  {DEMO_KI_SITE, 352, -192}, {DEMO_ORE_SITE, -192, 160}};
// Where a base expands to: two KI sites and an ORE site, within the
// distance that makes one cluster.
constexpr SiteAt FIELD_SITES[] = {
    {DEMO_KI_SITE, -128, 0}, {DEMO_KI_SITE, -128, -192}, {DEMO_ORE_SITE, 128, 64}};
// Boulders keep this far (pixels) from a start or a site, and two cells
// from the map's edges.
constexpr int CLEARANCE = 512;
constexpr int EDGE_CELLS = 2;
constexpr int CELLS_PER_LINE = 1024;  // one line of boulders per so many cells
constexpr int LINE_MIN = 4;
constexpr int LINE_SPREAD = 8;

struct Point {
    int x, y;
};

Point Sector_Centre(const DemoSkirmishField& f, int sector) {
    const auto [sx, sy] = SECTOR_ORDER[static_cast<std::size_t>(sector)];
    return {(2 * sx + 1) * f.columns * CELL_WIDTH / 6, (2 * sy + 1) * f.rows * CELL_HEIGHT / 6};
}

void Add_Site(mapfile::MapFile& m, std::vector<Point>& kept, std::int32_t id, int x, int y) {
    m.units.push_back(
        {NEUTRAL_FILE_TEAM, id, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0});
    kept.push_back({x, y});
}

template <std::size_t N>
void Add_Sites(mapfile::MapFile& m, std::vector<Point>& kept, const SiteAt (&sites)[N], Point at) {
    for (const SiteAt& s : sites) Add_Site(m, kept, s.id, at.x + s.dx, at.y + s.dy);
}

bool Clear_Of(const std::vector<Point>& kept, int x, int y) {
    for (const Point& p : kept)
        if (std::abs(p.x - x) < CLEARANCE && std::abs(p.y - y) < CLEARANCE) return false;
    return true;
}

void Draw_Boulders(const DemoSkirmishField& f, mapfile::MapFile& m,
                   const std::vector<Point>& kept) {
    const int lines = f.columns * f.rows / CELLS_PER_LINE;
    for (int k = 0; k < lines; ++k) {
        const std::uint32_t h = Pixel_Hash(k, 1, f.seed);
        const int length = LINE_MIN + static_cast<int>(h % LINE_SPREAD);
        const bool across = (h >> 4) & 1;
        int column = static_cast<int>((h >> 5) % static_cast<std::uint32_t>(f.columns));
        int row = static_cast<int>((h >> 16) % static_cast<std::uint32_t>(f.rows));
        // A cell is half as high as wide: a line down the map takes two rows
        // a step.
        for (int s = 0; s < length; ++s, across ? ++column : row += 2) {
            if (column < EDGE_CELLS || row < EDGE_CELLS || column >= f.columns - EDGE_CELLS ||
                row >= f.rows - EDGE_CELLS)
                break;
            if (!Clear_Of(kept, column * CELL_WIDTH, row * CELL_HEIGHT)) continue;
            m.cell(column, row).tiles = {Demo_Boulder_Tile()};
        }
    }
}

}  // namespace

mapfile::MapFile Demo_Skirmish_Map_File(const DemoSkirmishField& f) {
    mapfile::MapFile m;
    m.columns = f.columns;
    m.rows = f.rows;
    m.players = f.teams + 1;
    m.title = Demo_Map_File().title;
    for (int row = 0; row < m.rows; ++row)
        for (int column = 0; column < m.columns; ++column)
            m.cell(column, row).tiles = {Demo_Ground_Tile(column, row)};

    std::vector<Point> kept;
    std::array<mapfile::TeamSetup, 8> setup{};
    for (int sector = 0; sector < SECTORS - 1; ++sector) {
        const Point c = Sector_Centre(f, sector);
        if (sector < f.teams) {
            m.starts.push_back(
                {sector, 1, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), 0});
            setup[static_cast<std::size_t>(sector)] = {1, 0, sector % TRIBES};
            kept.push_back(c);
            Add_Sites(m, kept, START_SITES, c);
            continue;
        }
        Add_Sites(m, kept, FIELD_SITES, c);
    }
    const Point centre = Sector_Centre(f, SECTORS - 1);
    Add_Sites(m, kept, FIELD_SITES, centre);
    m.starts.push_back(
        {f.teams, 1, static_cast<std::int16_t>(centre.x), static_cast<std::int16_t>(centre.y), 0});
    for (int k = f.teams; k < 8; ++k) setup[static_cast<std::size_t>(k)] = {1, 0, k % TRIBES};
    m.triggers.teamSetup = setup;
    Draw_Boulders(f, m, kept);
    return m;
}
