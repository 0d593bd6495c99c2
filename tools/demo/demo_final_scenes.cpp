/*
 * Builds the closing orders as one list: two bombers and a van queued at the west centre, then
 * orders for the van and one bomber by instance index. The list is not in tick order: the attack
 * at 3540 follows the drive at 3610.
 */
#include "tools/demo/demo_final_scenes.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_production.h"

namespace {

constexpr i32 FINAL_TRAIN = 5008;
constexpr i32 FINAL_ATTACK = 2000;
constexpr i32 FINAL_FETCH = 6013;
constexpr i32 FINAL_MOVE = 3000;

}  // namespace

std::vector<Cmd> Demo_Final_Scene_Orders() {
    std::vector<Cmd> orders;
    // Ticks 3400 and 3401; the van's training follows at 3402.
    for (int k = 0; k < 2; ++k) {
        Cmd train =
            Demo_Order(DEMO_FINAL_TRAIN_TICK + k, CMD_APPEND, DEMO_WEST_CENTRE_INDEX, FINAL_TRAIN);
        train.param1 = DEMO_SUMMONED;
        orders.push_back(train);
    }
    Cmd van = Demo_Order(DEMO_VAN_TRAIN_TICK, CMD_APPEND, DEMO_WEST_CENTRE_INDEX, FINAL_TRAIN);
    van.param1 = DEMO_VAN;
    orders.push_back(van);
    orders.push_back(Demo_Order(DEMO_VAN_FETCH_TICK, CMD_REPLACE, DEMO_VAN_INDEX, FINAL_FETCH));
    Cmd drive = Demo_Order(DEMO_VAN_DRIVE_TICK, CMD_REPLACE, DEMO_VAN_INDEX, FINAL_MOVE);
    drive.x = DEMO_VAN_DRIVE_TO[0];
    drive.y = DEMO_VAN_DRIVE_TO[1];
    orders.push_back(drive);
    // Only index 70 is ordered; the bomber at 41 must stay idle for its own scene.
    Cmd attack =
        Demo_Order(DEMO_BOMBER_ATTACK_TICK, CMD_REPLACE, DEMO_ATTACK_BOMBER_INDEX, FINAL_ATTACK);
    attack.param1 = DEMO_BOMBER_TARGET;
    orders.push_back(attack);
    return orders;
}
