/*
 * Serialises a point table, where a count of 0 or more, even a wrong one, replaces the real number
 * of triangles.
 */
#include "tools/formats/wrf_writer.h"

ByteWriter WrfFile::build() const {
    ByteWriter w;
    w.fixed(magic, 3).u8(spare);
    w.u32(std::uint32_t(count >= 0 ? count : std::int64_t(triangles.size())));
    for (const auto& t : triangles)
        for (const WrfVertex& v : t) w.i32(v.x).i32(v.y).u32(v.raw).i32(v.groundY);
    return w;
}
