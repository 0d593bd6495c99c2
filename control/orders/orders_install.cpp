/*
 * Connects the order functions to the hook tables through which the executor, selection, panel and
 * item shop call out. Most entries are direct assignments or thin lambdas, while key commands pass
 * through a switch that picks the issuer by code. The battle reset is chained instead of replaced,
 * so an earlier handler still runs after the placement type is restored.
 */
#include "control/orders/orders_install.h"

#include "control/command/command_queue.h"
#include "control/command/user_cmd.h"
#include "control/command/user_cmd_hooks.h"
#include "control/message/message_lines.h"
#include "control/orders/cmd_issuers.h"
#include "control/orders/map_clicks.h"
#include "control/orders/unit_issuers.h"
#include "control/panel/battle_panel.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "units/unit/item_shop.h"

namespace {

constexpr i32 DEFAULT_PLACEMENT_TYPE = 1001;

// The reset handler found at installation, called after ours; null when there was none.
void (*Next_Reset)() = nullptr;

void Reset_Placement_Type() {
    PlacementUnitType = DEFAULT_PLACEMENT_TYPE;
    if (Next_Reset) Next_Reset();
}

void Key_Command(i32 code, i32 x, i32 y) {
    const u32 point = Pack_XY(x, y);
    // Only the two creations need a point under the pointer; the other codes act on the selection
    // and run without one.
    const bool onView = x != MAP_POINT_NONE;
    switch (code) {
        case UC_SPACE:
            if (onView) DevCreateUnit(point);
            break;
        case UC_RETURN:
            if (onView) DevCreateUnitRemote(point);
            break;
        case UC_DESTROY_SELECTED:
            IssueDevDelete();
            break;
        case UC_ISSUE_6018:
            IssueToSelected6018();
            break;
        default:
            break;
    }
}

}  // namespace

void Install_Map_Clicks() {
    UserCmdHooks& u = User_Cmd_Hooks;
    u.leftPressAction = [](const UserCmd*) { LeftPressOnMap(); };
    u.rightPressAction = [](const UserCmd*) { RightPressOnMap(); };
    u.enterAttackMode = EnterAttackMode;
    u.unitsSelected = [] { return GetSelectedCount() > 0 ? 1 : 0; };
    u.updateCommandCursor = UpdateCommandCursor;
    u.resetCursor = ResetCommandCursor;
    u.issueKeyCommand = Key_Command;
    UnitControlHooks& s = Unit_Control_Hooks;
    // Filled only when empty, so a handler set earlier is kept.
    if (!s.clearTargetCommand) s.clearTargetCommand = Panel_ClearUpdateFlags;
    if (!s.showMessageById) s.showMessageById = [](i32 id) { ShowMessageById(id); };
    // Without this test a second installation would store Reset_Placement_Type as its own
    // successor, and the next reset would call itself without end.
    if (s.resetNeighbours != Reset_Placement_Type) {
        Next_Reset = s.resetNeighbours;
        s.resetNeighbours = Reset_Placement_Type;
    }
    Panel_Cmd_Hooks.setPlacementUnitType = [](i32 id) { PlacementUnitType = id; };
    // The hook passes unit then item, the issuer takes item then unit; both are i32, so the
    // compiler would not notice a mix-up.
    Item_Shop_Hooks.issueBuyItem = [](i32 unit, i32 item) { IssueBuyItem(item, unit); };
    Item_Shop_Hooks.issueSellItem = [](i32 unit, i32 item) { IssueSellItem(item, unit); };
}
