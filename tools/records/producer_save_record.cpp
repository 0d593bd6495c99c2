/*
 * Writes all 30 queue slots whatever count says, which keeps the block at 60 + 1 + 8 + 16 = 85
 * bytes.
 */
#include "tools/records/producer_save_record.h"

#include "tools/formats/byte_writer.h"

std::string ProducerSaveRecord::str() const {
    ByteWriter w;
    for (std::uint16_t id : queue) w.u16(id);
    w.u8(count).i16(remaining).i16(total).i16(spare[0]).i16(spare[1]);
    w.i32(state).i32(rate).i32(owner).i32(task);
    return w.str();
}
