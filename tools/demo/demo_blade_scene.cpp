/*
 * Builds one list of six scripted commands: an appended training order for the west centre, the
 * hero's attack order, and one attack order for each of the four foes. The five attacks share a
 * later tick, 55 ticks after the training order.
 */
#include "tools/demo/demo_blade_scene.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_production.h"

namespace {

constexpr i32 BLADE_SCENE_TRAIN = 5008;
constexpr i32 BLADE_SCENE_ATTACK = 2000;

}  // namespace

std::vector<Cmd> Demo_Blade_Scene_Orders() {
    Cmd train{};
    train.delivery = CMD_APPEND;
    train.executeTick = DEMO_HERO_TRAIN_TICK;
    train.code = BLADE_SCENE_TRAIN;
    train.unit = DEMO_WEST_CENTRE_INDEX;
    train.param1 = DEMO_BLADE_HERO;
    std::vector<Cmd> orders{train};
    // The two arguments are instance indexes; the lambda appends to the list above, so orders keep
    // their call order.
    auto attack = [&](int unit, int target) {
        Cmd c{};
        c.delivery = CMD_REPLACE;
        c.executeTick = DEMO_HERO_ATTACK_TICK;
        c.code = BLADE_SCENE_ATTACK;
        c.unit = unit;
        c.param1 = target;
        orders.push_back(c);
    };
    attack(DEMO_HERO_INDEX, DEMO_HERO_FOES[0]);
    for (int foe : DEMO_HERO_FOES) attack(foe, DEMO_HERO_INDEX);
    return orders;
}
