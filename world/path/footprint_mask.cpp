// Footprint masks: the 2:1 diamond of the map's isometric shape, a byte per
// path cell, with each kind bit squaring off one quarter.
#include <cstdlib>
#include <cstring>

#include "core/object/k2object.h"
#include "world/path/path_map.h"

namespace {

// The start width of a side: 2 for an even edge at least 3 cells out.
i32 Start_Width(i32 edge) {
    return (edge % 2 == 0 && std::abs(edge) >= 3) ? 2 : 1;
}

struct MaskCache {
    bool valid = false;
    i32 kind = 0;
    i32 flags = 0;
    u32 offset = 0;
    u32 size = 0;
    u8 mask[FOOTPRINT_MASK_SIZE] = {};
};
MaskCache g_cache;

}  // namespace

i32 BuildFootprintMask(u8* buffer, i32 kind, i32 flags, u32 offset, u32 size, i32* columns,
                       i32* rows) {
    std::memset(buffer, 0, FOOTPRINT_MASK_SIZE);
    i32 ox = Packed_X(offset);
    i32 oy = Packed_Y(offset);
    const i32 ex = (flags & 0x01) ? Packed_X(size) - 7 : Packed_X(size) + 1;
    const i32 ey = (flags & 0x10) ? Packed_Y(size) - 7 : Packed_Y(size) + 1;
    if (flags & 0x01) ox -= 8;
    if (flags & 0x10) oy -= 8;
    const i32 L = ox / PATH_CELL_SIZE;
    const i32 T = oy / PATH_CELL_SIZE;
    const i32 R = ex / PATH_CELL_SIZE;
    const i32 B = ey / PATH_CELL_SIZE;
    const i32 width = R > L ? R - L : 0;
    const i32 height = B > T ? B - T : 0;
    if (columns) *columns = width;
    if (rows) *rows = height;
    if (width * height > FOOTPRINT_MASK_SIZE) return 0;

    const i32 tl = Start_Width(L);
    i32 tr = Start_Width(R + (flags & 0x01));
    if (flags & 0x01) tr -= 1;
    auto set = [&](i32 u, i32 v) { buffer[(v - T) * width + (u - L)] = 1; };
    for (i32 v = T; v < B; ++v) {
        // Upper rows widen downward from their top row; lower rows upward
        // from their bottom row.
        const bool upper = v < 0;
        const i32 grow = upper ? 2 * (v - T) : 2 * (B - 1 - v);
        const i32 left = tl + grow;
        const i32 right = tr + grow;
        const i32 leftBit = upper ? 1 : 4;
        const i32 rightBit = upper ? 2 : 8;
        for (i32 u = L; u < R; ++u) {
            if (u < 0) {
                if ((kind & leftBit) || -u <= left) set(u, v);
            } else if ((kind & rightBit) || u < right) {
                set(u, v);
            }
        }
    }
    return 1;
}

const u8* GetFootprintMask(i32 kind, i32 flags, u32 offset, u32 size) {
    MaskCache& c = g_cache;
    if (c.valid && c.kind == kind && c.flags == flags && c.offset == offset && c.size == size)
        return c.mask;
    c.valid = BuildFootprintMask(c.mask, kind, flags, offset, size) != 0;
    c.kind = kind;
    c.flags = flags;
    c.offset = offset;
    c.size = size;
    return c.valid ? c.mask : nullptr;
}
