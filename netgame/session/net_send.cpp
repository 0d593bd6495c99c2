/*
 * Sends messages to the other machines and builds the blocks that carry command lists. A block
 * goes from Net_Send_Command_Lists through NetMakeCommandData to the session's send-to-all hook.
 * The datagram version of that hook gives the block its turn and sequence, fills the check bytes,
 * sends it to the live machines and then pushes it into the ring. Chat and loading progress use
 * the guaranteed link, and chat in a running datagram battle uses the send-to-machine hook. The
 * counters live in Net_Session, while the report counts are private here and are cleared between
 * games.
 */
#include "netgame/session/net_send.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/join/dp_send.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/ring/net_ring.h"
#include "netgame/session/net_session.h"
#include "platform/net_socket.h"

// Until sendGuaranteed is filled, NetSendGuaranteed returns 0, and NetSendLoadProgress then
// reports a system error in a network game.
NetLinkHooks Net_Link_Hooks;

namespace {

constexpr u32 ILLEGAL_FRAME_AHEAD = 500;
constexpr u32 ILLEGAL_FRAME_LIMIT = 1000000;
constexpr i32 ILLEGAL_FRAME_REPORTS = 10;
constexpr i32 CHECK_BYTE_REPORTS = 30;
constexpr u8 NET_LOADED_PERCENT = 100;

// Indexes the texts, the counts and the codes below, so all three must keep this order.
enum IllegalFrameText : i32 { FRAME_TEXT_ALL = 0, FRAME_TEXT_ONE = 1, FRAME_TEXT_ALL_AFTER = 2 };
constexpr const char* ILLEGAL_FRAME_TEXTS[] = {
    "NetSendGameCommandToALLBySocket send illegal frame(%u) ( synchFrame:%u, type:%d )",
    "NetSendGameDataBySocket send illegal frame(%u) ( synchFrame:%u, type:%d )",
    "NetSendGameCommandToALLBySocket2 send illegal frame(%u) ( synchFrame:%u, type:%d )"};
// Each text keeps its own count, and has its own error-report code.
i32 illegalFrameReports[3] = {};
constexpr i32 ILLEGAL_FRAME_CODES[] = {363525, 3655254, 5672625};
i32 checkByteReports = 0;
constexpr i32 REPORT_CHECK_CHANGED = 36252;

// Error reports leave only TCP/IP games.
void Send_Net_Report(i32 code, const char* text) {
    if (Net_Session.transport == TRANSPORT_UDP && Machine_Hooks.sendErrorReport)
        Machine_Hooks.sendErrorReport(code, text);
}

// Looks at the frame a message carries and reports one that is too high; the send itself goes on
// either way. With GameTick at 1000, frame 1499 passes and 1500 is reported. From 1000000 on a
// frame is reported whatever the counter says. Message types other than the three tested here
// return at once.
void Check_Illegal_Frame(const u8* m, IllegalFrameText which) {
    const i32 type = Net_Message_Type(m);
    u32 frame = 0;
    if (type == NETMSG_FRAME_REPORT)
        frame = Net_Message_Sequence(m);
    else if (type == NETMSG_COMMAND_BLOCK || type == NETMSG_COMMAND_ACK)
        frame = Peek_U32(m + NETHDR_COMMAND_FRAME);
    else
        return;
    // Only the upper side is tested: a frame behind the counter passes.
    if (frame < GameTick + ILLEGAL_FRAME_AHEAD && frame < ILLEGAL_FRAME_LIMIT) return;
    if (illegalFrameReports[which] >= ILLEGAL_FRAME_REPORTS) return;
    // The count rises even when the transport keeps the report from leaving.
    ++illegalFrameReports[which];
    char text[160];
    std::snprintf(text, sizeof text, ILLEGAL_FRAME_TEXTS[which], frame, GameTick, type);
    Send_Net_Report(ILLEGAL_FRAME_CODES[which], text);
}

void Next_Send_Counter(u8* m) {
    // The message holds only the low byte, so 255 is followed by 0 while the session's counter
    // runs on.
    m[NETHDR_SEND_COUNTER] = static_cast<u8>(Net_Session.sendCounter++);
}

// Every live machine, in machine order.
template <class F>
void For_Each_Live_Machine(F visit) {
    GameInfoManager* g = GetGameInfoManager();
    for (i32 i = 0; g && i < g->machineCount; ++i) {
        // The cast also skips null entries and machines of another type, so a visitor gets only
        // open network machines.
        auto* m = dynamic_cast<NetMachine*>(g->machines[i]);
        if (m && !m->closed) visit(*m);
    }
}

// The message changed while it was sent when its check bytes no longer
// match: report it (a few times a game) and count it unsent.
bool Net_Changed_While_Sent(const u8* m) {
    u8 check[2];
    NetChecksum(m, Net_Message_Length(m), check);
    if (check[0] == m[NETHDR_CHECK] && check[1] == m[NETHDR_NEG_CHECK]) return false;
    if (checkByteReports < CHECK_BYTE_REPORTS) {
        ++checkByteReports;
        char text[96];
        std::snprintf(text, sizeof text, "NetSendToAll checksum changed [%u][%u] -> [%u][%u]",
                      m[NETHDR_CHECK], m[NETHDR_NEG_CHECK], check[0], check[1]);
        Send_Net_Report(REPORT_CHECK_CHANGED, text);
    }
    --Net_Session.sent;
    return true;
}

}  // namespace

