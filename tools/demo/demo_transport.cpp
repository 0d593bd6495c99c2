/*
 * Lists the orders of the transport scene as timed commands, each addressed to a unit or structure
 * by instance index. The list is grouped by who acts, not sorted by tick: the decoy comes last
 * though its tick is before the loads'. The indexes hold only while the battle creates its units
 * in the same order.
 */
#include "tools/demo/demo_transport.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_production.h"

namespace {

// The order's code decides what param1 means: a kind to train or build, a unit to load, or a site
// to gather from.
constexpr i32 SCENE_TRAIN = 5008;
constexpr i32 SCENE_LOAD = 4007;
constexpr i32 SCENE_UNLOAD_ALL_AT = 3006;
constexpr i32 SCENE_MAKE_DECOY = 3005;
constexpr i32 SCENE_PLACE = 9000;
constexpr i32 SCENE_GATHER_KI = 4001;

}  // namespace

std::vector<Cmd> Demo_Transport_Orders() {
    std::vector<Cmd> orders;
    Cmd train =
        Demo_Order(DEMO_TRANSPORT_TRAIN_TICK, CMD_APPEND, DEMO_WEST_CENTRE_INDEX, SCENE_TRAIN);
    train.param1 = DEMO_TRANSPORT_KIND;
    orders.push_back(train);
    // The loads queue one behind the other, the drive behind them.
    u8 delivery = CMD_REPLACE;
    // The first load replaces what the transport was doing; the later ones must append or they
    // would displace it.
    for (int unit : DEMO_SQUAD) {
        Cmd load = Demo_Order(DEMO_LOAD_TICK, delivery, DEMO_TRANSPORT_INDEX, SCENE_LOAD);
        load.param1 = unit;
        orders.push_back(load);
        delivery = CMD_APPEND;
    }
    Cmd drive = Demo_Order(DEMO_LOAD_TICK, CMD_APPEND, DEMO_TRANSPORT_INDEX, SCENE_UNLOAD_ALL_AT);
    drive.x = DEMO_UNLOAD_AT[0];
    drive.y = DEMO_UNLOAD_AT[1];
    orders.push_back(drive);
    const int builder = DEMO_WEST_WORKERS[1];
    Cmd tower = Demo_Order(DEMO_TOWER_TICK, CMD_REPLACE, builder, SCENE_PLACE);
    tower.param1 = DEMO_WATCHTOWER;
    tower.x = DEMO_TOWER_AT[0];
    tower.y = DEMO_TOWER_AT[1];
    orders.push_back(tower);
    // Queued behind the build: a replacing order would cut it off.
    Cmd back = Demo_Order(DEMO_TOWER_TICK + 1, CMD_APPEND, builder, SCENE_GATHER_KI);
    back.param1 = DEMO_WEST_KI_SITE_INDEX;
    orders.push_back(back);
    Cmd decoy = Demo_Order(DEMO_DECOY_TICK, CMD_REPLACE, DEMO_DECOY_MAKER, SCENE_MAKE_DECOY);
    decoy.x = DEMO_DECOY_AT[0];
    decoy.y = DEMO_DECOY_AT[1];
    orders.push_back(decoy);
    return orders;
}
