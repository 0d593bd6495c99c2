/*
 * Packs a weapon's saved fields in a fixed order; str() runs write() on a fresh ByteWriter, so
 * both give identical bytes.
 */
#include "tools/records/weapon_save_record.h"

#include "tools/formats/byte_writer.h"

void WeaponSaveRecord::write(ByteWriter& out) const {
    out.u16(id).i32(state).i32(stepInterval).u8(swinging).u32(readyTick);
    for (std::int16_t v : shot) out.i16(v);
    out.i32(usesLeft).u8(fired).u8(spare1).u8(spare2).u8(shotFlag).u8(fireAtHalf);
    out.i32(owner).i32(task);
}

std::string WeaponSaveRecord::str() const {
    ByteWriter w;
    write(w);
    return w.str();
}
