/*
 * Writes the production orders of both camps as one list in rising tick order, ten in all: three
 * queued workers and a cancel for each camp, then one placement each. The orders address the
 * centres by fixed instance index, so they fit only a battle whose units are created in that
 * sequence.
 */
#include "tools/demo/demo_production.h"

#include "tools/demo/demo_defs.h"

namespace {

constexpr i32 PRODUCE = 5008;
constexpr i32 CANCEL_PRODUCE = 5009;
constexpr int QUEUED = 3;
constexpr i32 PLACE = 9000;

// Where each camp's base places its first producer: free ground beside the
// centre, clear of the camp's sites and housing.
constexpr i16 PRODUCER_SPOTS[2][2] = {{160, 400}, {960, 736}};

Cmd Production_Order(int tick, int centre, i32 code, i32 kind) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = tick;
    c.code = code;
    c.unit = centre;
    c.param1 = kind;
    return c;
}

}  // namespace

std::vector<Cmd> Demo_Production_Orders() {
    const auto& tribes = Demo_Tribes();
    // Same order as the tribes and PRODUCER_SPOTS, because the placement loop uses one k for the
    // three.
    const struct {
        int centre;
        i32 worker;
    } camps[] = {{DEMO_WEST_CENTRE_INDEX, tribes[0].worker},
                 {DEMO_EAST_CENTRE_INDEX, tribes[1].worker}};
    std::vector<Cmd> orders;
    int tick = DEMO_PRODUCTION_TICK;
    for (const auto& camp : camps) {
        for (int k = 0; k < QUEUED; ++k)
            orders.push_back(Production_Order(tick, camp.centre, PRODUCE, camp.worker));
        // One tick later, so the three items are ordered before one is taken back. The west camp
        // queues on 100 and cancels on 101, the east camp on 110 and 111.
        orders.push_back(Production_Order(tick + 1, camp.centre, CANCEL_PRODUCE, camp.worker));
        tick += 10;
    }
    for (int k = 0; k < 2; ++k) {
        const DemoTribe& t = tribes[static_cast<std::size_t>(k)];
        // The west centre places at 160, 400 on tick 200, the east one at 960, 736 on tick 201.
        Cmd producer = Production_Order(DEMO_PLACE_TICK + k, camps[k].centre, PLACE, t.producer);
        producer.x = PRODUCER_SPOTS[k][0];
        producer.y = PRODUCER_SPOTS[k][1];
        orders.push_back(producer);
    }
    return orders;
}

// Unlike Production_Order it lets the caller choose the delivery, and leaves the parameters zero.
Cmd Demo_Order(int tick, u8 delivery, int unit, i32 code) {
    Cmd c{};
    c.delivery = delivery;
    c.executeTick = tick;
    c.code = code;
    c.unit = unit;
    return c;
}
