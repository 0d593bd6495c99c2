#include "tools/demo/demo_map.h"

#include "tools/demo/demo_defs.h"

namespace {

using mapfile::Tile;

// The tile pack's shapes: code 0 flat ground (definitions 0..9), code 5 a
// boulder (definition 10 blocks), code 6 a raised cell, code 60 a slope.
constexpr int GROUND = 0;
constexpr int BOULDER = 5;
constexpr int RAISED = 6;
constexpr int SLOPE = 60;
constexpr int BLOCKING_TILE = 10;
constexpr int GROUND_LEVEL = 3;

// The slope's layout: for each row 0..7, the variant at columns 0..4.
constexpr int MAP_SLOPE_LAYOUT[8][5] = {
    {-1, -1, -1, -1, -1}, {-1, -1, 0, 1, -1},   {-1, -1, 2, 3, -1},   {-1, 4, 5, 6, 7},
    {8, 9, 10, 11, 12},   {13, 14, 15, 16, 17}, {18, 19, 20, 21, -1}, {22, 23, 24, -1, -1}};
constexpr int SLOPE_COLUMN = 2;
constexpr int SLOPE_ROW = 12;

// Each group: two files of four, facing the other group across the open
// ground south of the boulders; three fighters of tribe 1, three of tribe 2
// and two of tribe 3 in each.
constexpr int GROUP_X[2] = {320, 544};
constexpr int GROUP_TOP = 880;
constexpr int FILE_GAP = 48;
constexpr int RANK_GAP = 64;  // keeps every fighter off a cell's top edge
constexpr int GROUP_TRIBES[DEMO_GROUP_SIZE] = {0, 1, 2, 0, 1, 0, 1, 2};

// Beside each camp's first worker, clear of its fighter and sites.
struct MoreWorker {
    std::int32_t team;
    std::int16_t x, y;
};
constexpr MoreWorker DEMO_MORE_WORKERS[DEMO_LATE_WORKERS] = {
    {0, 240, 224}, {0, 240, 320}, {1, 720, 560}, {1, 840, 560}};

void Place_Groups(mapfile::MapFile& m) {
    const auto& tribes = Demo_Tribes();
    for (int team = 0; team < 2; ++team)
        for (int k = 0; k < DEMO_GROUP_SIZE; ++k) {
            const int file = team == 0 ? 1 - k % 2 : k % 2;  // the front file faces the enemy
            mapfile::PresetUnit u;
            u.team = team;
            u.id = tribes[GROUP_TRIBES[k]].fighter;
            u.x = static_cast<std::int16_t>(GROUP_X[team] + file * FILE_GAP);
            u.y = static_cast<std::int16_t>(GROUP_TOP + (k / 2) * RANK_GAP);
            m.units.push_back(u);
        }
}

}  // namespace

mapfile::Tile Demo_Ground_Tile(int column, int row) {
    return Tile{true, GROUND, (column / 4 + row / 8) % 4, GROUND_LEVEL};
}

mapfile::Tile Demo_Boulder_Tile() {
    return Tile{true, BOULDER, BLOCKING_TILE, GROUND_LEVEL};
}

mapfile::MapFile Demo_Map_File() {
    mapfile::MapFile m;
    m.version = 10;
    m.columns = DEMO_MAP_COLUMNS;
    m.rows = DEMO_MAP_ROWS;
    m.players = 3;
    m.world = 1;
    m.title = {0, "", "Two camps face each other across a line of boulders. Hold the plateau.",
               "Demo Valley"};
    for (int row = 0; row < m.rows; ++row)
        for (int column = 0; column < m.columns; ++column)
            m.cell(column, row).tiles = {Demo_Ground_Tile(column, row)};
    for (int row = 4; row < 18; ++row)
        if (row != 10) m.cell(7, row).tiles = {Demo_Boulder_Tile()};
    for (int row = 3; row < 5; ++row)
        for (int column = 11; column < 14; ++column)
            m.cell(column, row).tiles = {Tile{true, RAISED, 3, GROUND_LEVEL + 1}};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 5; ++c)
            if (MAP_SLOPE_LAYOUT[r][c] >= 0)
                m.cell(SLOPE_COLUMN + c, SLOPE_ROW + r).tiles = {
                    Tile{true, SLOPE, 1, GROUND_LEVEL, MAP_SLOPE_LAYOUT[r][c]}};

    // The last start is no team's: a skirmish draws among the others and a
    // game on the map's settings makes teams of the records before it.
    m.starts = {{0, 1, 128, 192, 0}, {1, 1, 832, 576, 0}, {2, 1, 480, 96, 0}};
    const auto& tribes = Demo_Tribes();
    m.units = {{0, tribes[0].worker, 160, 224, 0},
               {0, tribes[0].fighter, 200, 224, 0},
               {1, tribes[1].worker, 800, 560, 0},
               {1, tribes[1].fighter, 760, 560, 0},
               {8, tribes[2].worker, 480, 700, 0},
               {8, tribes[2].fighter, 520, 700, 0, 100, 100, 4000, 1},
               {0, tribes[0].commandCentre, 96, 288, 0},
               {1, tribes[1].commandCentre, 896, 640, 0},
               {8, 1137, 600, 320, 0, 50, 100, 4000, 0},
               // A wild flyer, in the air: with the horse, the creatures that wander.
               {8, 1131, 700, 200, 120},
               // A KI site, an ORE site and a village by each start.
               {8, DEMO_KI_SITE, 320, 160, 0},
               {8, DEMO_ORE_SITE, 288, 352, 0},
               {8, DEMO_VILLAGE, 96, 448, 0},
               {8, DEMO_KI_SITE, 1024, 512, 0},
               {8, DEMO_ORE_SITE, 704, 704, 0},
               {8, DEMO_VILLAGE, 1088, 768, 0}};
    Place_Groups(m);
    // Each camp's two more workers, placed last so the indexes of the units
    // before them stay as they were.
    for (const auto& w : DEMO_MORE_WORKERS)
        m.units.push_back({w.team, tribes[static_cast<std::size_t>(w.team)].worker, w.x, w.y, 0});
    m.triggers.locations = {{1, "west camp", 64, 128, 320, 320},
                            {2, "east camp", 704, 480, 960, 704}};
    m.triggers.messages = std::vector<mapfile::Message>{
        {1, "", "", "Welcome to the demo valley.\r\nThe plateau lies to the north-east."}};
    std::array<mapfile::TeamSetup, 8> setup{};
    setup[0] = {0, 0, 0};  // tribe 2, that of the west camp's kinds
    setup[1] = {0, 0, 1};  // scripted, as the west camp: no computer player
    for (int i = 2; i < 8; ++i) setup[i] = {1, 0, 0};
    m.triggers.teamSetup = setup;
    m.triggers.pairsA.teams[0] = {{tribes[0].worker, 3},
                                  {tribes[1].worker, 3},
                                  {tribes[0].fighter, 3},
                                  {tribes[1].fighter, 3}};
    return m;
}

std::string Demo_Map() {
    return mapfile::Str(Demo_Map_File());
}
