#include "tools/demo/demo_unit_rows.h"

DefRow Demo_Unit(std::int32_t id, const std::string& name, const DemoTribe& t, int hp, int cost) {
    DefRow row = Unit_Row(id, name);
    row.i32_at(13, 2)                          // walks on the ground
        .i32_at(21, 60)                        // speed
        .i32_at(29, DEMO_TURN_RATE)            // turn per step, 256ths of a turn
        .i32_at(49, hp)                        // max HP
        .i32_at(109, cost)                     // Ki
        .i32_at(113, cost / 2)                 // Ore
        .i32_at(117, 1)                        // food
        .i32_at(UNIT_SHADOW_OFFSET, t.shadow)  // shadow kind
        .i32_at(UNIT_SELECTOR_OFFSET, t.selector)
        .i32_at(137, 1)                   // population
        .i32_at(141, 20)                  // build time, seconds
        .i32_at(149, 7)                   // sight
        .i32_at(153, DEMO_GROUND_CLASS);  // what weapons may aim at
    return row;
}

DefRow Demo_Structure(std::int32_t id, const std::string& name, const DemoTribe& t, int hp,
                      int cost, int population) {
    return Demo_Unit(id, name, t, hp, cost)
        .i32_at(13, 0)
        .i32_at(21, 0)
        .i32_at(9, 2)
        .i32_at(137, population);
}
