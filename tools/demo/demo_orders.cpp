#include "tools/demo/demo_orders.h"

#include <algorithm>
#include <utility>

#include "tools/demo/demo_blade_scene.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_final_scenes.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_late_scenes.h"
#include "tools/demo/demo_map.h"
#include "tools/demo/demo_production.h"
#include "tools/demo/demo_shop_scene.h"
#include "tools/demo/demo_transport.h"

namespace {

constexpr int UNITS = 8;
// The units ordered: the two camps' six units, then the neutral worker and
// fighter, which are placed after the playing teams' units.
constexpr int CAMP_UNITS = 6;
constexpr int FIRST_NEUTRAL = CAMP_UNITS + 2 * DEMO_GROUP_SIZE + DEMO_LATE_WORKERS;
constexpr int Instance_Of(int unit) {
    return unit < CAMP_UNITS ? unit : FIRST_NEUTRAL + unit - CAMP_UNITS;
}
// The camps' workers gather and build: the script's walks leave them alone.
constexpr bool Is_Camp_Worker(int unit) {
    return unit == DEMO_WEST_WORKERS[0] || unit == DEMO_EAST_WORKERS[0];
}
constexpr int PERIOD = 60;  // ticks between two rounds of orders
constexpr int MARGIN = 48;  // points keep this far from the map's edges
constexpr i32 MOVE = 3000;
constexpr i32 MOVE_B = 3004;
constexpr i32 STAND = 3002;
constexpr i32 PATROL = 3003;
constexpr i32 ATTACK_WITH_WEAPON = 2001;
constexpr i32 WAIT = 5022;
constexpr i32 HIDE = 5010;
constexpr i32 SHOW = 6007;
// The west camp's fighter hides with its MP early enough for the battle's
// first picture to draw it see-through, and shows itself again later.
constexpr int HIDING_UNIT = 1;
constexpr int HIDE_TICK = 130;
constexpr int SHOW_TICK = 700;
// The spell casters are trained by the west centre late in the battle, and
// set on the east group's units now and then.
constexpr i32 CAST_ATTACK = 2000;
constexpr i32 CAST_PRODUCE = 5008;
// Trained once the centres' workers are trained and the housings built,
// so that the indexes the battle hands out before stay as they are.
constexpr int CAST_TRAIN_TICK = 2410;
constexpr int CAST_FIRST_TICK = 2700;
constexpr int CAST_PERIOD = 100;
constexpr int FIRST_ENEMY_GROUP_UNIT = CAMP_UNITS + DEMO_GROUP_SIZE;

// The script's own generator, so the orders never depend on the game's.
struct Points {
    u32 state = 2718;
    i16 Next(int span) {
        state = state * 1664525u + 1013904223u;
        return static_cast<i16>(MARGIN + static_cast<int>((state >> 8) % static_cast<u32>(span)));
    }
    void Fill(Cmd& c) {
        c.x = Next(DEMO_MAP_COLUMNS * 64 - 2 * MARGIN);
        c.y = Next(DEMO_MAP_ROWS * 32 - 2 * MARGIN);
    }
};

}  // namespace

std::vector<Cmd> Demo_Orders() {
    std::vector<Cmd> orders;
    Points points;
    for (int tick = 10, round = 0; tick < DEMO_ORDER_TICKS - PERIOD; tick += PERIOD, ++round) {
        for (int unit = 0; unit < UNITS; ++unit) {
            Cmd c{};
            c.delivery = CMD_REPLACE;
            c.executeTick = tick;
            c.unit = Instance_Of(unit);
            switch ((round + unit) % 7) {
                case 0:
                    c.code = MOVE;
                    points.Fill(c);
                    break;
                case 2:
                    c.code = MOVE_B;
                    c.delivery = CMD_APPEND;
                    points.Fill(c);
                    break;
                // Patrols between two points anywhere on the map take the
                // units in and out of each other's sight.
                case 1:
                case 3: {
                    c.code = PATROL;
                    points.Fill(c);
                    Cmd back{};
                    points.Fill(back);
                    c.param1 = back.x;
                    c.param2 = back.y;
                    break;
                }
                case 4:
                    c.code = WAIT;
                    c.param1 = 2;
                    c.delivery = CMD_PUSH;
                    break;
                case 5:
                    c.code = STAND;
                    break;
                default:
                    // Unit 0 is there whenever any unit is: the order ends unfired.
                    c.code = unit == 0 ? MOVE : ATTACK_WITH_WEAPON;
                    c.param1 = 0;
                    points.Fill(c);
                    break;
            }
            if (!Is_Camp_Worker(unit)) orders.push_back(c);
        }
    }
    for (auto [code, tick] : {std::pair{HIDE, HIDE_TICK}, {SHOW, SHOW_TICK}}) {
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.executeTick = tick;
        c.code = code;
        c.unit = Instance_Of(HIDING_UNIT);
        orders.push_back(c);
    }
    // The casters trained by the west centre, each then set on the east
    // group's units now and then, each round on others.
    for (int k = 0; k < static_cast<int>(Demo_Casters().size()); ++k) {
        Cmd c{};
        c.delivery = CMD_APPEND;
        c.executeTick = CAST_TRAIN_TICK + k;
        c.code = CAST_PRODUCE;
        c.unit = DEMO_WEST_CENTRE_INDEX;
        c.param1 = Demo_Casters()[static_cast<std::size_t>(k)].id;
        orders.push_back(c);
    }
    for (int tick = CAST_FIRST_TICK, round = 0; tick < DEMO_ORDER_TICKS;
         tick += CAST_PERIOD, ++round)
        for (int k = 0; k < static_cast<int>(Demo_Casters().size()); ++k) {
            Cmd c{};
            c.delivery = CMD_REPLACE;
            c.executeTick = tick;
            c.code = CAST_ATTACK;
            c.unit = DEMO_CASTER_INDEXES[k];
            c.param1 = FIRST_ENEMY_GROUP_UNIT + (3 * round + 2 * k) % DEMO_GROUP_SIZE;
            orders.push_back(c);
        }
    // The centres' production and the camps' gathering join the script in
    // tick order.
    const std::vector<Cmd> production = Demo_Production_Orders();
    orders.insert(orders.end(), production.begin(), production.end());
    const std::vector<Cmd> gathering = Demo_Gather_Orders();
    orders.insert(orders.end(), gathering.begin(), gathering.end());
    // The transport scene, late in the battle: a transport trained by the
    // west centre carries a squad across the valley, a decoy is made and a
    // watchtower built.
    const std::vector<Cmd> transport = Demo_Transport_Orders();
    orders.insert(orders.end(), transport.begin(), transport.end());
    // Last, a blade hero trained by the west centre falls in the east camp.
    const std::vector<Cmd> blade = Demo_Blade_Scene_Orders();
    orders.insert(orders.end(), blade.begin(), blade.end());
    // Behind it the late scenes: a patrolling flyer, the two shooters and a
    // mothership with its escorts.
    const std::vector<Cmd> late = Demo_Late_Scene_Orders();
    orders.insert(orders.end(), late.begin(), late.end());
    const std::vector<Cmd> final = Demo_Final_Scene_Orders();
    orders.insert(orders.end(), final.begin(), final.end());
    // Last of all, a hero shopping at the west camp's village.
    const std::vector<Cmd> shop = Demo_Shop_Scene_Orders();
    orders.insert(orders.end(), shop.begin(), shop.end());
    std::stable_sort(orders.begin(), orders.end(),
                     [](const Cmd& a, const Cmd& b) { return a.executeTick < b.executeTick; });
    return orders;
}
