/*
 * Picks a tower's target from up to 16 candidate indices, each holding a reference on its object.
 * A successful placement or build starts the watch; ChangeCurrentTarget then drops distant
 * candidates and puts the nearest in the primary holder. Destruction gives the candidates'
 * references back before the base teardown.
 */
#include "units/unit/structure_turret.h"

#include <cmath>

#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_factory.h"

namespace {
constexpr u32 TURRET_SEARCH_TRACE = 74280017;
constexpr u32 TURRET_NEAREST_TRACE = 74280018;
constexpr u32 TURRET_CANDIDATE_TRACE = 99993008;

// A candidate holds a reference on its object, so it is in the table.
K2Object* Candidate(i32 index, i32 code) {
    K2Object* o = Index2Ptr(index);
    if (!o)
        Report_System_Error(code, " Target Ptr is NULL, StructureTurret::ChangeCurrentTarget\n");
    return o;
}

// Lets go of a target still held before taking the new one; the trace tells which way of choosing
// set it.
void Hold_Target(UnitTarget& holder, K2Object* target, u32 trace) {
    if (holder.inUse) holder.Release();
    holder.SetUnit(target, trace);
}
}  // namespace

i32 StructureTurret::PushCmd(const Cmd* c) {
    return SetCmd(c);
}

i32 StructureTurret::ChangeCurrentTarget() {
    if (targetCount == 0) return 0;
    // A count above 16 means the list overflowed, so a search in sight range goes first. If it
    // finds nothing, the count is cut to 16 and the listed candidates decide.
    if (targetCount > TURRET_TARGET_SLOTS) {
        const auto find = Unit_Death_Hooks.findTargetFor;
        if (K2Object* found = find ? find(this, GetSightRange()) : nullptr) {
            Hold_Target(target1, found, TURRET_SEARCH_TRACE);
            return 1;
        }
        targetCount = TURRET_TARGET_SLOTS;
    }
    i32 nearest = -1;
    double best = 0.0;
    for (i32 i = 0; i < TURRET_TARGET_SLOTS; ++i) {
        if (targets[i] == -1) continue;
        K2Object* o = Candidate(targets[i], 76012002);
        i16 at[3];
        o->GetPosition(at);
        // Height is left out of the distance: 30 across and 40 down give 50, whatever at[2] holds.
        const double dx = static_cast<double>(at[0]) - x;
        const double dy = static_cast<double>(at[1]) - y;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (!(d >= 0.0))
            Report_System_Error(76012009, " Error: Distance is minus %d\n", static_cast<i32>(d));
        // Exactly 350 stays, 351 goes. The reference must be released with the slot number plus
        // traceBase, as ReleaseTargets does.
        if (d > TURRET_DROP_DISTANCE) {
            targets[i] = -1;
            --targetCount;
            o->Release(i + traceBase, TURRET_CANDIDATE_TRACE);
            continue;
        }
        // The strict comparison keeps the earlier slot when two candidates are equally far.
        if (nearest == -1 || d < best) {
            nearest = targets[i];
            best = d;
        }
    }
    if (nearest == -1) return 0;
    Hold_Target(target1, Candidate(nearest, 76012052), TURRET_NEAREST_TRACE);
    return 1;
}

i32 StructureTurret::ReleaseTargets() {
    for (i32 i = 0; i < TURRET_TARGET_SLOTS; ++i) {
        if (targets[i] == -1) continue;
        K2Object* o = Index2Ptr(targets[i]);
        if (!o) System_Error(2053588);
        o->Release(i + traceBase, TURRET_CANDIDATE_TRACE);
    }
    targetCount = 0;
    return 0;
}

i32 StructureTurret::Place(u32 xy, i32 z) {
    if (!Unit::Place(xy, z)) return 0;
    StartWatch();
    return 1;
}

i32 StructureTurret::ProcessBuild(u32 xy, i32 z, i32, i32 flag) {
    if (!Unit::ProcessBuild(xy, z, 0, flag)) return 0;
    StartWatch();
    return 1;
}

i32 StructureTurret::Destroy() {
    ReleaseTargets();
    return Unit::Destroy();
}

void Install_Structure_Turret() {
    Unit_Class_Makers[CLASS_STRUCTURE_TURRET] = {
        [](u16 id) -> Unit* { return new StructureTurret(id); },
        []() -> Unit* { return new StructureTurret(); }};
}
