/*
 * Turns a clicked point into one command for each selected unit that qualifies. The issuers look
 * up the ground or the object, then hand Issue_For_Selection a fill that writes the target and
 * says whether the unit takes part. That template sends the commands and ends the waiting order,
 * so an issuer that stops early must end it itself or leave it waiting.
 */
#include "control/orders/point_issuers.h"

#include "control/orders/orders_internal.h"
#include "core/object/k2object.h"
#include "units/orders/item_orders.h"

namespace {

constexpr i32 SITE_LAY_MINE = 2053100;
constexpr i32 SITE_COPY = 2053101;
constexpr i32 SITE_PATROL_POINT = 2053102;
constexpr i32 MSG_NOT_IN_SIGHT = 28056;
constexpr i32 SOUND_ORDER_3008 = 461;
constexpr i32 PLACED_OBJECT_KIND = 1990;
constexpr i32 RIDERS[] = {1137, 1115, 1112, 1142};
constexpr i32 TRANSPORTS[] = {1101, 1102, 1110};
constexpr i32 COMMAND_CENTRES[] = {1550, 1515, 1555};

template <class List>
bool Kind_In(const List& list, i32 id) {
    for (i32 k : list)
        if (k == id) return true;
    return false;
}

// Every selected unit (that takes, when given) at the ground point of P.
void Issue_At_Ground(i32 code, u32 point, bool (*takes)(K2Object*) = nullptr) {
    i16 x = 0, y = 0, z = 0;
    // Looked up once, since the ground is the same for the whole selection.
    const bool onMap = Orders_Ground(point, &x, &y, &z);
    Issue_For_Selection(code, MODE_AND_EVENT, [&](K2Object* unit, Cmd& c) {
        c.x = x;
        c.y = y;
        c.z = z;
        // Off the map each unit gets code 0, yet the issue still runs and so ends the waiting
        // order.
        return onMap && (!takes || takes(unit));
    });
}

}  // namespace

void DoLayMine(u32 point) {
    // The boss is wanted only as a test for an empty selection, which leaves the order waiting.
    if (!Orders_Boss(SITE_LAY_MINE, "DoLayMine")) return;
    Issue_At_Ground(3007, point);
}

void DoCopy(u32 point) {
    if (!Orders_Boss(SITE_COPY, "DoCopy")) return;
    Issue_At_Ground(3005, point);
}

void DoPatrol(u32 point) {
    if (!Orders_Boss(SITE_PATROL_POINT, "DoPatrol")) return;
    i16 x = 0, y = 0, z = 0;
    const bool onMap = Orders_Ground(point, &x, &y, &z);
    Issue_For_Selection(3003, MODE_AND_EVENT, [&](K2Object* unit, Cmd& c) {
        c.x = x;
        c.y = y;
        c.z = z;
        // A unit without a mover gets code 0.
        return onMap && unit->GetMover() != nullptr;
    });
}

void IssueOrder3001At(u32 point) {
    if (!Orders_In_Sight(point)) {
        Orders_Message(MSG_NOT_IN_SIGHT);
        // The refusal ends the order too, so another try starts from the panel button.
        Orders_After(MODE_AND_EVENT);
        return;
    }
    // Every machine refuses a teleport of a unit without the scroll.
    Issue_At_Ground(3001, point, Holds_Teleport);
}

void IssueOrder3008At(u32 point) {
    // Played before the point is looked at, so it sounds off the map as well.
    Orders_Sound(SOUND_ORDER_3008);
    Issue_At_Ground(3008, point);
}

void IssueOrder9002At(u32 point) {
    i16 x = 0, y = 0, z = 0;
    const bool onMap = Orders_Ground(point, &x, &y, &z);
    // Has its own fill because the command also carries the kind of object in param1, which
    // Issue_At_Ground does not set.
    Issue_For_Selection(9002, MODE_AND_EVENT, [&](K2Object*, Cmd& c) {
        c.param1 = PLACED_OBJECT_KIND;
        c.x = x;
        c.y = y;
        c.z = z;
        return onMap;
    });
}

void IssueUnloadAt(u32 point) {
    // The code starts at 0 and the unit's kind supplies it: 1137 gets 3009, 1101 gets 3006, and a
    // kind in neither list stays at 0 and is dropped. The ground is asked for per unit because z
    // depends on the unit's layer.
    Issue_For_Selection(0, MODE_AND_EVENT, [&](K2Object* unit, Cmd& c) {
        if (!Orders_Ground_For(unit, point, &c.x, &c.y, &c.z)) return false;
        if (Kind_In(RIDERS, unit->ID())) c.code = 3009;
        if (Kind_In(TRANSPORTS, unit->ID())) c.code = 3006;
        return c.code != 0;
    });
}

void IssueRepair(u32 point) {
    K2Object* object = Orders_Object_At(point, false);
    // An object at full health, or none, sends nothing but still ends the order.
    if (object && object->GetHP() < object->GetMaxHP()) {
        Issue_For_Selection(4010, MODE_AND_EVENT, [&](K2Object*, Cmd& c) {
            c.param1 = object->InstanceIndex();
            return true;
        });
        return;
    }
    Orders_After(MODE_AND_EVENT);
}

void IssueOrder4009On(u32 point) {
    K2Object* object = Orders_Object_At(point, false);
    // A miss returns with the order still waiting, so the player can press again.
    if (!object || !Kind_In(COMMAND_CENTRES, object->ID())) return;
    Issue_For_Selection(4009, CLEAR_MODE, [&](K2Object*, Cmd& c) {
        c.param1 = object->InstanceIndex();
        return true;
    });
}
