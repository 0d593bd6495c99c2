/*
 * Writes counted lists of instance indexes, where a count set by hand replaces the real size but
 * never changes how many items are written.
 */
#include "tools/records/registry_save_record.h"

#include "tools/formats/byte_writer.h"

void ObjectListRecord::write(ByteWriter& w) const {
    w.i32(count.value_or(static_cast<std::int32_t>(indexes.size())));
    for (std::int32_t index : indexes) w.i32(index);
}

std::string ObjectListRecord::str() const {
    ByteWriter w;
    write(w);
    return w.str();
}

void SDIRegistryRecord::write(ByteWriter& w) const {
    // All nine counts come before the first node, hence two passes over the teams. A default count
    // keeps only 16 bits, so 65,536 nodes would give 0.
    for (std::size_t t = 0; t < teams.size(); ++t)
        w.u16(counts[t].value_or(static_cast<std::uint16_t>(teams[t].size())));
    for (const auto& team : teams) {
        for (const Node& node : team) w.i32(node.unit).i32(node.spotter);
    }
}

std::string SDIRegistryRecord::str() const {
    ByteWriter w;
    write(w);
    return w.str();
}
