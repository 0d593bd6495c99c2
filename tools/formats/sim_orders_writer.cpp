/*
 * Packs orders back to back with no header or count, so n orders take 32 * n bytes.
 */
#include "tools/formats/sim_orders_writer.h"

// The call order is the layout Read_Sim_Order expects.
ByteWriter& Write_Sim_Order(ByteWriter& w, const Cmd& c) {
    return w.u8(c.delivery)
        .i32(c.executeTick)
        .i32(c.code)
        .u8(c.team)
        .i32(c.unit)
        .i32(c.param1)
        .i32(c.param2)
        .i32(c.param3)
        .i16(c.x)
        .i16(c.y)
        .i16(c.z);
}

ByteWriter Sim_Orders_File(const std::vector<Cmd>& orders) {
    ByteWriter w;
    for (const Cmd& c : orders) Write_Sim_Order(w, c);
    return w;
}
