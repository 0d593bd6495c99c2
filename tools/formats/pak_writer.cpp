/*
 * Collects named files in memory and lays them out as one pack, ordered by the pack code's own
 * name comparison.
 */
#include "tools/formats/pak_writer.h"

#include <algorithm>

#include "engine/files/pack.h"

PakWriter& PakWriter::add(const std::string& name, const std::string& bytes) {
    files_.push_back({name, bytes});
    return *this;
}

ByteWriter PakWriter::build() const {
    std::vector<File> sorted = files_;
    // Names that compare equal keep the order they were added in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const File& a, const File& b) {
        return Pack_Compare_Names(a.name.c_str(), b.name.c_str()) == -1;
    });
    ByteWriter w;
    w.u16(static_cast<std::uint16_t>(sorted.size()));
    // Offsets count from the pack's start: with two entries the data begins at 2 + 24 * 2 = 50.
    std::uint32_t offset = 2 + 24 * static_cast<std::uint32_t>(sorted.size());
    for (const File& f : sorted) {
        w.fixed(f.name, 16).u32(offset).u32(static_cast<std::uint32_t>(f.bytes.size()));
        offset += static_cast<std::uint32_t>(f.bytes.size());
    }
    for (const File& f : sorted) w.bytes(f.bytes);
    return w;
}
