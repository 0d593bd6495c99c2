/*
 * Joins the placement cursor to the rest of the game by filling other modules' hook tables with
 * small functions. Install_Placement() does the wiring, and from then on control comes in through
 * the hooks: the panel starts or drops a placement, the map view asks for the cursor's area and
 * drawing, and orders, deaths and resets cancel it. The handlers share Place_Cursor, and the range
 * display is tracked by Unit_Control.rangeMarkerOwner.
 */
#include "control/place/place_install.h"

#include "control/command/user_cmd_hooks.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/k2object.h"
#include "units/build/build_hooks.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit_death_hooks.h"
#include "world/map/map.h"
#include "world/map/map_draw_view.h"
#include "world/map/map_view_hooks.h"

namespace {

// Without a current map the origin is 0, so drawing code may ask at any time.
u32 View_Origin() {
    return CurrentMap ? Pack_XY(CurrentMap->drawOffsetX, CurrentMap->drawOffsetY) : 0;
}

// The placement's builder is let go of with its range display.
void Drop_Placement() {
    // The range display ends first, while the cursor still names the builder it belongs to.
    EndBuildRangeDisplay(Place_Cursor.builder);
    Place_Cursor.Clear();
}

// A unit leaving the game ends the placement it builds and the build range
// it shows.
void Unit_Leaves(i32 index) {
    CancelPlacementFor(index);
    // Another unit's range display stays when this one leaves.
    if (Unit_Control.rangeMarkerOwner == index) EndBuildRangeDisplay(index);
}

// The handler found in resetNeighbours at installation, null when there was none.
void (*Reset_Before_Placement)() = nullptr;

// Chained: the unit control's reset reaches every neighbour that hooks it.
void Reset_Placement_Neighbour() {
    ResetPlacement();
    if (Reset_Before_Placement) Reset_Before_Placement();
}

}  // namespace

void Install_Placement() {
    Panel_Cmd_Hooks.startStructurePlacement = [](K2Object* unit, i32 id) {
        StartStructurePlacement(unit->InstanceIndex(), id);
    };
    Panel_Cmd_Hooks.isPlacementBuilder = [](K2Object* unit) {
        // The active test comes first, so a builder index counts only during a placement.
        return Place_Cursor.active && Place_Cursor.builder == unit->InstanceIndex() ? 1 : 0;
    };
    Panel_Cmd_Hooks.clearPlacement = Drop_Placement;
    Panel_Cmd_Hooks.endBuildRangeDisplay = [] {
        EndBuildRangeDisplay(Unit_Control.rangeMarkerOwner);
    };

    Map_View_Hooks.PlaceCursor_Active = [] { return Place_Cursor.active; };
    Map_View_Hooks.PlaceCursor_Area = [](u32* topLeft, u32* bottomRight) {
        *topLeft = Place_Cursor.drawTopLeft;
        *bottomRight = Place_Cursor.drawBottomRight;
    };
    Map_View_Hooks.PlaceCursor_Draw = [] {
        // The origin is read anew at each draw, so the ghost follows a scrolled map.
        Place_Cursor.Draw(Pack_XY(0, 0), Pack_XY(ViewRight, ViewBottom), View_Origin());
    };
    Map_View_Hooks.DrawObjectFootprint = [](K2Object* o) { DrawObjectFootprint(o, View_Origin()); };

    User_Cmd_Hooks.placementCursorActive = [] { return Place_Cursor.active; };
    User_Cmd_Hooks.movePlacementGhost = [](i32, i32) { UpdatePlacementCursor(); };

    Unit_Control_Hooks.cancelPlacement = [] {
        // With no placement under way the mouse shape is left as it is.
        if (!Place_Cursor.active) return;
        Drop_Placement();
        SetMouseShape(1);
    };
    // Without this test a second installation would save Reset_Placement_Neighbour as its own
    // predecessor, and the reset would call itself without end.
    if (Unit_Control_Hooks.resetNeighbours != Reset_Placement_Neighbour) {
        Reset_Before_Placement = Unit_Control_Hooks.resetNeighbours;
        Unit_Control_Hooks.resetNeighbours = Reset_Placement_Neighbour;
    }
    Move_Order_Hooks.cancelPlacementFor = CancelPlacementFor;
    Build_Hooks.refreshPlacementCursor = [] { Place_Cursor.Refresh(); };
    Unit_Death_Hooks.leavePlacement = Unit_Leaves;
}
