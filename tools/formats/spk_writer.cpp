/*
 * Collects sound entries in memory, then lays them out in one go: the counts, the filler values, a
 * record for each entry, and the entries' bytes in that same order.
 */
#include "tools/formats/spk_writer.h"

SpkWriter& SpkWriter::add(std::uint16_t id, const std::string& bytes) {
    entries_.push_back({id, bytes});
    return *this;
}

ByteWriter SpkWriter::build() const {
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(entries_.size())).u32(reserved_);
    for (std::uint32_t k = 0; k < reserved_; ++k) w.u32(k);
    // A running sum of the sizes before: entries of 5 and 3 bytes get offsets 0 and 5.
    std::uint32_t offset = 0;
    for (const Entry& e : entries_) {
        w.u16(e.id).u32(offset).u32(static_cast<std::uint32_t>(e.bytes.size()));
        offset += static_cast<std::uint32_t>(e.bytes.size());
    }
    for (const Entry& e : entries_) w.bytes(e.bytes);
    return w;
}

std::string Music_Track(std::uint32_t format, std::uint32_t rate, const std::string& data) {
    ByteWriter w;
    w.u32(0).u32(format).u32(rate).u32(0).bytes(data);
    return w.str();
}

std::string Music_Track16(std::uint32_t rate, const std::vector<std::int16_t>& mono) {
    ByteWriter data;
    for (std::int16_t v : mono) data.i16(v);
    return Music_Track(1, rate, data.str());
}
