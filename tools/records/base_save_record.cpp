/*
 * Writes a base and its groups as one flat run of bytes. Each group writes its nodes and, for type
 * 2, its command part into the same ByteWriter that str creates. The order and width of the writes
 * are the format, so neither may change alone.
 */
#include "tools/records/base_save_record.h"

#include "tools/formats/byte_writer.h"

namespace {

constexpr int STRUCTURE_FIRST = 1501;
constexpr int STRUCTURE_ENTRIES = 57;
constexpr int RESERVED_BLOCK = 120;

}  // namespace

void CmdGroupSaveRecord::write(ByteWriter& w) const {
    // A set recordCount goes out as given, while the loop below still writes every record.
    w.i32(current).i32(recordCount.value_or(static_cast<std::int32_t>(records.size())));
    w.i32(hold).i32(reserved).i32(reserve[0]).i32(reserve[1]).i32(reserve[2]);
    w.i32(waitUntil).i32(waitSlot).i32(arrivalCounted).i32(regroupDeadline).u8(lockCount);
    for (const CmdRecordSave& r : records) w.i32(r.tag).i32(r.type).i32(r.a).i32(r.b).i32(r.c);
}

void GroupSaveRecord::write(ByteWriter& w) const {
    w.i32(type).i32(count.value_or(static_cast<std::int32_t>(nodes.size())));
    for (const GroupNodeRecord& n : nodes) w.u8(n.ready).i32(n.index);
    w.u8(mode).i32(priority).i32(reserved1).i32(reserved2);
    if (type == 2) command.write(w);
    w.u8(main);
}

void BaseSaveRecord::write(ByteWriter& w) const {
    for (const GroupSaveRecord& g : groups) g.write(w);
    w.i32(0);
    w.u8(reservedFlag).i16(centre[0]).i16(centre[1]).i16(centre[2]).i32(centreRegion);
    for (std::int32_t v : combat) w.i32(v);
    w.i32(peakWorkers).u32(area1).u32(area2).u8(kind).u8(placementSide);
    w.i32(garrisonKind).i32(reserved1).i32(reserved2).zeros(RESERVED_BLOCK).i32(reserved3);
    w.i32(keepGarrison);
    // With 55 counts, i = 0 writes id 1501 and i = 54 writes 1555; the last two entries become
    // zero pairs.
    for (int i = 0; i < STRUCTURE_ENTRIES; ++i) {
        const bool listed = i < static_cast<int>(structureCounts.size());
        w.i32(listed ? STRUCTURE_FIRST + i : 0);
        w.i32(listed ? structureCounts[static_cast<std::size_t>(i)] : 0);
    }
    w.i16(mapEventSlot);
}

std::string BaseSaveRecord::str() const {
    ByteWriter w;
    write(w);
    return w.str();
}
