// Moving units into a group. The units are collected first, into a fixed
// array, so that no run changes while it is walked.
#include "ai/team/group.h"
#include "ai/team/unit_run.h"

namespace {

// A unit leaves the group it is in (if any) and joins the receiver.
void Move_Unit(Group* receiver, K2Object* unit) {
    if (auto* from = static_cast<Group*>(unit->GetGroupInfo())) from->RemoveUnit(unit);
    receiver->AddUnit(unit);
}

// Up to n units of the source that pass the test and whose group has a
// lower priority than the receiver's, moved into the receiver.
template <class Test>
i32 Take(Group* receiver, UnitContainer* source, i32 n, Test test) {
    if (n >= GROUP_TAKE_MAX) return 0;
    K2Object* taken[GROUP_TAKE_MAX - 1];
    i32 found = 0;
    Walk_Run(source, NULL_IN_RUN, [&](UnitNode* node) {
        if (found >= n) return true;
        K2Object* u = node->unit;
        const auto* g = static_cast<const Group*>(u->GetGroupInfo());
        if (g && g->priority < receiver->priority && test(u)) taken[found++] = u;
        return false;
    });
    for (i32 i = 0; i < found; ++i) Move_Unit(receiver, taken[i]);
    return 1;
}

i32 Is_Armed(K2Object* u, i32 anyFlags, i32 noneFlags) {
    const i32 flags = u->GetFlags();
    return (flags & anyFlags) != 0 && (flags & noneFlags) == 0 && u->GetAttacker() != nullptr;
}

}  // namespace

i32 Group::TakeUnits(UnitContainer* source, i32 flags, i32 n) {
    return Take(this, source, n, [&](K2Object* u) { return Has_All_Flags(u, flags) != 0; });
}

i32 Group::TakeArmedUnits(UnitContainer* source, i32 anyFlags, i32 noneFlags, i32 n) {
    return Take(this, source, n,
                [&](K2Object* u) { return Is_Armed(u, anyFlags, noneFlags) != 0; });
}

i32 Group::TakeArmedUnitsInRect(UnitContainer* source, i32 anyFlags, i32 noneFlags, i32 n, u32 c1,
                                u32 c2) {
    return Take(this, source, n, [&](K2Object* u) {
        return Is_Armed(u, anyFlags, noneFlags) && Rect_HasPoint(c1, c2, Unit_Point(u));
    });
}

void Group::AddUnits(K2Object* const* units, i32 n) {
    for (i32 i = 0; i < n; ++i) Move_Unit(this, units[i]);
}
