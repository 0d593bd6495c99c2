/*
 * Writes a hold's fields in order; the passengers written follow the list, not count.
 */
#include "tools/records/cargo_save_record.h"

#include "tools/formats/byte_writer.h"

std::string CargoSaveRecord::str() const {
    ByteWriter w;
    w.i32(state).i32(period).u8(count).u8(roomUsed).i32(carrier);
    for (std::int32_t p : passengers) w.i32(p);
    w.i32(task);
    return w.str();
}
