#include "sim/sim_orders.h"

#include <fstream>
#include <iterator>

#include "core/defs/le_bytes.h"
#include "core/instance/instance_table.h"

namespace {

bool Known_Delivery(u8 d) {
    return d == CMD_REPLACE || d == CMD_APPEND || d == CMD_PUSH || d == CMD_NO_FORWARD;
}

Cmd Read_Order(const u8* b) {
    Cmd c{};
    c.delivery = b[0];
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

bool Fail(std::string* error, std::size_t record, const std::string& what) {
    *error = "order " + std::to_string(record) + ": " + what;
    return false;
}

}  // namespace

bool Parse_Sim_Orders(const u8* data, std::size_t size, std::vector<Cmd>* out, std::string* error) {
    if (size % SIM_ORDER_SIZE != 0) {
        *error = "the orders file is " + std::to_string(size) +
                 " bytes long, not a whole number of 32-byte orders";
        return false;
    }
    std::vector<Cmd> orders;
    orders.reserve(size / SIM_ORDER_SIZE);
    for (std::size_t k = 0; k < size / SIM_ORDER_SIZE; ++k) {
        const Cmd c = Read_Order(data + k * SIM_ORDER_SIZE);
        if (!Known_Delivery(c.delivery))
            return Fail(error, k, "unknown delivery kind " + std::to_string(c.delivery));
        if (c.executeTick < 1)
            return Fail(error, k, "tick " + std::to_string(c.executeTick) + " is before the first");
        if (!orders.empty() && c.executeTick < orders.back().executeTick)
            return Fail(error, k,
                        "tick " + std::to_string(c.executeTick) + " comes after tick " +
                            std::to_string(orders.back().executeTick));
        if (c.unit < 0 || c.unit >= MAX_INSTANCES)
            return Fail(error, k, "unit " + std::to_string(c.unit) + " is not an instance index");
        if (c.team > 8) return Fail(error, k, "team " + std::to_string(c.team) + " is not a team");
        orders.push_back(c);
    }
    *out = std::move(orders);
    return true;
}

bool Load_Sim_Orders(const std::string& path, std::vector<Cmd>* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open the orders file " + path;
        return false;
    }
    const std::vector<u8> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    if (in.bad()) {
        *error = "cannot read the orders file " + path;
        return false;
    }
    if (!Parse_Sim_Orders(bytes.data(), bytes.size(), out, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}
