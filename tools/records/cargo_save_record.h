// A hold's block, the cargo section of a unit's block: the state, the
// period, the passenger count, the room used, the carrier's instance index,
// one instance index per passenger (count of them) and the pick-up task's
// ring position (-1 none). 18 bytes and 4 per passenger.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CargoSaveRecord {
    std::int32_t state = 0;
    std::int32_t period = 10;
    std::uint8_t count = 0;  // written as given, whatever the list holds
    std::uint8_t roomUsed = 0;
    std::int32_t carrier = -1;
    std::vector<std::int32_t> passengers;
    std::int32_t task = -1;

    std::string str() const;
};
