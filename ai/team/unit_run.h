// Walking a container's run and the unit tests its queries share.
#pragma once

#include "ai/team/unit_container.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "engine/base/rect.h"
#include "units/orders/order_codes.h"

// A null node inside a run.
constexpr i32 NULL_IN_RUN = 34384;

// Calls visit(node) for each node of the run, at most count of them, until
// it returns true; a null node inside the run is fatal with nullCode.
template <class Visit>
UnitNode* Walk_Run(const UnitContainer* c, i32 nullCode, Visit visit) {
    UnitNode* n = c->firstNode;
    for (i32 i = 0; i < c->count; ++i, n = n->next) {
        if (!n) Container_Fatal(nullCode);
        if (visit(n)) return n;
    }
    return nullptr;
}

inline u32 Unit_Point(K2Object* unit) {
    i16 p[3];
    unit->GetPosition(p);
    return Pack_Point(p[0], p[1]);
}

inline i32 Has_All_Flags(K2Object* unit, i32 flags) {
    return (unit->GetFlags() & flags) == flags ? 1 : 0;
}

inline i32 Current_Order(K2Object* unit, i32* param1 = nullptr) {
    Cmd c{};
    unit->GetOrder(&c);
    if (param1) *param1 = c.param1;
    return c.code;
}

// Status bit of a builder that is constructing, and of a running change of
// kind; property flag bit 2 splits the combat values into two classes.
constexpr i32 STATUS_CONSTRUCTING = 0x20000;
constexpr i32 STATUS_CHANGING_KIND = 0x800;
constexpr i32 FLAG_COMBAT_CLASS_B = 4;

// A builder whose current order builds the type and who is not yet
// constructing.
inline bool Is_Building_Type(K2Object* u, i32 code, i32 param, i32 type) {
    return (code == ORDER_BUILD || code == ORDER_MOVE_THEN_CHANGE) && param == type &&
           !u->TestEffect(STATUS_CONSTRUCTING, 0);
}