// Writes the next sequence into the message but leaves sentCount alone. With sentCount at 7 the
// block gets 8, and until Net_Block_Sent moves the count, the next block to ask gets 8 as well. It
// alters the message, so it must run before the check bytes are filled.
bool Net_Block_May_Leave(u8* m) {
    NetSessionState& s = Net_Session;
    // One block per frame; the first block of a game may leave at frame 0.
    if (s.sentCount != 0 && s.lastBlockFrame == GameTick) return false;
    Net_Set_Sequence(m, s.sentCount + 1);
    return true;
}

i32 Net_Block_Sent(const u8* m) {
    NetSessionState& s = Net_Session;
    // The ring comes first: when it refuses the block, no counter moves and the sequence stays
    // free for the next try.
    if (!NetRing_Push(m)) return 0;
    // A block without lists (a probe of a held clock) has no first tick, and
    // leaves the frame's block to the player's commands.
    if (m[NET_HEADER_SIZE] != 0) {
        s.lastBlockFrame = GameTick;
        s.lastBlockFirstTick = Peek_U32(m + NET_FIRST_LIST_TICK);
    }
    // Taken from the message, and also for a block without lists, so that such a block uses up its
    // sequence like any other.
    s.sentCount = Net_Message_Sequence(m);
    s.commandsSent = 1;
    return 1;
}

void Set_Net_Transport_Hooks(i32 transport) {
    if (transport == TRANSPORT_UDP || transport == TRANSPORT_IPX_DATAGRAM) {
        Net_Session.sendToAll = Sock_SendToAll;
        Net_Session.sendToMachine = Sock_SendToMachine;
        return;
    }
    if (transport == TRANSPORT_SERIAL || transport == TRANSPORT_MODEM) {
        Net_Session.sendToAll = DP_SendToAll;
        Net_Session.sendToMachine = DP_SendToMachine;
        return;
    }
    // With the hooks empty, Net_Send_Command_Lists still answers 1, while NetSendToAllLive answers
    // 0 as soon as there is a live machine.
    Net_Session.sendToAll = nullptr;
    Net_Session.sendToMachine = nullptr;
}

