/*
 * Joins the selection and the issue path to the parts of the game that reach them through hooks,
 * and turns numbered selection commands into calls. Install_Unit_Control has to run before those
 * hooks are used; from then on a command goes from User_Cmd_Hooks to Run_Selection_Command, which
 * picks the group, view or selection function. Small lambdas stand where a hook's arguments or
 * result differ from those of the function behind it.
 */
#include "control/select/unit_control_install.h"

#include "control/command/cmd_list.h"
#include "control/command/command_queue.h"
#include "control/command/user_cmd_hooks.h"
#include "control/select/filter_destination.h"
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "core/object/k2object.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "units/orders/item_orders.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"
#include "world/world_hooks.h"

// For codes 62 to 65 param is a group number, which the group functions check themselves; from 68
// on it is not used. A code without a case does nothing.
void Run_Selection_Command(int code, int param) {
    switch (code) {
        case 62:
            Store_Unit_Group(param);
            break;
        case 63:
            RestoreUnitGroup(param);
            break;
        case 64:
            AddUnitGroupToSelection(param);
            break;
        case 65:
            RestoreUnitGroupAndCentre(param);
            break;
        case 66:
            StoreViewPosition(param);
            break;
        case 67:
            RecallViewPosition(param);
            break;
        case 68:
        case 69:
        case 70:
        case 71:
        case 72:
            // The code itself tells the kind, so 68 to 72 are handed on unchanged.
            SelectNextStructureOfKind(code);
            break;
        case 73:
            SelectOwnUnitsOnScreen(0);
            break;
        case 74:
            SelectFlyersOnScreen(0);
            break;
        case 75:
            SelectNextHero();
            break;
        case 76:
            SelectFightersOnScreen(0);
            break;
        case 77:
            SelectWorkersOnScreen(0);
            break;
        case 78:
            SelectListedUnitsOnScreen(0);
            break;
        case 111:
            CycleSelection();
            break;
        default:
            break;
    }
}

void Install_Unit_Control() {
    Save_Game_Hooks.SLUnitControlVar = SLUnitControlVar;
    // The hook passes a number and expects a result; the number is ignored and the answer is 1.
    Shell_Hooks.ResetUnitControl = [](i32) {
        ResetUnitControl();
        return 1;
    };
    World_Hooks.CanUsePlayerControl = CanUsePlayerControl;
    // The shop screen keeps its customer; here the screen is only asked for.
    Item_Order_Hooks.canUsePlayerControl = CanUsePlayerControl;
    Hero_Fight_Hooks.clearSelection = DeselectAll;
    Item_Order_Hooks.openItemShop = [](K2Object*) { QueueOpenItemShop(); };
    World_Hooks.SelectUnits = SelectUnits;
    Unit_Hooks.isLocallySelected = IsUnitSelected;
    Unit_Hooks.addToSelection = AddToSelection;
    Unit_Hooks.removeFromSelection = RemoveFromSelection;
    User_Cmd_Hooks.selectionCommand = Run_Selection_Command;
    User_Cmd_Hooks.resetDoubleClicks = Clear_Click_Records;
    // A count becomes a yes or no: three selected units answer 1, none answers 0.
    User_Cmd_Hooks.unitsSelected = [] { return GetSelectedCount() > 0 ? 1 : 0; };
    Cmd_List_Hooks.filterDestination = FilterDestination;
    // A dying unit leaves the stored groups; the panel then shows the first
    // selected unit.
    Unit_Death_Hooks.removeUnitFromGroups = RemoveUnitFromGroups;
    Unit_Death_Hooks.selectedCount = GetSelectedCount;
    // Hands out an instance index instead of a pointer, with -1 for an empty selection.
    Unit_Death_Hooks.firstSelectedIndex = []() -> i32 {
        K2Object* first = GetFirstSelected();
        return first ? first->InstanceIndex() : -1;
    };
}
