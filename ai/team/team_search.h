// What the team's position searches share: distances as the game measures
// them, the walk over every live unit of the instance table, and the keeping
// of the nearest candidate.
#pragma once

#include <cmath>

#include "ai/team/unit_container.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"

// Searches for resource sites and villages look this far.
constexpr i32 SITE_SEARCH_RADIUS = 640;

// Euclidean distances over 16-bit positions, truncated to whole pixels.
inline i32 Distance_2D(const i16* a, const i16* b) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
}
inline i32 Distance_3D(const i16* a, const i16* b) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// 1 for a unit whose life state is not 1 (dying or removed); only units
// are asked, other objects have no life state.
inline bool Is_Live_Unit(K2Object* o) {
    return o->IsUnit() && o->GetLifeState() != 1;
}

// Calls visit(object) for every live unit of the instance table whose kind
// passes isKind(id), in index order; the kind is asked first, being the
// cheaper test. The walk ends once every occupied slot has been seen.
template <class IsKind, class Visit>
void Walk_Live_Units(IsKind isKind, Visit visit) {
    i32 seen = 0;
    for (i32 i = 0; i < _gMaxInstances && seen < _InstCount; ++i) {
        K2Object* o = InstTbl[i];
        if (!o) continue;
        ++seen;
        if (isKind(o->ID()) && Is_Live_Unit(o)) visit(o);
    }
}

// The nearest candidate offered so far; a later one must be strictly
// nearer, so the first of equally near candidates stays.
struct Nearest {
    K2Object* best = nullptr;
    i64 value = 0;
    void Offer(K2Object* o, i64 v) {
        if (!best || v < value) {
            best = o;
            value = v;
        }
    }
};

// Calls visit(unit) for each unit of a team's list, in list order; a
// missing node, a missing unit and a dead unit are fatal with the codes and
// texts given, in that order.
template <class Visit>
void Walk_Team_Strict(const UnitContainer* team, const i32 (&codes)[3],
                      const char* const (&texts)[3], Visit visit) {
    UnitNode* n = team->firstNode;
    for (i32 i = 0; i < team->count; ++i, n = n->next) {
        if (!n) Report_System_Error(codes[0], "%s", texts[0]);
        if (!n->unit) Report_System_Error(codes[1], "%s", texts[1]);
        if (n->unit->GetLifeState() == 1) Report_System_Error(codes[2], "%s", texts[2]);
        visit(n->unit);
    }
}
