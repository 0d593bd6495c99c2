/*
 * Writes one team's saved state as a single run of fields, handing the bases to their own records.
 * Some tables have no field in the record and are written with constant filler, so their space is
 * kept. The length varies only with the construction list and with the bases whose flag is 1.
 */
#include "tools/records/team_save_record.h"

#include "tools/formats/byte_writer.h"

namespace {

constexpr int TECH_FIRST_BLOCK = 469;
constexpr int RESERVATIONS = 30;
constexpr int RE_EDUCATED_BYTES = 15 * 6;
constexpr int STEP_BYTES = 50 * 10;
constexpr int MFG_ENTRIES = 200;

void Mfg_List(ByteWriter& w) {
    // Nine zero bytes an entry, 1800 for the list; the caller writes two such lists.
    for (int i = 0; i < MFG_ENTRIES; ++i) w.i32(0).i32(0).u8(0);
}

}  // namespace

void TeamSaveRecord::write(ByteWriter& w) const {
    w.i32(teamNumber).i32(machine).i32(colour).i32(computer);
    w.i32(ore).i32(ki).i32(food);
    w.u8(hasHadStructure).i32(tribe).i32(nation);
    for (std::uint16_t v : limits) w.u16(v);
    w.i32(outOfPlay).i32(finished);
    for (std::int32_t v : statistics) w.i32(v);
    for (std::int32_t v : heroTable) w.i32(v);
    for (std::int16_t v : heroItems) w.i16(v);
    for (int i = 0; i < static_cast<int>(techCounts.size()); ++i) {
        // The ids run in two blocks: indexes 0 to 468 give 20000 to 20468, and 469 to 553 give
        // 21001 to 21085.
        const int id = i < TECH_FIRST_BLOCK ? 20000 + i : 21001 + (i - TECH_FIRST_BLOCK);
        const auto at = static_cast<std::size_t>(i);
        w.i32(id).i32(techCounts[at]).u8(techStates[at]).u8(0);
    }
    for (int i = 0; i < 9; ++i) w.i32(i).u8(0);
    w.bytes(allies.data(), allies.size()).bytes(boundAllies.data(), boundAllies.size());
    w.i32(baseCount).fixed(name, 41).u8(spareByte).u8(isLocal);
    w.zeros(RE_EDUCATED_BYTES);
    // Each filler reservation is 16 bytes and starts with -1 instead of 0, so zeros() would not do
    // here.
    for (int i = 0; i < RESERVATIONS; ++i) w.i32(-1).i32(0).i32(0).i32(0);
    for (std::int32_t v : plannerA) w.i32(v);
    w.u8(shortageFlags);
    for (std::int32_t v : plannerB) w.i32(v);
    w.i32(stepCount).zeros(STEP_BYTES).i32(stepIndex).i32(stepTotal);
    Mfg_List(w);
    w.i32(mfgIndex).i32(mfgCount);
    Mfg_List(w);
    w.i32(expansionIndex).i32(expansionCount).u8(expansionFlags).i32(waitUntil).i32(plannerEnabled);
    // A count set by hand may differ from the number of indexes that follow.
    w.i32(constructionCount.value_or(static_cast<std::int32_t>(construction.size())));
    for (std::int32_t index : construction) w.i32(index);
    w.i32(needsTransports).i32(needsDetectors).i32(defaultBaseFlag);
    // Only a flag of exactly 1 brings a base; a flag of 2 is written as it stands with nothing
    // after it.
    if (defaultBaseFlag == 1) defaultBase.write(w);
    for (std::size_t i = 0; i < baseFlags.size(); ++i) {
        w.i32(baseFlags[i]);
        if (baseFlags[i] == 1) bases[i].write(w);
    }
}

std::string TeamSaveRecord::str() const {
    ByteWriter w;
    write(w);
    return w.str();
}