// Returns 1 when at least one machine was reached, the message stayed unchanged and, for a command
// block, the ring took it. With no live remote machine it returns 1 before it touches the message,
// the ring or a counter.
i32 Sock_SendToAll(u8* m) {
    if (Net_Remote_Machines() == 0) return 1;
    // Tested before anything goes out, because a block joins the ring only after it was sent.
    if (NetRing_Full()) Report_System_Error(FATAL_QUEUE_FULL, "NETSEND QUEUE FULL\n");
    Next_Send_Counter(m);
    const bool block = Net_Message_Type(m) == NETMSG_COMMAND_BLOCK;
    NetSessionState& s = Net_Session;
    // Another block already left in this frame. The send counter has moved on by now, but the
    // block counters have not.
    if (block && !Net_Block_May_Leave(m)) return 0;
    // Filled last, since the counter and the sequence have just altered the message.
    Net_Fill_Checksum(m);
    Check_Illegal_Frame(m, FRAME_TEXT_ALL);
    const i32 length = Net_Message_Length(m);
    i32 result = 0;
    For_Each_Live_Machine([&](NetMachine& machine) {
        if (NetSocketSendTo(machine.address, m, length)) {
            result = 1;
            ++s.sent;
        }
    });
    // Leaving here keeps a changed block out of the ring and the block counters, so its sequence
    // is given out again.
    if (Net_Changed_While_Sent(m)) return 0;
    Check_Illegal_Frame(m, FRAME_TEXT_ALL_AFTER);
    if (!result) return 0;
    return block ? Net_Block_Sent(m) : 1;
}

// Takes no turn and sets no sequence: a command block passed here keeps the number it has, and the
// ring is not involved. The check bytes are filled again because the send counter has changed.
i32 Sock_SendToMachine(u8* m, i32 number) {
    Next_Send_Counter(m);
    NetMachine* machine = Machine_Of(number);
    if (!machine) return 0;
    Check_Illegal_Frame(m, FRAME_TEXT_ONE);
    Net_Fill_Checksum(m);
    if (!NetSocketSendTo(machine->address, m, Net_Message_Length(m))) return 0;
    ++Net_Session.sent;
    return 1;
}

i32 NetSendToAllLive(u8* m) {
    i32 result = 1;
    For_Each_Live_Machine([&](NetMachine& machine) {
        const i32 sent =
            Net_Session.sendToMachine ? Net_Session.sendToMachine(m, machine.Number()) : 0;
        // One failure does not end the loop, so the machines after it still get the message.
        if (!sent) result = 0;
    });
    return result;
}

i32 NetSendGuaranteed(i32 from, i32 to, const u8* message, i32 length) {
    if (!Net_Link_Hooks.sendGuaranteed) return 0;
    return Net_Link_Hooks.sendGuaranteed(from, to, message, length);
}

// In a running battle on a datagram transport the text goes through the send-to-machine hook,
// where 0 means everyone and another value is matched against the machines' player ids. In all
// other cases it takes the guaranteed link with from and to passed on. With no live remote machine
// nothing is built and the result is 0.
i32 NetSendChat(const char* text, i32 from, i32 to) {
    if (!text || Net_Remote_Machines() == 0) return 0;
    GameInfoManager* g = GetGameInfoManager();
    const Team* local = g ? g->localTeam : nullptr;
    if (local && (local->IsDefeated() || local->IsObserver())) {
        // Only an observer still talks, and then to everyone.
        if (local->Kind() != TEAM_KIND_NEUTRAL) return 0;
        to = 0;
    }
    u8 m[NET_MESSAGE_SIZE];
    // A text too long for one message is cut, not fatal: it was typed.
    char cut[NET_PAYLOAD_MAX];
    // The terminator is counted in the size, so at most NET_PAYLOAD_MAX - 1 bytes of text remain.
    std::snprintf(cut, sizeof cut, "%s", text);
    const i32 length = Make_Netdata(NETMSG_CHAT, cut, m);
    const u8 transport = Net_Session.transport;
    if ((transport != TRANSPORT_UDP && transport != TRANSPORT_IPX_DATAGRAM) || !battleRunning)
        return NetSendGuaranteed(from, to, m, length);
    if (to == 0) return NetSendToAllLive(m);
    for (i32 i = 0; g && i < g->machineCount; ++i) {
        auto* machine = dynamic_cast<NetMachine*>(g->machines[i]);
        if (machine && static_cast<i32>(machine->playerId) == to)
            return Net_Session.sendToMachine ? Net_Session.sendToMachine(m, machine->Number()) : 0;
    }
    return 1;
}

