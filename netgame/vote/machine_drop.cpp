#include "netgame/vote/machine_drop.h"

#include <cstdio>

#include "control/command/cmd_list.h"
#include "control/message/message_lines.h"
#include "control/text/text_tables.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_pause.h"
#include "netgame/machine/net_machine.h"
#include "netgame/ring/net_ack.h"
#include "netgame/ring/net_hold.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/net_vote.h"

namespace {

// The line after the player's name, by reason; 0: no line.
i32 Drop_Message(i32 reason) {
    switch (reason) {
        case DROP_BY_VOTE:
            return 4918;
        case DROP_LEFT:
            return 4919;
        case DROP_DEFEATED:
            return 4920;
        case DROP_DECIDED:
            return 4927;
        default:
            return 0;
    }
}

void Show_Drop_Line(const GameInfoManager* g, i32 number, i32 message) {
    const Team* t = number < MAX_TEAMS ? g->teams[number] : nullptr;
    char text[320];
    std::snprintf(text, sizeof text, "[%s]: %s", t ? t->PlayerName() : "", GetErrorMsg(message));
    ShowMessageText(text, MESSAGE_OWNER_SYSTEM);
}

}  // namespace

void NetMachine::Drop(u32 frame, i32 reason) {
    // The receive side reads the closed flags under the net-state lock.
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (closed) return;
    GameInfoManager* g = GetGameInfoManager();
    const i32 me = static_cast<i32>(number);
    dropFrame = frame;
    if (const i32 message = Drop_Message(reason); message && g) Show_Drop_Line(g, me, message);
    NetDropMachine(me);
    closed = 1;
    if (g && g->remoteMachineCount > 0) --g->remoteMachineCount;
    Net_Session.lastDropFrame = GameTick;
    // A dropped machine is no longer anyone's suspect. The ninth machine has
    // no bit of its own in a mask.
    const u8 bit = me < MAX_MACHINES - 1 ? Machine_Bit(me) : 0;
    for (i32 i = 0; g && i < MAX_MACHINES; ++i)
        if (auto* m = dynamic_cast<NetMachine*>(g->machines[i])) m->suspectMask &= ~bit;
    // Its blocks held for a gap it will never fill free their slots, and a
    // pause it holds ends.
    NetHold_Release(me);
    Net_Pause_Holder_Dropped(me);
    if (!queue) return;
    // However full this machine's copy of its queue, the lists after the
    // frame run nowhere and leave their room to the drop's own list.
    queue->VoidAfter(static_cast<i32>(frame));
    queue->TrimVoidTail();
    // The machine's hero items go back the frame after its last list, and a
    // machine that left or was voted out has its team defeated then: on that
    // frame on every machine, not when this machine happened to hear of it.
    // A queue a peer filled with lists up to the frame (as on every machine,
    // which all have those) takes nothing more, rather than stopping the
    // game.
    if (!queue->full) {
        Cmd c = {};
        c.code = CMD_MACHINE_DROPPED;
        c.team = static_cast<u8>(me);
        c.param1 = reason == DROP_BY_VOTE || reason == DROP_LEFT ? 1 : 0;
        const u32 delay = Net_Session.netDelay;
        c.executeTick = static_cast<i32>(frame + 1 > delay ? frame + 1 : delay + 1);
        u8 list[CMD_LIST_ROOM] = {};
        Cmd2CmdList(&c, list, 1);
        Enqueue(list);
    }
}

void Machines_DropAllRemote() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    GameInfoManager* g = GetGameInfoManager();
    auto* local = g ? dynamic_cast<NetMachine*>(g->localMachine) : nullptr;
    if (!local) return;
    const u32 frame = local->FrameCount();
    for (Machine* machine : g->machines)
        if (auto* m = dynamic_cast<NetMachine*>(machine); m && !m->closed)
            m->Drop(frame, DROP_SILENT);
}
