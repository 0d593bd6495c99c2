/*
 * Common steps for the panel's button handlers: find the first selected unit, send it one command,
 * answer with a message or sound, and note what has to be redrawn. The notes are fields of
 * Battle_Panel, which Inform_Battle_Panel and Panel_PressSlotKey read and clear once the handler
 * has returned. No area is rebuilt from here.
 */
#include "control/panel/battle_panel.h"
#include "control/panel/panel_commands_internal.h"
#include "control/select/issue_commands.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "ui/controls/control_desc.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr i16 CANCEL_MODIFIERS = 0x30;
}

K2Object* Panel_First_Unit(i32 site) {
    if (GetSelectedCount() == 0) return nullptr;
    const i32 index = GetFirstSelectedUnitId();
    // The range is tested before the slot is read, so a bad index never reaches the table in this
    // condition.
    if (index < 0 || index >= _gMaxInstances || !InstTbl[index])
        Report_System_Error(site, "First selected unit [%d] outside the instance table\n", index);
    return InstTbl[index];
}

i32 Panel_Issue_For_Unit(K2Object* unit, i32 code, i32 param1) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(unit->GetTeam());
    c.unit = unit->InstanceIndex();
    c.param1 = param1;
    return IssuePlayerCommand(&c, 1);
}

void Panel_Show_Message(i32 id) {
    if (Unit_Control_Hooks.showMessageById) Unit_Control_Hooks.showMessageById(id);
}

void Panel_Play_Sound(i32 id) {
    if (Unit_Control_Hooks.playSound) Unit_Control_Hooks.playSound(id);
}

void Panel_After_Press(i32 page, bool buttons, bool info, i32 event) {
    // KEEP leaves the page or event as it stands. The two flags are only raised, so false does not
    // withdraw a rebuild requested earlier.
    if (page != KEEP) Battle_Panel.page = page;
    if (buttons) Battle_Panel.rebuildButtons = 1;
    if (info) Battle_Panel.rebuildInfo = 1;
    if (event != KEEP) Battle_Panel.pendingEvent = event;
}

bool Panel_Cancel_Press(const InputEvent* event) {
    if (!event) return false;
    // One bit of the mask is enough: modifiers of 0x10 cancel just as 0x30 does.
    return event->kind == IK_RIGHT_UP || event->kind == IK_RIGHT_DOWN ||
           (event->modifiers & CANCEL_MODIFIERS) != 0;
}
