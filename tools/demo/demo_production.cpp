#include "tools/demo/demo_production.h"

#include "tools/demo/demo_defs.h"

namespace {

constexpr i32 PRODUCE = 5008;
constexpr i32 CANCEL_PRODUCE = 5009;
constexpr int QUEUED = 3;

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
    const struct {
        int centre;
        i32 worker;
    } camps[] = {{DEMO_WEST_CENTRE_INDEX, tribes[0].worker}, {DEMO_EAST_CENTRE_INDEX, 1026}};
    std::vector<Cmd> orders;
    int tick = DEMO_PRODUCTION_TICK;
    for (const auto& camp : camps) {
        for (int k = 0; k < QUEUED; ++k)
            orders.push_back(Production_Order(tick, camp.centre, PRODUCE, camp.worker));
        orders.push_back(Production_Order(tick + 1, camp.centre, CANCEL_PRODUCE, camp.worker));
        tick += 10;
    }
    return orders;
}
