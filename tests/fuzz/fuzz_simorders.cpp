// torv-sim's orders-file reader on arbitrary bytes: each input is read or
// refused with a reason; what is read writes back to the same bytes and
// keeps its ticks in order.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_orders.h"
#include "tools/formats/sim_orders_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Cmd> orders;
    std::string error;
    if (!Parse_Sim_Orders(data, size, &orders, &error)) {
        if (error.empty() || !orders.empty()) __builtin_trap();
        return 0;
    }
    const ByteWriter back = Sim_Orders_File(orders);
    if (back.size() != size ||
        (size && std::string(back.str()) != std::string(reinterpret_cast<const char*>(data), size)))
        __builtin_trap();
    for (std::size_t k = 1; k < orders.size(); ++k)
        if (orders[k].executeTick < orders[k - 1].executeTick) __builtin_trap();
    return 0;
}
