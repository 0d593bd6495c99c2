// The unit-control part of a saved game's global variables: the map point
// under the pointer, the selection, the 32 pending commands, the five view
// positions, the pending order, the range-marker owner and the 12 group
// blocks. Objects are instance indexes, -1 for none; every field can be set
// to make broken records. The construction list that follows it is not part
// of this record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/records/unit_save_record.h"

struct UnitGroupRecord {
    std::int32_t count = 0;
    std::array<std::int32_t, 33> members;
    UnitGroupRecord() { members.fill(-1); }
};

struct UnitControlRecord {
    std::uint32_t mapPoint = 0x80008000u;
    std::int32_t selectedCount = 0;
    std::array<std::int32_t, 32> selected;
    std::array<OrderRecord, 32> pending{};
    std::array<std::uint32_t, 5> viewPositions{};
    std::int32_t pendingOrderId = 0;
    std::int32_t rangeMarkerOwner = -1;
    std::array<UnitGroupRecord, 12> groups{};

    UnitControlRecord() { selected.fill(-1); }
    std::string str() const;
};
