#include "netgame/machine/machine_commands.h"

#include <cstring>
#include <new>

#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "core/defs/le_bytes.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/dev_commands.h"
#include "netgame/machine/game_over.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "world/map/team_setup.h"

namespace {

void Report(i32 machine, i32 code) {
    if (Machine_Hooks.informCheater) Machine_Hooks.informCheater(machine, code);
}

// A list may not be due before the machine's frame nor before the list
// queued ahead of it: it could never run in turn.
bool Due_In_Order(NetMachine* m, i32 tick) {
    if (tick < static_cast<i32>(m->FrameCount())) return false;
    MachineCmdQueue* q = m->Queue();
    if (!q) return true;
    // The last list that will run, void ones skipped.
    for (i32 i = q->writeIndex; i != q->readIndex;) {
        i = (i + MACHINE_QUEUE_ENTRIES - 1) % MACHINE_QUEUE_ENTRIES;
        if (!Entry_Is_Void(q->entries[i])) return tick >= CmdList_Tick(q->entries[i]);
    }
    return true;
}

// A team's machine, its datagram address taken from the slot's two address
// parts: without it no message of the battle reaches the machine.
Machine* Create_Machine(const MakeTeamInfo* slot) {
    auto* m = new (std::nothrow) NetMachine(*slot);
    if (m) m->SetAddress(Peek_U32(slot->address1), slot->address2);
    return m;
}

Machine* Create_For_Load(i32 slot) {
    return NetMachine::CreateForLoad(slot);
}

}  // namespace

void Queue_Net_Command_Batch(i32 machine, const u8* payload, i32 size) {
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    NetMachine* m = Machine_Of(machine);
    if (!m || size < 1) return;
    const i32 count = payload[0];
    i32 at = 1;
    for (i32 k = 0; k < count; ++k) {
        const u8* list = payload + at;
        const i32 left = size - at;
        if (left < CMD_LIST_HEADER_SIZE || Cmd_PacketSize(list) > left) {
            Report(machine, left >= CMD_LIST_HEADER_SIZE ? CmdList_Code(list) : 0);
            return;
        }
        const i32 listSize = Cmd_PacketSize(list);
        at += listSize;
        // A full queue refuses the list rather than stopping: a peer's flood
        // is outside input too.
        MachineCmdQueue* q = m->Queue();
        if (CmdList_Count(list) > CMD_LIST_MAX_COMMANDS || !Due_In_Order(m, CmdList_Tick(list)) ||
            !q || q->full) {
            Report(machine, CmdList_Code(list));
            continue;
        }
        u8 entry[CMD_LIST_ROOM] = {};
        std::memcpy(entry, list, static_cast<size_t>(listSize));
        m->Enqueue(entry);
    }
}

i32 Queue_Team_Commands(Cmd* cmds, i32 n) {
    if (n < 1 || n > CMD_LIST_MAX_COMMANDS) return 0;
    const i32 actor = cmds[0].unit;
    K2Object* o = actor >= 0 && actor < _gMaxInstances ? Index2Ptr(actor) : nullptr;
    NetMachine* m = o ? Machine_Of(o->GetTeam()) : nullptr;
    if (!m || !m->Queue() || m->Queue()->full) return 0;
    cmds[0].team = static_cast<u8>(m->Number());
    u8 list[CMD_LIST_ROOM] = {};
    Cmd2CmdList(cmds, list, n);
    Queue_Machine_Command(m->Number(), list);
    return 1;
}

void Machines_SetClosedFrames(u32 frame) {
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return;
    for (Machine* machine : g->machines) {
        auto* m = dynamic_cast<NetMachine*>(machine);
        if (m && m->closed) m->SetFrame(frame, 5101);
    }
}

void Machines_Tick() {
    if (!Is_Network_Game()) Machines_SetClosedFrames(GameTick);
    Machines_ProcessCommands();
}

void Install_Machines() {
    Register_Game_Over_Job();
    Net_Command_Hooks.queueNetCommand = Queue_Machine_Command;
    Network_Hooks.machinesProcessCommands = Machines_Tick;
    Game_Info_Hooks.createMachine = Create_Machine;
    Game_Info_Hooks.createMachineForLoad = Create_For_Load;
    Install_Dev_Commands();
}
