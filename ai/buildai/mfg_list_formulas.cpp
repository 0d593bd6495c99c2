// How many producers and workers a list wants: producers by what they cost
// against what they add, workers by how soon the needs are gathered.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/buildai/mfg_list.h"
#include "ai/buildai/mfg_list_defs.h"
#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"
#include "control/tech/tech_tree.h"
#include "core/shell/fatal_error.h"

namespace {

constexpr i32 FATAL_NO_WORKER = 998766600;
// The most workers the split tries for either resource.
constexpr i32 WORKER_TRIES = 50;
// Workers an ore deposit takes.
constexpr i32 ORE_SLOTS_PER_SITE = 2;
// Tribe 2 sizes its producers by a square root of the output.
constexpr i32 ROOT_TRIBE = 2;

// The gathering formula multiplies four 32-bit factors, which can exceed 64 bits.
__extension__ typedef __int128 i128;

i32 Saturate128(i128 v) {
    if (v > std::numeric_limits<i32>::max()) return std::numeric_limits<i32>::max();
    if (v < std::numeric_limits<i32>::min()) return std::numeric_limits<i32>::min();
    return static_cast<i32>(v);
}

// Producers so that count units take about one producer's build time, r
// units fitting in it: their limits where r is 0 or without bound.
i32 Producers_By_Output(i32 tribe, i32 count, float r) {
    const bool unbounded = std::isinf(r);
    if (tribe == ROOT_TRIBE) {
        if (unbounded) return 0;
        // Solves r * n * (n + 1) / 2 = count for n, as if the producers came one after another.
        // For count 6 and r 2, the root of 6.25 less 0.5 gives 2.
        return Mfg_Trunc(std::sqrt(2.0f * static_cast<float>(count) / r + 0.25) - 0.5);
    }
    // For r 0 and count 1 the formula below would divide 0 by 0, which Mfg_Trunc turns into 0
    // instead of 1.
    if (unbounded || (r == 0.0f && count == 1)) return 1;
    // Rounds up for whole r: 7 units at 3 per producer give 9 / 3 = 3.
    return Mfg_Trunc((count + r - 1.0) / r);
}

}  // namespace

i32 BuildAI_ProducersWanted(TeamRecord* team, i32 producer, i32 unit, i32 count, i32 k) {
    const RequirementRow* prow = Find_Requirement_Row(producer);
    if (!prow) return 0;
    const ObjectDef* pd = Mfg_Def(producer);
    i64 tp = pd->GetBuildTime();
    i64 cp = pd->GetKiCost();
    // A converted producer also carries the time and price of the structure it starts as.
    if (prow->kind == REQ_KIND_CONVERTED) {
        const ObjectDef* sd = Mfg_Def(prow->producer);
        tp += sd->GetBuildTime();
        cp += sd->GetKiCost();
    }
    const ObjectDef* ud = Mfg_Def(unit);
    const i32 cu = ud->GetKiCost();
    const i32 tu = ud->GetBuildTime();
    // Units one producer makes in the time it takes to raise a producer; a unit without build time
    // makes it unbounded.
    const float r = tu != 0 ? static_cast<float>(tp) / static_cast<float>(tu)
                            : std::numeric_limits<float>::infinity();
    const i32 b = Producers_By_Output(team->tribe, count, r);
    // Without a unit's price or a positive rate the price test says nothing.
    if (cu <= 0 || !(r > 0.0f) || std::isinf(r)) return b;
    // The price limit. With k 9, tp 100, cp 97, cu 100 and r 5 it is 1100 * 2 / 500 + 1, cut to 5;
    // for 30 units outside tribe 2 the output asks for 6, so 5 wins. A dear producer can bring it
    // to 0 or below.
    const i32 a = Mfg_Trunc(
        (static_cast<double>(k) * static_cast<double>(tp) * 1.33 - static_cast<double>(cp)) * 2 /
            (cu * r) +
        1.0);
    return std::min(a, b);
}

