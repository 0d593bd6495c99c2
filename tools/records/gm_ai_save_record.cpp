/*
 * Writes the hook lists as flag-led chains, then the wait tables and two closing words. New_Battle
 * fills a record with the starting listeners, and write() walks the lists in array order, handing
 * each hook to its own write().
 */
#include "tools/records/gm_ai_save_record.h"

#include "tools/formats/byte_writer.h"

namespace {

void Callback(ByteWriter& w, const std::optional<std::int32_t>& id) {
    // An absent callback takes one zero word and a present one takes two, so a hook's length
    // varies by up to eight bytes.
    if (!id) {
        w.i32(0);
        return;
    }
    w.i32(1).i32(*id);
}

GmAIHookRecord Listener(std::uint32_t mask, std::int32_t ids) {
    GmAIHookRecord h;
    h.kindMask = mask;
    h.condition = ids;
    h.run = ids;
    return h;
}

}  // namespace

void GmAIHookRecord::write(ByteWriter& w) const {
    w.u32(kindMask).u8(priority).i32(enabled).i16(firesLeft).i32(period).u32(nextDue);
    w.i32(parameter1).i32(parameter2).u8(comparisonKind).i32(comparisonValue);
    Callback(w, condition);
    Callback(w, run);
}

GmAISaveRecord GmAISaveRecord::New_Battle() {
    GmAISaveRecord r;
    // The list index is the kind and the mask bit is one lower: kind 6 goes in lists[6] with bit
    // 5.
    r.lists[1].push_back(Listener(1u << 0, 1));
    r.lists[6].push_back(Listener(1u << 5, 2));
    r.lists[7].push_back(Listener(1u << 6, 3));
    return r;
}

void GmAISaveRecord::write(ByteWriter& w) const {
    for (const std::vector<GmAIHookRecord>& list : lists) {
        // An empty list is a single 0. A list of two hooks becomes 1, 1, hook, 1, hook, 0, where
        // the last 0 ends the chain.
        w.i32(list.empty() ? 0 : 1);
        if (list.empty()) continue;
        for (const GmAIHookRecord& h : list) {
            w.i32(1);
            h.write(w);
        }
        w.i32(0);
    }
    w.bytes(waitArrivals.data(), waitArrivals.size());
    w.bytes(waitMembers.data(), waitMembers.size());
    w.i32(distantExpansionBudget).i32(oneOnOne);
}

std::string GmAISaveRecord::str() const {
    ByteWriter w;
    write(w);
    return w.str();
}
