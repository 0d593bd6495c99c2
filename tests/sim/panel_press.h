// Pressing the battle panel's buttons in the demo battle: a button of an id
// and value pressed by an input event, and a record of what the press sent
// through the command path (as "code:param1", with the actor count when more
// than one), the messages, voices and placements it asked for, and the panel
// state it left.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ai/team/team.h"
#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "control/panel/battle_panel.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_tables.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "ui/controls/control.h"

namespace panel_press {

using Handler = i32 (*)(const InputEvent*, Control*, i32);

inline std::string& Log() {
    static std::string log;
    return log;
}

// Commands as "code:param1" per list (with the number of actors when more
// than one), messages, voices and placements, in the order they came.
inline void Record_Panel_Effects() {
    Log().clear();
    Net_Command_Hooks.queueNetCommand = [](i32, const u8* list) {
        Cmd cmds[32];
        i32 n = 0;
        if (!CmdList2Cmd(cmds, list, Cmd_PacketSize(list), &n) || n == 0) {
            Log() += "bad-list ";
            return;
        }
        Log() += std::to_string(cmds[0].code) + ":" + std::to_string(cmds[0].param1);
        if (n > 1) Log() += "x" + std::to_string(n);
        Log() += " ";
    };
    Unit_Control_Hooks.showMessageById = [](i32 id) { Log() += "msg" + std::to_string(id) + " "; };
    Unit_Control_Hooks.playSound = [](i32 id) { Log() += "sound" + std::to_string(id) + " "; };
    Panel_Cmd_Hooks.startStructurePlacement = [](K2Object* unit, i32 id) {
        Log() += "place" + std::to_string(unit->ID()) + "," + std::to_string(id) + " ";
    };
    Panel_Cmd_Hooks.setPlacementUnitType = [](i32 id) {
        Log() += "tool" + std::to_string(id) + " ";
    };
}

// A press of a button of that id and value; kind and modifiers of the
// input event that pressed it.
inline i32 Press(Handler handler, i32 value, i32 id = 0, i32 kind = IK_LEFT_UP, i16 modifiers = 0,
                 i32 code = CODE_ACTIVATED) {
    Control button;
    button.id = static_cast<u16>(id);
    button.value = value;
    InputEvent event;
    event.kind = kind;
    event.modifiers = modifiers;
    return handler(&event, &button, code);
}

// The button of the table row, made as the panel makes its buttons (id,
// row, picture, value), pressed; code 6 unless given.
inline i32 Press_Row(i32 buttonId, i32 kind = IK_LEFT_UP, i16 modifiers = 0,
                     i32 code = CODE_ACTIVATED) {
    const PanelButtonDef* row = &ButtonList[buttonId];
    // The buttons' pictures come from the installation's packs; a child
    // that cannot load them ends with status 3.
    if (!ImageList[row->image].picture && !Panel_Load_Images()) std::_Exit(3);
    Control* button =
        RegisterButton2Panel(buttonId, row, &ImageList[row->image], nullptr, 0, 0, 32, 30, 0);
    InputEvent event;
    event.kind = kind;
    event.modifiers = modifiers;
    const i32 result = button->callback(&event, button, code);
    delete button;
    return result;
}

inline void Select(K2Object* unit) {
    SelectUnits(&unit, 1, 0);
}

inline void Fund(i32 team, i32 amount) {
    TeamRecord* t = Team_At(team);
    t->SetKi(amount);
    t->SetOre(amount);
    t->SetFood(amount);
}

// The panel state a press leaves, then what it sent and showed.
inline std::string Panel_After() {
    char line[96];
    std::snprintf(line, sizeof line, "page %d b%d i%d ev%d word %d | ", Battle_Panel.page,
                  Battle_Panel.rebuildButtons, Battle_Panel.rebuildInfo, Battle_Panel.pendingEvent,
                  Battle_Panel.targetCommand);
    std::string out = line + Log();
    Log().clear();
    return out;
}

inline void Reset_Panel(i32 page = 9, i32 word = 0) {
    Battle_Panel.page = page;
    Battle_Panel.rebuildButtons = 0;
    Battle_Panel.rebuildInfo = 0;
    Battle_Panel.pendingEvent = 5;
    Battle_Panel.targetCommand = word;
}

}  // namespace panel_press
