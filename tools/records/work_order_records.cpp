/*
 * Packs the order records field by field into byte strings, each str() chaining typed writes on a
 * temporary ByteWriter. The call order and the chosen widths are the layout, so neither may change
 * without changing the saved form. ResearchRecord puts its counts and id before the state.
 */
#include "tools/records/work_order_records.h"

#include "tools/formats/byte_writer.h"

// The widths add up to 4 + 2 + 1 + 4 + 4 = 15 bytes.
std::string WorkBuildRecord::str() const {
    return ByteWriter().i32(state).i16(interval).u8(facing).i32(presence).i32(unit).str();
}

std::string ResearchRecord::str() const {
    return ByteWriter().i16(total).i16(progress).u16(id).i32(state).i16(interval).i32(unit).str();
}

std::string UpgradeRecord::str() const {
    return ByteWriter().i32(state).i16(interval).i16(total).i16(progress).u16(id).i32(unit).str();
}

std::string StepCountRecord::str() const {
    return ByteWriter().i32(state).i16(interval).i16(total).i16(progress).i32(unit).str();
}

std::string MutateRecord::str() const {
    return ByteWriter()
        .i32(state)
        .i16(interval)
        .i16(total)
        .i16(elapsed)
        .u16(targetKind)
        .i32(unit)
        .str();
}

std::string WorkRepairRecord::str() const {
    return ByteWriter().i32(state).i16(interval).u8(facing).i32(unit).str();
}

std::string SelfRepairRecord::str() const {
    return ByteWriter()
        .i32(state)
        .i16(interval)
        .i16(x)
        .i16(y)
        .i16(z)
        .i32(firstStep)
        .i32(unit)
        .str();
}
