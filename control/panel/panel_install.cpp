/*
 * Fills the hook tables of the shell, the saved game, the units, the selection, the executor and
 * the repaint with the panel's functions, so that those parts can call the panel through pointers.
 * Small adapters bridge the differences in arguments and results. Installing only stores pointers
 * and touches no panel state, but it has to come before the first event: callers such as the
 * placement code skip a hook that is still null.
 */
#include "control/panel/panel_install.h"

#include "control/command/user_cmd.h"
#include "control/command/user_cmd_hooks.h"
#include "control/panel/battle_panel.h"
#include "control/panel/panel_hooks.h"
#include "control/repaint/repaint_layers.h"
#include "control/select/unit_control_hooks.h"
#include "control/tech/mfg_tech.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/rect.h"
#include "ui/controls/control_desc.h"
#include "ui/panel/menu_screen.h"
#include "ui/panel/panel_manager.h"
#include "units/unit/unit_hooks.h"

namespace {

// The event is a local copy that ends with this call, so a control callback must not keep its
// address.
void Inform_From_Executor(const UserCmd* cmd, i32 code) {
    InputEvent event;
    event.kind = cmd->code;
    event.x = cmd->mouseX;
    event.y = cmd->mouseY;
    event.key = cmd->keyCode;
    event.modifiers = cmd->modifiers;
    event.param = cmd->param;
    Inform_Battle_Panel(&event, code);
}

// These hooks carry only an event number, so the rebuilds get null for values.
void Panel_Event(i32 event) {
    Battle_Panel_Event(event, nullptr);
}

}  // namespace

void Install_Battle_Panel() {
    ShellHooks& s = Shell_Hooks;
    s.Panel_LoadResources = [](i32) { return Panel_LoadResources(); };
    s.Panel_FreeResources = [](i32) {
        Panel_FreeResources();
        return 1;
    };
    s.Load_Battle_Panel = [](i32) { return Load_Battle_Panel(); };
    s.Screen_Layout_Changed = [](i32) {
        SetBattlePanelY();
        return 1;
    };
    // A new battle starts with no nested input and no lifted requirement.
    s.ResetInformGuard = [](i32) {
        ResetInformGuard();
        MFG_ResetAllowAll();
        return 1;
    };
    Save_Game_Hooks.SLBattlePanelVar = SLBattlePanelVar;
    Unit_Hooks.panelEvent = Panel_Event;
    Unit_Control_Hooks.panelEvent = Panel_Event;
    Unit_Control_Hooks.panelShowsKind = [] { return GetFirstSelectedType() != 0 ? 1 : 0; };
    // Lets the placement code drop the waiting map-click order without calling the panel directly.
    Unit_Control_Hooks.clearTargetCommand = Panel_ClearUpdateFlags;
    UserCmdHooks& u = User_Cmd_Hooks;
    u.panelContainsPoint = [](i32 x, i32 y) {
        return Panel_ContainsPoint(Pack_Point(x, y)) ? 1 : 0;
    };
    u.informBattlePanel = Inform_From_Executor;
    u.panelPressSlotKey = Panel_PressSlotKey;
    u.panelScrollPage = Panel_ScrollPage;
    RepaintLayers& l = Repaint_Layers;
    l.Panel_DrawMiniInfo = Panel_DrawMiniInfo;
    l.Redraw_Panel = Redraw_Panel;
    l.Restore_Panel_Background = Restore_Panel_Background;
}
