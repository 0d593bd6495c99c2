/*
 * Turns 32-byte records into a list of orders, from memory or from a file read whole and passed to
 * the same parser. The list is built apart and handed over only when each record has passed, so a
 * failure leaves the caller's list as it was. An empty image gives an empty list.
 */
#include "sim/sim_orders.h"

#include <fstream>
#include <iterator>

bool Parse_Sim_Orders(const u8* data, std::size_t size, std::vector<Cmd>* out, std::string* error) {
    if (size % SIM_ORDER_SIZE != 0) {
        *error = "the orders file is " + std::to_string(size) +
                 " bytes long, not a whole number of 32-byte orders";
        return false;
    }
    std::vector<Cmd> orders;
    orders.reserve(size / SIM_ORDER_SIZE);
    for (std::size_t k = 0; k < size / SIM_ORDER_SIZE; ++k) {
        const Cmd c = Read_Sim_Order(data + k * SIM_ORDER_SIZE);
        // The previous order goes along so that neighbours can be compared; the runner's queue
        // walks the list forward once and relies on rising ticks.
        const std::string fault = Sim_Order_Fault(c, orders.empty() ? nullptr : &orders.back());
        if (!fault.empty()) {
            *error = "order " + std::to_string(k) + ": " + fault;
            return false;
        }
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