void NetSendLoadProgress(i32 percentage) {
    if (!Is_Network_Game()) return;
    u8 m[NET_MESSAGE_SIZE];
    const u8 loaded = NET_LOADED_PERCENT;
    const i32 length = Make_Netdata(NETMSG_LOAD_PROGRESS, &loaded, m);
    if (!NetSendGuaranteed(Net_Session.localPlayerId, 0, m, length))
        Report_System_Error(FATAL_GUARANTEED_SEND, "NetSendGuaranteed Message Error");
    const u8 local = Net_Local_Sender();
    // Without a local machine the sender is 255, and this test keeps it from indexing past the
    // slots.
    if (local < NET_SLOT_COUNT) Net_Session.loadProgress[local] = static_cast<u8>(percentage);
}

// Waits for human slots only. With two of them at 100 and 60 the answer is 0 until the second also
// reaches 100; with none it is 1. A game outside the network has nobody to wait for and gets 1 at
// once.
i32 NetAllLoaded() {
    if (!Is_Network_Game()) return 1;
    for (i32 i = 0; i < SLOT_PLAYER_COLOURS; ++i)
        if (Net_Session.gameSlots[i].state == SLOT_HUMAN &&
            Net_Session.loadProgress[i] < NET_LOADED_PERCENT)
            return 0;
    return 1;
}

// Lays out the header, one byte with the number of lists, then the lists back to back. The input
// lists lie CMD_LIST_ROOM apart, but each takes only its packet size in the block. Two lists of 12
// and 20 bytes give a size of 1 + 12 + 20 = 33 and a total of NET_HEADER_SIZE + 33.
i32 NetMakeCommandData(const u8* lists, i32 count, u8* out) {
    Net_Make_Command_Header(out);
    i64 size = 1;
    for (i32 i = 0; i < count; ++i) size += Cmd_PacketSize(lists + i * CMD_LIST_ROOM);
    for (i32 i = 0; i < count; ++i) {
        const u8* list = lists + i * CMD_LIST_ROOM;
        const u32 when = static_cast<u32>(CmdList_Tick(list));
        // With GameTick at 100, a list for frame 399 passes and one for 400 is reported.
        if (when >= GameTick + NET_LIST_AHEAD_LIMIT)
            Report_System_Error(FATAL_LIST_AHEAD, "synchFrameCount = %d, when = %d, action = %d\n",
                                static_cast<i32>(GameTick), static_cast<i32>(when),
                                CmdList_Code(list));
    }
    // Must stand before the copy, which has no bounds test of its own.
    if (NET_HEADER_SIZE + size > NET_PAYLOAD_MAX) Net_Too_Big(size, NETMSG_COMMAND_BLOCK);
    u8* at = out + NET_HEADER_SIZE;
    *at++ = static_cast<u8>(count);
    for (i32 i = 0; i < count; ++i) {
        const u8* list = lists + i * CMD_LIST_ROOM;
        const i32 n = Cmd_PacketSize(list);
        std::memcpy(at, list, static_cast<size_t>(n));
        at += n;
    }
    const i32 length = NET_HEADER_SIZE + static_cast<i32>(size);
    // The block's size is settled only now, and the senders take the number of bytes from the
    // message, so the field must be right before the block is handed on.
    Poke_U16(out + NETHDR_LENGTH, static_cast<u16>(length));
    return length;
}

i32 Net_Send_Command_Lists(const u8* lists, i32 count) {
    // The synchronisation thread reads the sent count, the ring and the
    // local frame while it reports.
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    u8 m[NET_MESSAGE_SIZE];
    NetMakeCommandData(lists, count, m);
    return Net_Session.sendToAll ? Net_Session.sendToAll(m) : 1;
}

// NetReset calls this; without it a new game would start with the last one's report limits partly
// or wholly used up.
void Net_Reset_Send_Reports() {
    for (i32& r : illegalFrameReports) r = 0;
    checkByteReports = 0;
}
