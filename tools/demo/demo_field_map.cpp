#include "tools/demo/demo_field_map.h"

#include "tools/demo/demo_skirmish_map.h"

namespace demo_field {

// A start's controller in the map's team set-up: a player's or a computer's.
constexpr std::int32_t PLAYER_START = 0;
constexpr std::int32_t COMPUTER_START = 1;
constexpr int SEED = 7;

struct StartSetup {
    std::int32_t controller, team, kind;
};
// The kinds give the nations MAGIC1, POWER1 and TECH1.
constexpr StartSetup STARTS[DEMO_FIELD_STARTS] = {
    {PLAYER_START, 1, 0}, {COMPUTER_START, 2, 1}, {PLAYER_START, 1, 2}};

}  // namespace demo_field

mapfile::MapFile Demo_Field_Map_File() {
    using namespace demo_field;
    mapfile::MapFile m =
        Demo_Skirmish_Map_File({DEMO_FIELD_COLUMNS, DEMO_FIELD_ROWS, DEMO_FIELD_STARTS, SEED});
    m.title.text2 = "Three camps on an open field of boulders. Two stand together.";
    m.title.text3 = "Boulder Field";
    for (int k = 0; k < DEMO_FIELD_STARTS; ++k) {
        const StartSetup& s = STARTS[k];
        (*m.triggers.teamSetup)[static_cast<std::size_t>(k)] = {s.controller, s.team, s.kind};
    }
    return m;
}

std::string Demo_Field_Map() {
    return mapfile::Str(Demo_Field_Map_File());
}
