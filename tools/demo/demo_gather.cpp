/*
 * Scripts the economy of both camps: of the three workers used in each, one gathers ore, one ki,
 * and the third builds the housing, then works at the village with regular deliveries to the
 * centre. The orders come out camp by camp, so the list as a whole is not in tick order.
 */
#include "tools/demo/demo_gather.h"

#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "tools/demo/demo_production.h"

namespace {

constexpr i32 GATHER_KI = 4001;
constexpr i32 GATHER_ORE = 4002;
constexpr i32 WORK_VILLAGE = 4003;
constexpr i32 DELIVER = 4004;
constexpr i32 PLACE_HOUSING = 9000;
constexpr int ORE_TICK = 20;
constexpr int KI_TICK = 25;
constexpr int DELIVERY_PERIOD = 600;
// A delivery waits for the spell at work to end (it is not interrupted);
// the next spell starts once the delivery is done.
constexpr int BACK_TO_WORK = 200;

Cmd Gather_Order(int tick, int worker, i32 code, int target) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = tick;
    c.code = code;
    c.unit = worker;
    c.param1 = target;
    return c;
}

}  // namespace

std::vector<Cmd> Demo_Gather_Orders() {
    struct Camp {
        const int* workers;
        int centre, ki, ore, village;
    };
    // West first: k also picks the row of Demo_Tribes and of DEMO_HOUSING_SPOTS, so the three must
    // agree in order.
    const Camp camps[2] = {{DEMO_WEST_WORKERS, DEMO_WEST_CENTRE_INDEX, DEMO_WEST_KI_SITE_INDEX,
                            DEMO_WEST_ORE_SITE_INDEX, DEMO_WEST_VILLAGE_INDEX},
                           {DEMO_EAST_WORKERS, DEMO_EAST_CENTRE_INDEX, DEMO_EAST_KI_SITE_INDEX,
                            DEMO_EAST_ORE_SITE_INDEX, DEMO_EAST_VILLAGE_INDEX}};
    std::vector<Cmd> orders;
    for (int k = 0; k < 2; ++k) {
        const Camp& c = camps[k];
        // Adding k puts the second camp's orders one tick after the first's.
        orders.push_back(Gather_Order(ORE_TICK + k, c.workers[0], GATHER_ORE, c.ore));
        orders.push_back(Gather_Order(KI_TICK + k, c.workers[1], GATHER_KI, c.ki));
        // Here param1 carries the kind to build, not a target's index; the place goes in x and y.
        Cmd housing = Gather_Order(DEMO_HOUSING_TICK + k, c.workers[2], PLACE_HOUSING,
                                   Demo_Tribes()[static_cast<std::size_t>(k)].housing);
        housing.x = DEMO_HOUSING_SPOTS[k].x;
        housing.y = DEMO_HOUSING_SPOTS[k].y;
        orders.push_back(housing);
        // Queued behind the build: a replacing order would cut it off.
        Cmd village =
            Gather_Order(DEMO_HOUSING_TICK + k + 1, c.workers[2], WORK_VILLAGE, c.village);
        village.delivery = CMD_APPEND;
        orders.push_back(village);
        // Of every 600 ticks, 200 are left for the delivery and 400 for the village. The loop
        // tests the tick of the return, so a delivery is never scripted without the order back to
        // work.
        for (int tick = DEMO_HOUSING_BUILT_TICK + DELIVERY_PERIOD;
             tick + BACK_TO_WORK < DEMO_ORDER_TICKS; tick += DELIVERY_PERIOD) {
            orders.push_back(Gather_Order(tick + k, c.workers[2], DELIVER, c.centre));
            orders.push_back(
                Gather_Order(tick + k + BACK_TO_WORK, c.workers[2], WORK_VILLAGE, c.village));
        }
    }
    return orders;
}
