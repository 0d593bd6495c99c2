// Command lists as a network game carries them: packed by the game's own
// packer as one machine's list, then unpacked, checked and run by that
// machine's execution on the frame that runs, the way every machine runs
// it; the lists refused as a cheat are counted.
#pragma once

#include <array>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"

namespace wire_lists {

using List = std::array<u8, CMD_LIST_ROOM>;

inline i32& Reports() {
    static i32 reports = 0;
    return reports;
}

// Every machine's report of a refused list is counted instead of sent.
inline void Count_Reports() {
    Reports() = 0;
    Machine_Hooks.informCheater = [](i32, i32) { ++Reports(); };
}

// The commands (one code and tail) as the list of the machine, due at the
// frame that runs.
inline List Pack(i32 machine, std::vector<Cmd> cmds) {
    for (Cmd& c : cmds) {
        c.team = static_cast<u8>(machine);
        c.executeTick = static_cast<i32>(GameTick);
    }
    List list{};
    Cmd2CmdList(cmds.data(), list.data(), static_cast<i32>(cmds.size()));
    return list;
}

// The machine runs its list now.
inline void Execute(i32 machine, const List& list) {
    Machine_Of(machine)->ExecuteCommandList(list.data());
}

// A command of the code for the actor, with its first parameter and point.
inline Cmd Order(i32 code, i32 actor, i32 param1 = 0, i32 x = 0, i32 y = 0, i32 z = 0) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.code = code;
    c.unit = actor;
    c.param1 = param1;
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    c.z = static_cast<i16>(z);
    return c;
}

}  // namespace wire_lists
