#include "tools/demo/demo_quad_map.h"

#include "tools/demo/demo_skirmish_map.h"

namespace demo_quad {

// A start's controller in the map's team set-up: a player's or a computer's.
constexpr std::int32_t PLAYER_START = 0;
constexpr std::int32_t COMPUTER_START = 1;
constexpr std::int32_t NO_ALLIANCE = 0;
constexpr int TRIBES = 3;
constexpr int SEED = 4;

}  // namespace demo_quad

mapfile::MapFile Demo_Quad_Map_File() {
    using namespace demo_quad;
    mapfile::MapFile m =
        Demo_Skirmish_Map_File({DEMO_QUAD_COLUMNS, DEMO_QUAD_ROWS, DEMO_QUAD_STARTS, SEED});
    m.title.text2 = "Four camps in the corners of a field of boulders, each for itself.";
    m.title.text3 = "Four Corners";
    // On its own settings the first start is the player's, the others the
    // computer's, each a team of its own.
    for (int k = 0; k < DEMO_QUAD_STARTS; ++k)
        (*m.triggers.teamSetup)[static_cast<std::size_t>(k)] = {
            k == 0 ? PLAYER_START : COMPUTER_START, NO_ALLIANCE, k % TRIBES};
    return m;
}

std::string Demo_Quad_Map() {
    return mapfile::Str(Demo_Quad_Map_File());
}
