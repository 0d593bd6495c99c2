// What a placement in the demo battle sent and showed: the commands through
// the command path ("cmd code:param1@x,y kindN"), the messages, sounds and
// voices, in the order they came; and the goblin of team 0 placing a kind.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "control/command/cmd_list.h"
#include "control/command/command_queue.h"
#include "control/command/net_commands.h"
#include "control/place/build_orders.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/cmd.h"
#include "tests/sim/demo_units.h"
#include "units/unit/unit_place_hooks.h"

namespace placement_record {

constexpr i32 GOBLIN_KIND = 1080;

inline std::string& Log() {
    static std::string log;
    return log;
}

inline void Record_Placement_Effects() {
    Log().clear();
    Net_Command_Hooks.queueNetCommand = [](i32, const u8* list) {
        Cmd cmds[32];
        i32 n = 0;
        if (!CmdList2Cmd(cmds, list, Cmd_PacketSize(list), &n) || n == 0) return;
        char text[96];
        std::snprintf(text, sizeof text, "cmd %d:%d@%d,%d kind%d ", cmds[0].code, cmds[0].param1,
                      cmds[0].x, cmds[0].y, cmds[0].delivery);
        Log() += text;
    };
    Unit_Control_Hooks.showMessageById = [](i32 id) { Log() += "msg" + std::to_string(id) + " "; };
    Unit_Control_Hooks.playSound = [](i32 id) { Log() += "sound" + std::to_string(id) + " "; };
    Unit_Place_Hooks.playUnitSound = [](i32 id, K2Object*) {
        Log() += "voice" + std::to_string(id) + " ";
    };
}

// The unit, selected, placing the kind with the mouse over the point.
inline void Start_Placing_With(K2Object* builder, i32 kind, i32 x, i32 y) {
    SelectUnits(&builder, 1, 0);
    MapPointX = static_cast<i16>(x);
    MapPointY = static_cast<i16>(y);
    StartStructurePlacement(builder->InstanceIndex(), kind);
}

// The first goblin of team 0 placing the kind; the child ends with status 5
// when there is none.
inline K2Object* Start_Placing(i32 kind, i32 x, i32 y) {
    K2Object* worker = Demo_Unit(GOBLIN_KIND, 0);
    if (!worker) std::_Exit(5);
    Start_Placing_With(worker, kind, x, y);
    return worker;
}

constexpr i32 ROW_FOOTPRINT_KIND = 193;
constexpr i32 ROW_FOOTPRINT_BOX = 195;

// Gives the kind's definition a footprint box of columns x rows cells, all
// blocked (kind 12 squares off both lower quarters of the diamond, and the
// box has no upper half), keeping its id and name; the demo's structures
// have empty ones. The child ends with status 7 when the row is refused.
inline void Set_Footprint(i32 id, i32 columns, i32 rows) {
    ObjectDef* def = Find_Definition(id);
    std::vector<u8> row(UNIT_ROW_SIZE, 0);
    std::memcpy(row.data(), &id, 4);
    std::strncpy(reinterpret_cast<char*>(row.data() + DEF_NAME_OFFSET), def->GetName(), 8);
    const i32 box[4] = {0, 0, columns * 16 - 1, rows * 16 - 1};
    std::memcpy(row.data() + ROW_FOOTPRINT_BOX, box, sizeof box);
    row[ROW_FOOTPRINT_KIND] = 12;
    if (!def->SetRes(row.data(), UNIT_ROW_SIZE)) std::_Exit(7);
}

}  // namespace placement_record
