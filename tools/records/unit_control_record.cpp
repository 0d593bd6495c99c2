/*
 * Writes the unit-control state at a fixed 2820 bytes: the counts are stored as set, and unused
 * selection, command and group slots are written too.
 */
#include "tools/records/unit_control_record.h"

#include "tools/formats/byte_writer.h"

std::string UnitControlRecord::str() const {
    ByteWriter w;
    w.u32(mapPoint).i32(selectedCount);
    for (std::int32_t s : selected) w.i32(s);
    for (const OrderRecord& c : pending) c.write(w);
    for (std::uint32_t v : viewPositions) w.u32(v);
    w.i32(pendingOrderId).i32(rangeMarkerOwner);
    for (const UnitGroupRecord& g : groups) {
        w.i32(g.count);
        for (std::int32_t m : g.members) w.i32(m);
    }
    return w.str();
}
