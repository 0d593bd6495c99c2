/*
 * Builds the late part of the demo's script as a list of commands in rising tick order: four
 * training orders to the west centre, then orders to the trained units themselves. The later
 * orders address units by fixed instance indexes, so they depend on the training having gone as
 * planned.
 */
#include "tools/demo/demo_late_scenes.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_production.h"

namespace {

constexpr i32 LATE_TRAIN = 5008;
constexpr i32 LATE_PATROL = 3003;
constexpr i32 LATE_ATTACK = 2000;
constexpr i32 LATE_LAUNCH = 6020;
constexpr i32 LATE_RECALL = 6021;

}  // namespace

std::vector<Cmd> Demo_Late_Scene_Orders() {
    std::vector<Cmd> orders;
    // The order matters: it decides which unit is trained first, and the indexes used below assume
    // it.
    const i32 kinds[] = {DEMO_PATROL_FLYER, DEMO_ARC_SHOOTER, DEMO_HOMING_SHOOTER, DEMO_MOTHERSHIP};
    int tick = DEMO_LATE_TRAIN_TICK;
    for (i32 kind : kinds) {
        // One order a tick, from 2761 to 2764, appended so that none displaces another.
        Cmd train = Demo_Order(tick++, CMD_APPEND, DEMO_WEST_CENTRE_INDEX, LATE_TRAIN);
        train.param1 = kind;
        orders.push_back(train);
    }
    Cmd patrol = Demo_Order(DEMO_PATROL_TICK, CMD_REPLACE, DEMO_PATROL_FLYER_INDEX, LATE_PATROL);
    patrol.x = DEMO_PATROL_TO[0];
    patrol.y = DEMO_PATROL_TO[1];
    orders.push_back(patrol);
    const int shooters[] = {DEMO_ARC_SHOOTER_INDEX, DEMO_HOMING_SHOOTER_INDEX};
    // Pairs shooter and target by position: 69 fires at 15, and 42 at 18, both from tick 3000.
    for (int k = 0; k < 2; ++k) {
        Cmd shoot = Demo_Order(DEMO_SHOOT_TICK, CMD_REPLACE, shooters[k], LATE_ATTACK);
        shoot.param1 = DEMO_SHOOTER_TARGETS[k];
        orders.push_back(shoot);
    }
    orders.push_back(Demo_Order(DEMO_LAUNCH_TICK, CMD_REPLACE, DEMO_MOTHERSHIP_INDEX, LATE_LAUNCH));
    orders.push_back(Demo_Order(DEMO_RECALL_TICK, CMD_REPLACE, DEMO_MOTHERSHIP_INDEX, LATE_RECALL));
    return orders;
}