i32 BuildAI_GatherTime(i32 a, i32 b, i32 c, i32 d, i32 e, i32 f) {
    const i128 divisor = (static_cast<i128>(b) + f) * e;
    if (divisor == 0) return std::numeric_limits<i32>::max();
    // New workers cost c each and arrive d ticks apart, so the gathering they miss adds up to d *
    // e * f * (f + 1) / 2. For a 300, b 4, c 50, d 10, e 1 and f 2 that is 430 / 6 = 71 ticks.
    const i128 cost = static_cast<i128>(c) * f + a + ((static_cast<i128>(f) + 1) * d * e * f) / 2;
    return Saturate128(cost / divisor);
}

i32 BuildAI_SplitWorkers(i32 kiNeed, i32 kiWorkers, i32 cost, i32 time, i32 kiRate, i32 oreNeed,
                         i32 oreWorkers, i32 oreRate, i32* kiExtra, i32* oreExtra) {
    // First finds the soonest time for the ki need alone; the ore workers are then sized to that
    // time.
    i32 least = std::numeric_limits<i32>::max();
    for (i32 f = 0; f < WORKER_TRIES; ++f)
        least = std::min(least, BuildAI_GatherTime(kiNeed, kiWorkers, cost, time, kiRate, f));
    least = std::max(least, 0);

    i32 ore = 0;
    if (oreNeed != 0) {
        const i32 half = least / 2;
        // A time of 0 or 1 halves to 0 and cannot be divided by, so a fixed number is used.
        if (least == 0 || half == 0) {
            ore = 3;
        } else {
            // Present ore workers count for the whole time, new ones for half. With least 100,
            // need 250 and one worker at rate 1, q is 150 / 50 = 3 and ore becomes 4. A surplus
            // makes ore negative: q of -2.3 gives -2.
            const double gathered = static_cast<double>(least) * oreWorkers * oreRate;
            const float q = static_cast<float>(oreNeed - gathered) / static_cast<float>(half);
            ore = q + 0.5 > 0 ? Mfg_Trunc(q + 1.0) : Mfg_Trunc(q);
        }
    }
    // Ore workers are paid in ki, so the second search covers their price too: 4 at 50 add 200.
    const i32 kiTotal = Mfg_Saturate(static_cast<i64>(kiNeed) + static_cast<i64>(ore) * cost);
    i32 ki = 0;
    i32 best = std::numeric_limits<i32>::max();
    for (i32 f = 0; f < WORKER_TRIES; ++f) {
        const i32 t = BuildAI_GatherTime(kiTotal, kiWorkers, cost, time, kiRate, f);
        // The strict comparison keeps the fewest workers when times tie.
        if (f == 0 || t < best) {
            best = t;
            ki = f;
        }
    }
    *kiExtra = ki;
    *oreExtra = ore;
    return Mfg_Saturate(static_cast<i64>(ki) + ore);
}

i32 BuildAI_WorkersWanted(TeamRecord* team, i32 kiNeed, i32 oreNeed, i32* kiExtra, i32* oreExtra) {
    const i32 kiSites = team->CountKiSitesNearBases(1);
    const i32 oreSlots = ORE_SLOTS_PER_SITE * team->CountOreSitesNearBases(1);
    const ObjectDef* worker = Find_Definition(TeamTribe_Table1(team->tribe));
    if (!worker) System_Error(FATAL_NO_WORKER);
    const i32 kiWorkers = team->CountKiWorkers();
    const i32 oreWorkers = team->CountOreWorkers();
    i32 ki = 0, ore = 0;
    BuildAI_SplitWorkers(kiNeed, kiWorkers, worker->GetKiCost(), worker->GetBuildTime(), 1, oreNeed,
                         oreWorkers, 1, &ki, &ore);
    // Limits the additions to free deposits: 5 workers, 7 sites and 4 proposed leave 2. A team
    // already past the limit adds none.
    if (static_cast<i64>(kiWorkers) + ki > kiSites) ki = std::max(0, kiSites - kiWorkers);
    if (static_cast<i64>(oreWorkers) + ore > oreSlots) ore = std::max(0, oreSlots - oreWorkers);
    *kiExtra = ki;
    *oreExtra = ore;
    return Mfg_Saturate(static_cast<i64>(ki) + ore);
}

i32 BuildAI_WorkersWanted(TeamRecord* team, i32 kiNeed, i32 oreNeed, i32, i32) {
    i32 ki = 0, ore = 0;
    // The pointer arguments select the overload above, so this does not call itself.
    return BuildAI_WorkersWanted(team, kiNeed, oreNeed, &ki, &ore);
}
