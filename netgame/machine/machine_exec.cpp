// Each tick every machine runs the lists due at its frame, in the game
// information's machine order, so that all machines apply the same commands
// in the same order. A list is outside input: one that does not unpack,
// names missing objects or asks what its sender's units may not do changes
// nothing and its sender is reported.
#include <cstring>

#include "control/command/cmd_list.h"
#include "control/command/command_queue.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/cmd_refs.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "netgame/machine/sender_orders.h"
#include "netgame/session/net_session.h"
#include "units/unit/unit_factory.h"

MachineHooks Machine_Hooks;

namespace {

constexpr i32 VALID_CALLER = 37364;
constexpr i32 SUB_TYPE_SHARED_CONTROL = 2;
constexpr i32 FLAG_KEEPS_STRUCTURE = 0x20000;
constexpr i32 DEF_KEPT_STRUCTURE_EXCEPTION = 1555;

i32 Local_Machine_Number() {
    GameInfoManager* g = GetGameInfoManager();
    return g && g->localMachine ? g->localMachine->Number() : -1;
}

void Inform_Cheater(i32 suspect, i32 code) {
    if (Machine_Hooks.informCheater) Machine_Hooks.informCheater(suspect, code);
}

bool Is_Net_Command(i32 code) {
    switch (code) {
        case 2002:
        case 2003:
        case 5016:
        case 5017:
        case 11002:
        case 11003:
        case 11004:
        case 11005:
            return true;
        default:
            return false;
    }
}

bool Is_Game_Command(i32 code) {
    switch (code) {
        case 2005:
        case 2006:
        case 2007:
        case 5014:
        case 5023:
        case 5024:
        case 5025:
        case 6017:
        case 11000:
            return true;
        default:
            return false;
    }
}

// The actor when it is a unit the sender's team may command, else null
// (the unit may have changed team since the command was issued).
// Categories 1 and 11 carry no checked actor: theirs may name anything.
K2Object* Commanded_Unit(i32 machine, const Cmd& c) {
    K2Object* actor = c.unit >= 0 && c.unit < _gMaxInstances ? Index2Ptr(c.unit) : nullptr;
    if (!actor || !actor->IsUnit() || !Team_MayCommand(machine, actor->GetTeam())) return nullptr;
    return actor;
}

// Into the actor's order queue by its delivery kind.
void Deliver(i32 machine, const Cmd& c, bool checkMachine) {
    if (checkMachine && c.team != machine) return;
    if (!Commanded_Unit(machine, c)) return;
    switch (c.delivery) {
        case CMD_REPLACE:
            SetCmd2Instance(&c);
            break;
        case CMD_APPEND:
            AddCmd2Instance(&c);
            break;
        case CMD_PUSH:
            PushCmd2Instance(&c);
            break;
        default:
            break;
    }
}

void Create_Near(const Cmd& c, i32 team) {
    CreateUnitAt(c.param1, Pack_XY(c.x, c.y), c.z, team, 0, 0);
}

// A unit made by the actor for its team: only by a unit the sender may
// command, and only of a kind that is made.
void Create_By(i32 machine, const Cmd& c) {
    K2Object* actor = Commanded_Unit(machine, c);
    if (!actor || !Is_Made_Kind(c.param1)) return;
    CreateUnit(c.unit, c.param1, Pack_XY(c.x, c.y), c.z, actor->GetTeam());
}

void Run(i32 machine, const Cmd& c) {
    if (Is_Net_Command(c.code)) {
        if (Machine_Hooks.runNetCommand) Machine_Hooks.runNetCommand(machine, &c);
        return;
    }
    if (c.code == 2010) return;
    if (!Cmd_NamesExistingObjects(&c) || !ValidCommand(&c, VALID_CALLER)) return;
    if (Is_Game_Command(c.code)) {
        if (Machine_Hooks.runGameCommand) Machine_Hooks.runGameCommand(machine, &c);
        return;
    }
    switch (c.code) {
        case 3008:
            if (K2Object* actor = Commanded_Unit(machine, c))
                actor->SetRallyPoint(Pack_XY(c.x, c.y), c.z);
            return;
        case 6011:
            if (K2Object* actor = Commanded_Unit(machine, c)) actor->InterruptWork();
            return;
        case 1001:
            Create_Near(c, machine);
            return;
        case 1002:
            if (Machine* remote = GetGameInfoManager()->FindRemoteMachine())
                Create_Near(c, remote->Number());
            return;
        case 5004:
            return;
        case 5008:
            if (K2Object* actor = Commanded_Unit(machine, c)) actor->ProducerMake(c.param1);
            return;
        case 5009:
            if (K2Object* actor = Commanded_Unit(machine, c)) actor->ProducerCancel(c.param1);
            return;
        case 9000: {
            K2Object* actor = Index2Ptr(c.unit);
            if (!actor->IsStructure()) {
                Deliver(machine, c, false);
            } else if (!actor->TestEffect(FLAG_KEEPS_STRUCTURE, 0) ||
                       actor->ID() == DEF_KEPT_STRUCTURE_EXCEPTION) {
                Create_By(machine, c);
            }
            return;
        }
        case 9002:
            Create_By(machine, c);
            return;
        case 11001:
            if (c.unit == Local_Machine_Number()) {
                if (Machine_Hooks.setTransferPartner) Machine_Hooks.setTransferPartner(c.param1);
                QueueHeroDuelRequest(c.unit);
            }
            return;
        default:
            Deliver(machine, c, true);
            return;
    }
}

}  // namespace

