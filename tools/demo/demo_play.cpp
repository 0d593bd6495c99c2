/*
 * Builds the battle's map and the order list that drives its enemy units. The two are tied
 * together by position: an order names a unit by its index in the map's unit list, so the sequence
 * in which Demo_Play_Map_File adds units must match the PLAY_ index constants.
 */
#include "tools/demo/demo_play.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_map.h"

namespace {

constexpr i32 PLAY_PATROL = 3003;
constexpr i32 PLAY_ATTACK = 2000;
constexpr int PLAY_PATROL_TICK = 24;
// The patrols turn this far east of the enemy's start, short of the
// boulders.
constexpr int PLAY_PATROL_REACH = 48;

// Fields not set here stay zero. The team is fixed at 1, so this serves the enemy's orders.
Cmd Order(int tick, i32 code, int unit) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = tick;
    c.code = code;
    c.unit = unit;
    c.team = 1;
    return c;
}

}  // namespace

mapfile::MapFile Demo_Play_Map_File() {
    mapfile::MapFile m = Demo_Map_File();
    m.title.text3 = "Demo Valley: the west camp";
    const auto& tribes = Demo_Tribes();
    const DemoTribe& own = tribes[0];
    const DemoTribe& enemy = tribes[1];
    // The assignment drops the units of the base map. The centre becomes index 0 and the workers 1
    // and 2, so the fighters that follow are 3 to 10 and the enemies 11 and 12.
    m.units = {{0, own.commandCentre, 96, 288, 0},
               {0, own.worker, PLAY_WORKER_X, PLAY_WORKER_Y, 0},
               {0, own.worker, PLAY_WORKER_X, PLAY_WORKER_Y + 80, 0}};
    // Four to a row: k = 5 is column 1, row 1, at 256 + 48 = 304, 232 + 64 = 296.
    for (int k = 0; k < PLAY_FIGHTERS; ++k)
        m.units.push_back(
            {0, own.fighter,
             static_cast<std::int16_t>(PLAY_FIGHTERS_LEFT + (k % 4) * PLAY_FIGHTER_GAP_X),
             static_cast<std::int16_t>(PLAY_FIGHTERS_TOP + (k / 4) * PLAY_FIGHTER_GAP_Y), 0});
    // Two to a row, so the two enemies stand at 320, 376 and 368, 376.
    for (int k = 0; k < PLAY_ENEMIES; ++k)
        m.units.push_back({1, enemy.fighter,
                           static_cast<std::int16_t>(PLAY_ENEMY_X + (k % 2) * PLAY_FIGHTER_GAP_X),
                           static_cast<std::int16_t>(PLAY_ENEMY_Y + (k / 2) * PLAY_FIGHTER_GAP_Y),
                           0});
    return m;
}

std::string Demo_Play_Map() {
    return mapfile::Str(Demo_Play_Map_File());
}

// The enemies patrol eastwards and back, then attack the camp's centre,
// whose fighters meet them on the way.
std::vector<Cmd> Demo_Play_Orders() {
    std::vector<Cmd> orders;
    for (int k = 0; k < PLAY_ENEMIES; ++k) {
        const int unit = PLAY_FIRST_ENEMY + k;
        Cmd c = Order(PLAY_PATROL_TICK, PLAY_PATROL, unit);
        // The far end of the patrol is 320 + 48 = 368 for both enemies; the parameters hold the
        // near end at x 320 on the same row.
        c.x = static_cast<i16>(PLAY_ENEMY_X + PLAY_PATROL_REACH);
        c.y = static_cast<i16>(PLAY_ENEMY_Y + (k / 2) * PLAY_FIGHTER_GAP_Y);
        c.param1 = PLAY_ENEMY_X;
        c.param2 = c.y;
        orders.push_back(c);
    }
    // A loop of its own keeps the list in tick order, the patrols of tick 24 before the attacks of
    // tick 480.
    for (int k = 0; k < PLAY_ENEMIES; ++k) {
        Cmd c = Order(PLAY_ATTACK_TICK, PLAY_ATTACK, PLAY_FIRST_ENEMY + k);
        c.param1 = PLAY_CENTRE;
        orders.push_back(c);
    }
    return orders;
}
