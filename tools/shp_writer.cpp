/*
 * Builds a shape file in memory as a header followed by the frame records, in file order.
 */
#include "tools/shp_writer.h"

ByteWriter ShpFile::build() const {
    ByteWriter w;
    w.bytes(magic).u16(flag);
    std::string field(16, '\0');
    // Replaces as many bytes as it inserts, so the field stays 16 long: "UNIT" fills bytes 0 to 3
    // and leaves 4 to 8 zero.
    field.replace(0, setName.size() < 9 ? setName.size() : 9, setName.substr(0, 9));
    field[9] = char(mapColor[0]);
    field[10] = char(mapColor[1]);
    field[11] = char(mapColor[2]);
    w.bytes(field).i16(originX).i16(originY).i16(left).i16(top).i16(right).i16(bottom);
    w.u16(std::uint16_t(frameCount >= 0 ? frameCount : int(frames.size())));
    for (const ShpFrame& f : frames) {
        w.u16(f.kept).u16(f.tileSize).u16(std::uint16_t(f.tiles.size()));
        for (const auto& t : f.tiles) w.u16(t[0]).u16(t[1]);
        w.u16(f.singleSize).u16(f.singleCount).u16(f.single[0]).u16(f.single[1]);
    }
    return w;
}

std::string Shape3_Bytes(const std::string& magic, const std::string& rest) {
    return magic + rest;
}
