// Appending, inserting and timing the entries of a manufacturing list.
#include <algorithm>

#include "ai/buildai/mfg_list.h"
#include "ai/buildai/mfg_list_defs.h"
#include "ai/team/team.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 FATAL_COST_DEFINITION = 3827262;

const ObjectDef* Cost_Def(i32 id, i32 line) {
    const ObjectDef* d = Find_Definition(id);
    if (!d)
        Report_System_Error(FATAL_COST_DEFINITION, "Load Definition( %d ) Error, in %s, %d\n", id,
                            "BuildAI", line);
    return d;
}

}  // namespace

// An entry is due when the build times before it have passed: from tick 1000, times of 300 and 200
// give 1000 and 1300, and a third entry gets 1500. The sum runs in 64 bits and saturates when
// stored.
void MfgList_SetDueTicks(MfgEntry* list, i32 listCount) {
    i64 t = Mfg_Now();
    for (i32 i = 0; i < listCount; ++i) {
        list[i].dueTick = Mfg_Saturate(t);
        t += Mfg_BuildTime(list[i].id);
    }
}

void MfgList_Append(MfgEntry* list, i32* listCount, i32 id, i32 k) {
    if (k <= 0) return;
    i64 t = Mfg_Now();
    if (*listCount > 0) {
        const MfgEntry& last = list[*listCount - 1];
        // Starts where the last entry ends, so that entry must already be timed; an empty list
        // starts from now.
        t = static_cast<i64>(last.dueTick) + Mfg_BuildTime(last.id);
    }
    const i32 time = Mfg_BuildTime(id);
    // A full list takes no more: a count of hundreds would write past it.
    for (; k > 0 && *listCount < MFG_LIST_MAX; --k) {
        list[(*listCount)++] = {id, Mfg_Saturate(t), MFG_PLANNED};
        t += time;
    }
}

void MfgList_InsertAt(MfgEntry* list, i32* listCount, i32 pos, i32 id, i32 due) {
    const i32 n = *listCount;
    if (n >= MFG_LIST_MAX || pos < 0 || pos > n) return;
    // Copying from the back keeps the overlapping entries from being overwritten. The later
    // entries keep their due ticks; none is recalculated for the one put in.
    std::copy_backward(list + pos, list + n, list + n + 1);
    list[pos] = {id, due, MFG_PLANNED};
    *listCount = n + 1;
}

void MfgList_SumCosts(const MfgEntry* list, i32 listCount, i32* ki, i32* ore) {
    // Sums in 64 bits, so large costs saturate instead of wrapping; an empty list costs 0.
    i64 k = 0, o = 0;
    for (i32 i = 0; i < listCount; ++i) {
        const ObjectDef* d = Cost_Def(list[i].id, __LINE__);
        k += d->GetKiCost();
        o += d->GetOreCost();
    }
    *ki = Mfg_Saturate(k);
    *ore = Mfg_Saturate(o);
}
