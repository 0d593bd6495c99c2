/*
 * Unpacks one 32-byte order record into a Cmd and checks a Cmd for faults, giving the first failed
 * check as text. Unpacking rejects nothing, so bad values show up only in the check.
 */
#include "tools/formats/sim_order_record.h"

#include "core/defs/le_bytes.h"
#include "core/instance/instance_table.h"

namespace {

bool Known_Delivery(u8 d) {
    return d == CMD_REPLACE || d == CMD_APPEND || d == CMD_PUSH || d == CMD_NO_FORWARD;
}

}  // namespace

Cmd Read_Sim_Order(const u8* b) {
    Cmd c{};
    c.delivery = b[0];
    // The fields are packed without padding, so the 32-bit ones sit at odd offsets such as 1 and
    // 5; the last, z, fills bytes 30 and 31.
    c.executeTick = Peek_I32(b + 1);
    c.code = Peek_I32(b + 5);
    c.team = b[9];
    c.unit = Peek_I32(b + 10);
    c.param1 = Peek_I32(b + 14);
    c.param2 = Peek_I32(b + 18);
    c.param3 = Peek_I32(b + 22);
    c.x = Peek_I16(b + 26);
    c.y = Peek_I16(b + 28);
    c.z = Peek_I16(b + 30);
    return c;
}

std::string Sim_Order_Fault(const Cmd& c, const Cmd* before) {
    if (!Known_Delivery(c.delivery)) return "unknown delivery kind " + std::to_string(c.delivery);
    if (c.executeTick < 1) return "tick " + std::to_string(c.executeTick) + " is before the first";
    // Equal ticks pass, so several orders can share one tick.
    if (before && c.executeTick < before->executeTick)
        return "tick " + std::to_string(c.executeTick) + " comes after tick " +
               std::to_string(before->executeTick);
    if (c.unit < 0 || c.unit >= MAX_INSTANCES)
        return "unit " + std::to_string(c.unit) + " is not an instance index";
    if (c.team > 8) return "team " + std::to_string(c.team) + " is not a team";
    return "";
}
