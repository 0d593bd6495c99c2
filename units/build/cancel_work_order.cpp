// Order 5018: a structure under construction is sold at its next step; a
// worker stops building.
#include "units/build/build_bits.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

i32 Unit::CmdCancelWork() {
    if (IsStructure()) {
        ClearEffect(BIT_UNDER_CONSTRUCTION, 0);
    } else {
        ClearEffect(BIT_BUILDING, 0);
        if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_SHOWN_CHANGED);
    }
    End_Order_Now();
    return 1;
}
