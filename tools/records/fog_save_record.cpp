/*
 * Writes the fog cells in vector order with no count or size in front, so a reader must already
 * know the grid's size.
 */
#include "tools/records/fog_save_record.h"

#include "tools/formats/byte_writer.h"

FogSaveRecord FogSaveRecord::Blank(int w, int h) {
    FogSaveRecord r;
    // The extra row and column count too: a 64 x 64 grid gets 65 * 65 = 4225 cells, or 16,900
    // bytes.
    r.cells.resize(static_cast<std::size_t>(w + 1) * static_cast<std::size_t>(h + 1));
    return r;
}

void FogSaveRecord::write(ByteWriter& out) const {
    for (const FogCellRecord& c : cells) out.u8(c.sight).u16(c.structure).u8(c.quadrant);
}

std::string FogSaveRecord::str() const {
    ByteWriter w;
    write(w);
    return w.str();
}
