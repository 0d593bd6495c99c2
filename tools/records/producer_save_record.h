// A production queue's block, the producer section of a unit's block: the
// 30 queue entries, the count, the work left and in all on the first item,
// two spares, the state, the period, the owner's instance index and the
// task's ring position (-1 none). 85 bytes.
#pragma once

#include <cstdint>
#include <string>

struct ProducerSaveRecord {
    std::uint16_t queue[30] = {};
    std::uint8_t count = 0;
    std::int16_t remaining = 0, total = 0;
    std::int16_t spare[2] = {};
    std::int32_t state = 0;
    std::int32_t rate = 10;
    std::int32_t owner = -1;
    std::int32_t task = -1;

    std::string str() const;
};
