/*
 * Collects areas by slot, then writes the whole table in slot order, so the order of the area
 * calls does not matter. An absent slot takes only its zero word.
 */
#include "tools/formats/map_events_writer.h"

#include "tools/formats/byte_writer.h"

MapEventsWriter& MapEventsWriter::check(std::uint8_t value) {
    check_ = value;
    return *this;
}

MapEventsWriter& MapEventsWriter::area(int slot, const Area& area) {
    // A second area for the same slot replaces the first.
    areas_[slot] = area;
    return *this;
}

std::string MapEventsWriter::str() const {
    ByteWriter w;
    w.u8(check_);
    for (int slot = 0; slot < SLOTS; ++slot) {
        auto it = areas_.find(slot);
        if (it == areas_.end()) {
            w.i32(0);
            continue;
        }
        const Area& a = it->second;
        w.i32(1).u8(1).i16(a.left).i16(a.top).i16(a.right).i16(a.bottom);
        for (std::int32_t v : a.event) w.i32(v);
        const std::int16_t entrySlot =
            a.entrySlot < 0 ? static_cast<std::int16_t>(slot) : a.entrySlot;
        // Both ends count, column by column: columns 2 to 3 and rows 5 to 6 give four entries,
        // (2,5), (2,6), (3,5), (3,6).
        for (int c = a.left; c <= a.right; ++c)
            for (int r = a.top; r <= a.bottom; ++r) w.i16(entrySlot).u32(0);
    }
    return w.str();
}
