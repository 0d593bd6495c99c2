/*
 * Builds the shop scene's four orders as plain data, in tick order: 3403, 3700, 3950, 4000. The
 * first goes to the west centre, the rest to the hero by a fixed index, so the hero must hold that
 * index by tick 3700.
 */
#include "tools/demo/demo_shop_scene.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_production.h"

namespace {

constexpr i32 SHOP_TRAIN = 5008;
constexpr i32 SHOP_VISIT = 4016;
constexpr i32 SHOP_BUY = 5019;
constexpr i32 SHOP_TELEPORT = 3001;

}  // namespace

std::vector<Cmd> Demo_Shop_Scene_Orders() {
    Cmd train = Demo_Order(DEMO_SHOP_TRAIN_TICK, CMD_REPLACE, DEMO_WEST_CENTRE_INDEX, SHOP_TRAIN);
    // Replaces the delivery after Demo_Order has run; the other three orders keep the one it gave
    // them.
    train.delivery = CMD_APPEND;
    train.param1 = DEMO_MAGIC_HERO;
    Cmd visit = Demo_Order(DEMO_SHOP_VISIT_TICK, CMD_REPLACE, DEMO_SHOPPER_INDEX, SHOP_VISIT);
    visit.param1 = DEMO_WEST_VILLAGE_INDEX;
    visit.x = DEMO_SHOP_VISIT_TO[0];
    visit.y = DEMO_SHOP_VISIT_TO[1];
    visit.z = DEMO_SHOP_VISIT_TO[2];
    Cmd buy = Demo_Order(DEMO_SHOP_BUY_TICK, CMD_REPLACE, DEMO_SHOPPER_INDEX, SHOP_BUY);
    buy.param1 = DEMO_TELEPORT;
    Cmd teleport =
        Demo_Order(DEMO_SHOP_TELEPORT_TICK, CMD_REPLACE, DEMO_SHOPPER_INDEX, SHOP_TELEPORT);
    teleport.x = DEMO_SHOP_TELEPORT_TO[0];
    teleport.y = DEMO_SHOP_TELEPORT_TO[1];
    teleport.z = DEMO_SHOP_TELEPORT_TO[2];
    return {train, visit, buy, teleport};
}
