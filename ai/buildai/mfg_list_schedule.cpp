// Timing units, changes of kind and conversions into a manufacturing list:
// each goes where its producer or source is free by the list's due ticks.
#include <algorithm>

#include "ai/buildai/mfg_list.h"
#include "ai/buildai/mfg_list_defs.h"
#include "ai/team/team.h"

namespace {

// From the end, the index at which count entries accepted by the test have
// been passed; 0 when there are fewer, the end for a count of none.
template <typename Accept>
i32 Start_Of_Last(const MfgEntry* list, i32 listCount, i32 count, Accept accept) {
    if (count <= 0) return listCount;
    i32 seen = 0;
    for (i32 j = listCount - 1; j >= 0; --j)
        if (accept(list[j]) && ++seen == count) return j;
    return 0;
}

// The first position from j on whose entry is due later than t and which is
// not before floor; the end when none.
i32 First_Due_After(const MfgEntry* list, i32 listCount, i32 j, i32 t, i32 floor) {
    for (i32 s = std::max(j, floor); s < listCount; ++s)
        if (list[s].dueTick > t) return s;
    return listCount;
}

bool Full(const i32* listCount) {
    return *listCount >= MFG_LIST_MAX;
}

// The free times of producer p: now for each one the team has, then the due
// tick of each one the list plans; at most MFG_PRODUCER_TIMES of them, as
// workers may well number fifty.
i32 Producer_Times(TeamRecord* team, const MfgEntry* list, i32 listCount, i32 p, i32* free) {
    i32 h = std::min(team->CountAllUnits(p), MFG_PRODUCER_TIMES);
    for (i32 x = 0; x < h; ++x) free[x] = Mfg_Now();
    for (i32 j = 0; j < listCount && h < MFG_PRODUCER_TIMES; ++j)
        if (list[j].id == p && list[j].state != MFG_MATCHED) free[h++] = list[j].dueTick;
    return h;
}

void Place_Units(MfgEntry* list, i32* listCount, i32 u, i32 count, i32* free, i32 h) {
    const i32 time = Mfg_BuildTime(u);
    i32 placed = 0;
    for (i32 j = 0; placed < count && j < *listCount && !Full(listCount); ++j) {
        for (i32 x = 0; x < h && placed < count && !Full(listCount); ++x) {
            if (list[j].dueTick <= free[x]) continue;
            MfgList_InsertAt(list, listCount, j, u, free[x]);
            free[x] = Mfg_Saturate(static_cast<i64>(free[x]) + time);
            ++placed;
        }
    }
    for (; placed < count && !Full(listCount); ++placed) {
        const i64 last = *listCount > 0 ? list[*listCount - 1].dueTick : Mfg_Now();
        list[*listCount] = {u, Mfg_Saturate(last + time), MFG_PLANNED};
        ++*listCount;
    }
}

}  // namespace

void MfgList_ScheduleUnits(TeamRecord* team, MfgEntry* list, i32* listCount, const i32* producers,
                           const i32* rowIds, const i32* counts, i32 productCount) {
    // Each product is scheduled with the first of its producer's kind.
    productCount = std::clamp(productCount, 0, MAX_CON_PRODUCE);
    i32 pending[MAX_CON_PRODUCE];
    std::copy(producers, producers + productCount, pending);
    for (i32 k = 0; k < productCount; ++k) {
        const i32 p = pending[k];
        if (p == 0 || counts[k] == 0) continue;
        i32 free[MFG_PRODUCER_TIMES];
        const i32 h = Producer_Times(team, list, *listCount, p, free);
        if (h > 0) {
            for (i32 j = 0; j < *listCount; ++j) {
                if (list[j].id != rowIds[k]) continue;
                for (i32 x = 0; x < h; ++x) free[x] = std::max(free[x], list[j].dueTick);
                break;
            }
        }
        for (i32 k2 = k; k2 < productCount; ++k2) {
            if (pending[k2] != p) continue;
            pending[k2] = 0;
            Place_Units(list, listCount, rowIds[k2], counts[k2], free, h);
        }
    }
}

void MfgList_ScheduleTransforms(TeamRecord* team, MfgEntry* list, i32* listCount, i32 producer,
                                i32 source, i32 target, i32 count) {
    const i32 time = Mfg_BuildTime(source);
    // Changes wait for the last unit, the producer or housing planned.
    i32 barrier = 0;
    for (i32 j = *listCount - 1; j >= 0; --j) {
        const i32 id = list[j].id;
        if (Mfg_IsUnit(id) || id == producer || Mfg_IsHousing(id)) {
            barrier = j + 1;
            break;
        }
    }
    auto unmatchedSource = [source](const MfgEntry& e) {
        return e.id == source && e.state != MFG_MATCHED;
    };
    for (i32 j = Start_Of_Last(list, *listCount, count, unmatchedSource);
         j < *listCount && !Full(listCount); ++j) {
        if (!unmatchedSource(list[j])) continue;
        list[j].state = MFG_MATCHED;
        const i32 t = Mfg_Saturate(static_cast<i64>(list[j].dueTick) + time);
        const i32 s = First_Due_After(list, *listCount, j, t, barrier);
        MfgList_InsertAt(list, listCount, s, target, t);
        list[s].state = MFG_CHANGE_OF_KIND;
    }
}

void MfgList_ScheduleConversions(TeamRecord* team, MfgEntry* list, i32* listCount, i32 source,
                                 i32 producer, i32 count) {
    const i32 sourceTime = Mfg_BuildTime(source);
    const i32 producerTime = Mfg_BuildTime(producer);
    auto isSource = [source](const MfgEntry& e) { return e.id == source; };
    for (i32 j = Start_Of_Last(list, *listCount, count, isSource);
         j < *listCount && !Full(listCount); ++j) {
        if (!isSource(list[j])) continue;
        list[j].state = MFG_MATCHED;
        const i32 t = Mfg_Saturate(static_cast<i64>(list[j].dueTick) + sourceTime);
        const i32 s = First_Due_After(list, *listCount, j, t, 0);
        MfgList_InsertAt(list, listCount, s, producer, t);
        for (i32 k = s + 1; k < *listCount; ++k)
            list[k].dueTick = Mfg_Saturate(static_cast<i64>(list[k].dueTick) + producerTime);
    }
}
