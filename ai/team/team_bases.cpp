// The team's bases: the default base made with the team, the nearest base of
// a point, and new units joining the main group of their nearest base.
#include <cmath>
#include <new>

#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "engine/base/game_services.h"

namespace {

// Gives a team its default base and finds the base that takes a new unit. CreateDefaultBase has to
// come first, since AddUnitToNearestBase falls back on that base while no other is open. The two
// totals cover different sets: production is summed over the child list, which includes the
// default base, while combat values are summed over the base slots, where the default base is not
// put.
constexpr i32 NO_BASE_DISTANCE = 3000000;

}  // namespace

void TeamRecord::CreateDefaultBase() {
    defaultBase = new (std::nothrow) Base(true);
    if (!defaultBase) Report_System_Error(2053, "Can't create default base %s, %d\n", "team", 2053);
    if (!AddChild(defaultBase)) Report_System_Error(2059, "Error, %s, %d\n", "team", 2059);
    // Borrowed from the default base, which holds the group; the team must not free it separately.
    poolGroup = defaultBase->mainGroup;
    if (!poolGroup) Report_System_Error(2067, "Error, %s, %d\n", "team", 2067);
    stepIndex = stepTotal = 0;
    mfgIndex = mfgCount = 0;
    expansionIndex = expansionCount = 0;
    expansionFlags = 0;
    waitUntil = plannerEnabled = 0;
    needsTransports = needsDetectors = 0;
}

Base* TeamRecord::FindNearestBase(u32 xy) const {
    Base* nearest = nullptr;
    i32 best = NO_BASE_DISTANCE;
    for (Base* b : bases) {
        if (!b) continue;
        // Summed in 32 bits: past 256 columns a 16-bit sum would wrap.
        const i32 cx = (Point_X(b->area[0]) + Point_X(b->area[1])) / 2;
        const i32 cy = (Point_Y(b->area[0]) + Point_Y(b->area[1])) / 2;
        // Taken in floating point, so the squares cannot overflow 32 bits.
        const double dx = cx - Point_X(xy);
        const double dy = cy - Point_Y(xy);
        const auto d = static_cast<i32>(std::sqrt(dx * dx + dy * dy));
        // The distance is cut to a whole number and must be strictly smaller, so at 120.2 and
        // 120.9 the base in the earlier slot wins.
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    return nearest;
}

i32 TeamRecord::AddUnitToNearestBase(K2Object* unit) {
    Base* b = FindNearestBase(Unit_Point(unit));
    if (!b) b = defaultBase;
    if (!b || !b->mainGroup || !b->mainGroup->AddUnit(unit))
        Report_System_Error(373625, "Can't add unit, %s, %d\n", "team", 3639);
    return 1;
}

i32 TeamRecord::CountInProduction(i32 type) {
    i32 n = 0;
    for (UnitContainer* c = firstChild; c; c = c->nextSibling) n += c->CountInProduction(type);
    return n;
}

void TeamRecord::GetCombatValueByClass(i32* a1, i32* a2, i32* b1, i32* b2) {
    *a1 = *a2 = *b1 = *b2 = 0;
    for (Base* b : bases) {
        if (!b) continue;
        i32 v[4];
        b->GetCombatValueByClass(&v[0], &v[1], &v[2], &v[3]);
        *a1 += v[0];
        *a2 += v[1];
        *b1 += v[2];
        *b2 += v[3];
    }
}
