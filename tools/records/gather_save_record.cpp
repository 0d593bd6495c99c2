/*
 * Writes the worker's and the resource sites' added parts, each str() packing its own fields with
 * no padding. The worker's part nests the three job records, while the two dockable sites share
 * one slot writer. Field order is the format, so reordering a chain changes the saved layout.
 */
#include "tools/records/gather_save_record.h"

#include "tools/formats/byte_writer.h"

namespace {
void Write_Slots(ByteWriter& w, const DockSlots& slots) {
    for (std::int32_t s : slots) w.i32(s);
}
}  // namespace

DockSlots Empty_Dock_Slots() {
    DockSlots s{};
    // Value initialisation leaves zeros, and 0 would read as an instance index, so each slot is
    // set to -1.
    s.fill(-1);
    return s;
}

std::string OreJobRecord::str() const {
    ByteWriter w;
    w.i32(worker).i32(state).i32(interval).u32(deadline);
    w.u8(facing).u8(loadTaken).u8(facingDropOff).u8(thrown);
    return w.str();
}

std::string KiJobRecord::str() const {
    ByteWriter w;
    // Same 20 bytes as the ore job, but facing comes first, so the deadline starts at byte 13
    // instead of 12.
    w.i32(worker).i32(state).i32(interval).u8(facing).u32(deadline);
    w.u8(loadTaken).u8(facingDropOff).u8(thrown);
    return w.str();
}

std::string FoodJobRecord::str() const {
    ByteWriter w;
    w.i32(worker).i32(state).i32(interval).u8(facing);
    return w.str();
}

std::string WorkerPartRecord::str() const {
    ByteWriter w;
    w.i32(workKind).i32(ore).i32(ki).i32(food).i32(oreSite);
    // All three jobs are written whatever workKind says, which keeps the part at 20 + 20 + 20 + 13
    // = 73 bytes.
    w.bytes(oreJob.str()).bytes(kiJob.str()).bytes(foodJob.str());
    return w.str();
}

std::string KiOreRecord::str() const {
    ByteWriter w;
    w.i32(amount).i32(docked).i32(capacity).u8(covered);
    Write_Slots(w, slots);
    return w.str();
}

std::string OrePlaceRecord::str() const {
    ByteWriter w;
    w.i32(amount).i32(capacity).u8(hidden);
    return w.str();
}

std::string OreRecord::str() const {
    ByteWriter w;
    w.i32(docked).i32(coveredSite);
    Write_Slots(w, slots);
    return w.str();
}

std::string VillageRecord::str() const {
    ByteWriter w;
    w.i16(linked);
    return w.str();
}

std::string CmdCenterRecord::str() const {
    ByteWriter w;
    w.i32(revealTarget);
    // Team and count alternate, five bytes a pair: 4 + 9 * 5 = 49 bytes in all.
    for (int i = 0; i < 9; ++i) w.i32(revealTeams[i]).u8(revealCounts[i]);
    return w.str();
}
