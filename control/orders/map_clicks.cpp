// The left and right presses on the battle view and the targeted orders the
// panel's buttons leave waiting for a point.
#include "control/orders/map_clicks.h"

#include "control/command/command_queue.h"
#include "control/orders/orders_internal.h"
#include "control/orders/point_issuers.h"
#include "control/panel/battle_panel.h"
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"
#include "control/select/player_control.h"
#include "engine/input/keyboard_api.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 UNSELECTABLE_KIND = 1128;
constexpr i32 PANEL_EVENT_SELECTION = 1;
constexpr i32 PANEL_EVENT_ORDER_CANCELLED = 19;
constexpr i32 ALT_KEYS = MOD_RIGHT_ALT | MOD_LEFT_ALT;

// One row binds a bit of the panel's waiting-order word to the issuer that carries the order out;
// marker asks Run_Waiting_Order to flash the point before issuing.
struct TargetedOrder {
    i32 bit;
    void (*issue)(u32 point);
    bool marker;
};

// The attack mode's object: the one in sight under the pointer gets the
// marker at its point, a ground attack shows its own when it issues.
void Attack_From_View(u32 point) {
    if (Orders_Object_At(point, true)) ShowTargetMarker(point);
    IssueAttackAt(point, 0);
}
void Attack_From_MiniMap(u32 point) {
    IssueAttackAt(point, 1);
}

// The left press's order of the bits, with the marker each shows first.
constexpr TargetedOrder VIEW_ORDERS[] = {
    {TC_SPELL_2451, IssueSpell2451At, false},
    {TC_RALLY, IssueOrder3008At, true},
    {TC_CLONE, IssueOrder5003On, false},
    {TC_SPELL_2508, DoCopy, false},
    {TC_SPELL_2262, IssueOrder3001At, true},
    {TC_SPELL_2123, IssueOrder9002At, true},
    {TC_PATROL, DoPatrol, true},
    {TC_SPELL_2080, DoLayMine, true},
    {TC_SPELL, DoMagic, true},
    {TC_REPAIR, IssueRepair, false},
    {TC_STEAL, IssueOrder4009On, true},
    {TC_UNLOAD, IssueUnloadAt, true},
    {TC_ATTACK, Attack_From_View, false},
};

// The minimap's order of the bits; it shows no marker.
constexpr TargetedOrder MINIMAP_ORDERS[] = {
    {TC_RALLY, IssueOrder3008At, false},
    {TC_SPELL_2123, IssueOrder9002At, false},
    {TC_UNLOAD, IssueUnloadAt, false},
    {TC_SPELL_2262, IssueOrder3001At, false},
    {TC_SPELL_2451, IssueSpell2451At, false},
    {TC_SPELL, DoMagic, false},
    {TC_PATROL, DoPatrol, false},
    {TC_REPAIR, IssueRepair, false},
    {TC_STEAL, IssueOrder4009On, false},
    {TC_CLONE, IssueOrder5003On, false},
    {TC_SPELL_2080, DoLayMine, false},
    {TC_SPELL_2508, DoCopy, false},
    {TC_ATTACK, Attack_From_MiniMap, false},
};

// The first row whose bit is set wins, so the table's order is the priority: with TC_RALLY and
// TC_PATROL both waiting, a view press issues just the rally row. True means that a row ran, not
// that its issuer accepted the point. Clearing the bits is left to the issuers.
template <class Table>
bool Run_Waiting_Order(const Table& table, u32 point) {
    for (const TargetedOrder& o : table) {
        if (!Panel_TestUpdateFlags(o.bit)) continue;
        // Shown before the issuer judges the point, so a press that IssueOrder3001At then refuses
        // can still flash.
        if (o.marker) ShowTargetMarker(point);
        o.issue(point);
        return true;
    }
    return false;
}

// X alone carries the no-point mark; on false the caller's value stays as it was.
bool Map_Point(u32* point) {
    if (MapPointX == MAP_POINT_NONE) return false;
    *point = Pack_XY(MapPointX, MapPointY);
    return true;
}

void Select_Under_Pointer(u32 point) {
    K2Object* object = Orders_Object_At(point, false);
    if (object && object->ID() != UNSELECTABLE_KIND) SelectClickedObject(object, 1);
}

}  // namespace

// The meanings of a press are tried in a fixed order: a defeated team may only select, then comes
// a placement, then a waiting order, then selection. With selection tried earlier, a targeted
// order on a unit would select that unit instead.
void LeftPressOnMap() {
    u32 point = 0;
    if (!Map_Point(&point)) return;
    if (Local_Team_Defeated()) {
        Select_Under_Pointer(point);
        return;
    }
    if (Place_Cursor.active) {
        ShowTargetMarker(point);
        // The press is used up whatever DoBuildStruct returns; only a nonzero result sets the
        // plain cursor here.
        if (DoBuildStruct()) SetMouseShape(CURSOR_PLAIN);
        return;
    }
    if (Run_Waiting_Order(VIEW_ORDERS, point)) return;
    K2Object* object = Orders_Object_At(point, false);
    if (object && object->ID() != UNSELECTABLE_KIND) {
        SelectClickedObject(object, 1);
        return;
    }
    // Bare ground, or an object of the unselectable kind, drops whatever is still set in the
    // waiting-order word.
    Panel_ClearUpdateFlags();
    UpdateCommandCursor();
}

// A press takes back one thing at a time: an active placement first, else a waiting order of any
// bit (~0). Only with neither does it give the selection its default order.
void RightPressOnMap() {
    u32 point = 0;
    if (!Map_Point(&point) || Local_Team_Defeated()) return;
    if (Place_Cursor.active) {
        EndBuildRangeDisplay(Place_Cursor.builder);
        Place_Cursor.Clear();
        Battle_Panel_Event(PANEL_EVENT_SELECTION, nullptr);
    } else if (Panel_TestUpdateFlags(~0)) {
        Panel_ClearUpdateFlags();
        Battle_Panel_Event(PANEL_EVENT_ORDER_CANCELLED, nullptr);
    } else {
        // This branch fills no command itself: FilterUserCmdAndIssue works on what the pending
        // slots hold once the shape has been asked for, so that call has to stay first.
        const i32 shape = CursorForDefaultCommand(1);
        if (shape == CURSOR_MOVE || shape == CURSOR_ATTACK_MOVE) ShowTargetMarker(point);
        FilterUserCmdAndIssue();
    }
    UpdateCommandCursor();
}

i32 IssueTargetedOrderAt(u32 point) {
    if (Place_Cursor.active) return 0;
    if (!Run_Waiting_Order(MINIMAP_ORDERS, point)) return 0;
    ResetCommandCursor();
    return 1;
}

void MoveSelectionTo(u32 point) {
    DefaultCommand(point, nullptr, 0);
    // Either alt key will do. The rewrite must fall between the fill and the issue, and it touches
    // code 3000 alone: pending codes 3000, 0, 3000 go out as 3004, 0, 3004.
    if (Keyboard_Get_Modifiers() & ALT_KEYS)
        for (Cmd& c : Unit_Control.pending)
            if (c.code == 3000) c.code = 3004;
    FilterUserCmdAndIssue();
}