i32 Team_MayCommand(i32 sender, i32 n) {
    GameInfoManager* g = GetGameInfoManager();
    if (!g || n < 0 || n >= g->teamCount || sender < 0 || sender >= MAX_TEAMS) return 0;
    Team* mine = g->teams[sender];
    if (mine && mine->IsDefeated()) return 0;
    if (n == sender) return 1;
    if (g->subType != SUB_TYPE_SHARED_CONTROL) return 0;
    Team* theirs = g->teams[n];
    return mine && theirs && mine->IsAllied(n) && theirs->IsAllied(sender) && !theirs->IsComputer();
}

i32 NetMachine::ExecuteCommandList(const u8* received) {
    const i32 me = static_cast<i32>(number);
    const i32 code = CmdList_Code(received);
    u8 list[CMD_LIST_ROOM];
    std::memcpy(list, received, CMD_LIST_ROOM);
    Cmd cmds[CMD_UNPACK_ROOM] = {};
    i32 count = 0;
    // A list names the machine it came from; one that claims another was
    // forged or broken on the way.
    if (CmdList_Issuer(list) != me || !CmdList_SortActors(me, list) ||
        !CmdList2Cmd(cmds, list, CMD_LIST_ROOM, &count) || IsCmdListInvalid(cmds, count) ||
        !CmdList_SenderMay(me, cmds, count)) {
        Inform_Cheater(me, code);
        return 1;
    }
    for (i32 i = 0; i < count; ++i) Run(me, cmds[i]);
    return 1;
}

void NetMachine::ProcessCommands() {
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    if (!queue)
        Report_System_Error(3716161, "CmdQ Internal, Error..., machineID(%d)\n",
                            static_cast<i32>(number));
    while (u8* entry = queue->Peek()) {
        if (Entry_Is_Void(entry)) {
            queue->Pop();
            continue;
        }
        // Due at the game's frame, which every machine reaches with the
        // same lists queued (a remote machine's own counter runs ahead).
        const i32 tick = CmdList_Tick(entry);
        const i32 frame = static_cast<i32>(GameTick);
        if (tick > frame) return;
        // A copy: what the list runs may queue new lists behind it.
        u8 list[CMD_LIST_ROOM];
        std::memcpy(list, queue->Pop(), CMD_LIST_ROOM);
        // A list that came after its frame ran can no longer run in step
        // with the other machines: it is dropped and its sender reported.
        if (tick < frame) {
            Inform_Cheater(static_cast<i32>(number), CmdList_Code(list));
            continue;
        }
        ExecuteCommandList(list);
    }
}

void Machines_ProcessCommands() {
    // The receive side takes the net-state lock before the queue lock, and
    // what the lists run may send (a suspect report): the same order here.
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    GameInfoManager* g = GetGameInfoManager();
    if (!g) return;
    for (Machine* m : g->machines)
        if (auto* nm = dynamic_cast<NetMachine*>(m)) nm->ProcessCommands();
}
