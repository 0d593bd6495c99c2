#include "netgame/receive/net_dispatch.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "control/command/cmd_list.h"
#include "control/message/message_lines.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "netgame/lockstep/net_leave.h"
#include "netgame/lockstep/net_pause.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_frames.h"
#include "netgame/ring/net_ack.h"
#include "netgame/ring/net_hold.h"
#include "netgame/ring/net_ring.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_start.h"
#include "netgame/vote/machine_drop.h"
#include "platform/clock.h"

NetDispatchHooks Net_Dispatch_Hooks;

namespace {

constexpr u8 CHAT_COLOUR_DIRECTPLAY = 255;
// Where a frame counter was set from, for the fatal report of a torn one.
constexpr i32 SETFRAME_REPORT = 12031;
constexpr i32 SETFRAME_BLOCK = 12032;
constexpr i32 SETFRAME_HELD = 12033;

// Each kind of error report keeps its own count, and has its own code.
enum NetReportKind : i32 { REPORT_FRAME = 0, REPORT_BLOCK = 1, REPORT_ACK = 2, REPORT_KINDS = 3 };
i32 errorReports[REPORT_KINDS] = {};
constexpr i32 REPORT_CODES[REPORT_KINDS] = {662444, 6652424, 772424};

struct ReceivedMessage {
    const u8* m;
    i32 length;
    NetReceivePath path;
    i32 from;
    i32 s;
    const u8* payload() const { return m + NET_HEADER_SIZE; }
    i32 size() const { return length - NET_HEADER_SIZE; }
};

void Error_Report(NetReportKind kind, const char* format, i32 s, u32 frame, u32 newFrame) {
    if (errorReports[kind] >= NET_ERROR_REPORTS) return;
    ++errorReports[kind];
    char text[96];
    std::snprintf(text, sizeof text, format, s, static_cast<i32>(frame),
                  static_cast<i32>(newFrame));
    if (Machine_Hooks.sendErrorReport) Machine_Hooks.sendErrorReport(REPORT_CODES[kind], text);
}

NetMachine* Open_Machine(i32 s) {
    NetMachine* m = Machine_Of(s);
    return m && !m->closed ? m : nullptr;
}

void Send_To(i32 s, i32 type, const void* payload) {
    u8 out[NET_MESSAGE_SIZE];
    Make_Netdata(type, payload, out);
    if (Net_Session.sendToMachine) Net_Session.sendToMachine(out, s);
}

void Send_Words(i32 s, i32 type, u32 a, u32 b) {
    u8 words[NETPAY_TWO_WORDS];
    Poke_I32(words, static_cast<i32>(a));
    Poke_I32(words + 4, static_cast<i32>(b));
    Send_To(s, type, words);
}

void Send_Ack(i32 s, u32 sequence) {
    u8 word[NETPAY_WORD];
    Poke_I32(word, static_cast<i32>(sequence));
    Send_To(s, NETMSG_COMMAND_ACK, word);
}

// A resend request; a frame report on the datagram path asks none for the
// same first sequence of the same machine within 500 ms.
void Request_Resend(const ReceivedMessage& r, u32 first, u32 last) {
    NetSessionState& st = Net_Session;
    const u32 now = timeGetTime();
    if (r.path == NET_PATH_DATAGRAM && Net_Message_Type(r.m) == NETMSG_FRAME_REPORT) {
        if (st.resendFirst == first && st.resendMachine == r.s &&
            now - st.resendTime <= NET_RESEND_THROTTLE_MS)
            return;
        st.resendFirst = first;
        st.resendMachine = static_cast<u8>(r.s);
        st.resendTime = now;
    }
    Send_Words(r.s, NETMSG_RESEND_REQUEST, first, last);
}

// The first list's tick, when the block holds a list whose tick lies within
// the message.
bool First_List_Tick(const u8* m, i32 length, u32* tick) {
    if (length < NET_FIRST_LIST_TICK + 4 || m[NET_HEADER_SIZE] == 0) return false;
    *tick = Peek_U32(m + NET_FIRST_LIST_TICK);
    return true;
}

// A block due at or before the current frame cannot run in step anywhere:
// its lists are dropped and its sender reported, and the vote settles who
// parted.
bool Block_Is_Late(const u8* m, i32 length) {
    u32 t = 0;
    return First_List_Tick(m, length, &t) && !Net_Frame_After(t, GameTick);
}

void Queue_Or_Report(i32 s, const u8* m, i32 length) {
    if (Block_Is_Late(m, length)) {
        const u8* list = m + NET_HEADER_SIZE + 1;
        const i32 code =
            length >= NET_HEADER_SIZE + 1 + CMD_LIST_HEADER_SIZE ? CmdList_Code(list) : 0;
        if (Machine_Hooks.informCheater) Machine_Hooks.informCheater(s, code);
        return;
    }
    Queue_Net_Command_Batch(s, m + NET_HEADER_SIZE, length - NET_HEADER_SIZE);
}

// The machine's frame rises to frame unless that lies 500 or more ahead.
void Raise_Frame(NetMachine& machine, u32 frame, i32 callSite) {
    const u32 current = machine.FrameCount();
    if (Net_Frame_After(frame, current) && !Net_Frame_Too_Far(current, frame))
        machine.SetFrame(frame, callSite);
}

void On_Frame_Report(const ReceivedMessage& r) {
    NetMachine* machine = Machine_Of(r.s);
    if (!machine || r.size() < NETPAY_FRAME_REPORT) return;
    if (!machine->closed) machine->lastHeard = timeGetTime();
    const u32 f = Net_Message_Sequence(r.m);
    const u32 current = machine->FrameCount();
    if (Net_Frame_After(f, current)) {
        if (Net_Frame_Too_Far(current, f)) {
            Error_Report(REPORT_FRAME, "from machine[%d], curFrame(%d) newFrame(%d) received", r.s,
                         current, f);
            return;
        }
        machine->SetFrame(f, SETFRAME_REPORT);
    }
    const u32 acknowledged = Peek_U32(r.payload());
    const u32 sent = Peek_U32(r.payload() + 4);
    NetNoteAck(acknowledged, r.s);
    if (machine->received < sent) Request_Resend(r, machine->received + 1, sent);
    if (machine->announced < sent) machine->announced = sent;
}

void Queue_Held_Blocks(NetMachine& machine, i32 s) {
    static u8 held[NET_MESSAGE_SIZE];
    while (NetHold_Take(machine.received + 1, s, held)) {
        const i32 length = Net_Message_Length(held);
        Queue_Or_Report(s, held, length);
        ++machine.received;
        Raise_Frame(machine, Peek_U32(held + NETHDR_COMMAND_FRAME), SETFRAME_HELD);
    }
}

void On_Command_Block(const ReceivedMessage& r) {
    NetMachine* machine = Open_Machine(r.s);
    if (!machine || r.size() < 1) return;
    const u32 q = Net_Message_Sequence(r.m);
    const u32 e = Peek_U32(r.m + NETHDR_COMMAND_FRAME);
    const u32 current = machine->FrameCount();
    if (Net_Frame_Too_Far(current, e)) {
        Error_Report(REPORT_BLOCK, "from machine[%d] curFrame(%d), newframe(%d) inCmd", r.s,
                     current, e);
        return;
    }
    const u32 last = machine->received;
    if (q == last + 1) {
        machine->announced = q;
        machine->received = q;
        Raise_Frame(*machine, e, SETFRAME_BLOCK);
        Queue_Or_Report(r.s, r.m, r.length);
        Queue_Held_Blocks(*machine, r.s);
        Send_Ack(r.s, machine->received);
    } else if (q > last + 1) {
        Request_Resend(r, last + 1, q - 1);
        // A late block waits for nothing: it would be dropped when its turn came.
        if (Block_Is_Late(r.m, r.length)) {
            Queue_Or_Report(r.s, r.m, r.length);
            return;
        }
        NetHold_Put(r.m);
    } else {
        Send_Ack(r.s, q);
    }
}

void On_Command_Ack(const ReceivedMessage& r) {
    if (r.size() < NETPAY_WORD) return;
    if (NetMachine* machine = Open_Machine(r.s)) {
        const u32 frame = Peek_U32(r.m + NETHDR_COMMAND_FRAME);
        const u32 current = machine->FrameCount();
        if (Net_Frame_Too_Far(current, frame)) {
            Error_Report(REPORT_ACK, "from machine[%d] curFrame(%d), newframe(%d) inCmd", r.s,
                         current, frame);
            return;
        }
        if (Net_Frame_After(frame, current)) machine->SetFrame(frame, SETFRAME_BLOCK);
    }
    NetOnCommandAck(r.m, r.s);
}

// The sending team's player name, "" when there is none.
const char* Team_Player_Name(i32 s) {
    GameInfoManager* g = GetGameInfoManager();
    for (i32 i = 0; g && i < g->teamCount; ++i)
        if (g->teams[i] && g->teams[i]->Number() == s) return g->teams[i]->PlayerName();
    return "";
}

void On_Chat(const ReceivedMessage& r) {
    char text[NET_CHAT_TEXT_MAX + 1];
    const i32 size = r.size() < NET_CHAT_TEXT_MAX ? r.size() : NET_CHAT_TEXT_MAX;
    i32 n = 0;
    while (n < size && r.payload()[n] != 0) {
        text[n] = static_cast<char>(r.payload()[n]);
        ++n;
    }
    text[n] = 0;
    char line[NET_CHAT_TEXT_MAX + 80];
    std::snprintf(line, sizeof line, "[%s]: %s", Team_Player_Name(r.s), text);
    const u8 colour = r.path == NET_PATH_DATAGRAM ? static_cast<u8>(r.s) : CHAT_COLOUR_DIRECTPLAY;
    ShowMessageText(line, colour);
}

void On_Leave(const ReceivedMessage& r) {
    if (r.size() < NETPAY_TWO_WORDS) return;
    NetMachine* machine = Machine_Of(r.s);
    if (!machine) return;
    machine->Drop(Peek_U32(r.payload() + 4), DROP_LEFT);
    Send_To(r.s, NETMSG_LEAVE_ACK, r.payload());
}

void On_Pause(const ReceivedMessage& r) {
    Net_Apply_Pause_Notice(Net_Message_Type(r.m));
    Send_To(r.s, NETMSG_PAUSE_ACK, nullptr);
}

void On_Ping(const ReceivedMessage& r) {
    if (battleRunning) return;
    u8 echo[NET_MESSAGE_SIZE];
    std::memcpy(echo, r.m, static_cast<size_t>(r.length));
    echo[NETHDR_TYPE] = NETMSG_PING_ECHO;
    NetSendGuaranteed(Net_Session.localPlayerId, r.from, echo, r.length);
}

void On_Load_Progress(const ReceivedMessage& r) {
    if (r.size() < 1 || r.s >= NET_SLOT_COUNT) return;
    Net_Session.loadProgress[r.s] = r.payload()[0];
}

// The sender's player id: the transport's own on DirectPlay and the TCP
// link, the sending machine's on the datagram path, which names none.
i32 Sender_Player_Id(const ReceivedMessage& r) {
    if (r.path != NET_PATH_DATAGRAM) return r.from;
    const NetMachine* machine = Machine_Of(r.s);
    return machine ? static_cast<i32>(machine->playerId) : 0;
}

// Whether the path takes the type at all.
bool Path_Takes(NetReceivePath path, i32 type) {
    auto in = [type](i32 low, i32 high) { return type >= low && type <= high; };
    switch (path) {
        case NET_PATH_DATAGRAM:
            return in(2, 4) || in(6, 7) || in(17, 21) || type == 30 || in(32, 36);
        case NET_PATH_DIRECTPLAY:
            return in(1, 4) || in(6, 8) || in(10, 13) || in(17, 21) || in(25, 30) || in(32, 37);
        case NET_PATH_TCP_LINK:
            return type == 1 || type == 8 || in(10, 13) || in(25, 27) || type == 37;
    }
    return false;
}

// The types that name their sending machine by the header's sender byte,
// not by the transport's player id: the game-room, map and ping types and
// the set-up go by the player id alone.
bool Names_Sender_Machine(i32 type) {
    return type != NETMSG_GAME_SETUP && !(type >= NETMSG_CONTROL_VALUE && type <= NETMSG_KICK) &&
           !(type >= NETMSG_MAP_PRESENT && type <= NETMSG_PING_ECHO);
}

// On the paths that say who sent a message, the sender byte must name the
// machine of that player: one peer cannot speak for another. The datagram
// path checks the source address instead.
bool Sender_Byte_Matches(const ReceivedMessage& r) {
    if (r.path == NET_PATH_DATAGRAM || !Names_Sender_Machine(Net_Message_Type(r.m))) return true;
    const NetMachine* machine = Machine_Of(r.s);
    return r.from != 0 && machine && static_cast<i32>(machine->playerId) == r.from;
}

}  // namespace

void Net_Dispatch_Message(const u8* m, i32 length, NetReceivePath path, i32 from) {
    // Nothing sends more than one whole message at once.
    if (!m || length < NET_HEADER_SIZE || length > NET_MESSAGE_SIZE) return;
    const i32 type = Net_Message_Type(m);
    if (!Path_Takes(path, type)) return;
    const ReceivedMessage r{m, length, path, from, m[NETHDR_SENDER]};
    if (!Sender_Byte_Matches(r)) return;
    switch (type) {
        case NETMSG_GAME_SETUP:
            // Only the host starts a game.
            if (!NetIsHost() && from != 0 && from == Net_Room_Host_Id())
                Net_Receive_Game_Setup(m, length);
            return;
        case NETMSG_FRAME_REPORT:
            return On_Frame_Report(r);
        case NETMSG_COMMAND_BLOCK:
            return On_Command_Block(r);
        case NETMSG_COMMAND_ACK:
            return On_Command_Ack(r);
        case NETMSG_RESEND_REQUEST:
            if (r.size() >= NETPAY_TWO_WORDS)
                NetResendRange(r.s, Peek_U32(r.payload()), Peek_U32(r.payload() + 4));
            return;
        case NETMSG_CHAT:
            return On_Chat(r);
        case NETMSG_LEAVE:
            return On_Leave(r);
        case NETMSG_LEAVE_ACK:
            return Net_Leave_Answered(r.s);
        case NETMSG_PAUSE:
            return On_Pause(r);
        case NETMSG_PAUSE_ACK:
            return Net_Pause_Acknowledged(r.s);
        case NETMSG_RESUME:
            return On_Pause(r);
        case NETMSG_PING:
            return On_Ping(r);
        case NETMSG_PING_ECHO:
            if (!battleRunning && Net_Dispatch_Hooks.pingEcho)
                Net_Dispatch_Hooks.pingEcho(from, r.payload(), r.size());
            return;
        case NETMSG_LOAD_PROGRESS:
            return On_Load_Progress(r);
        case NETMSG_CONTROL_VALUE:
        case NETMSG_SLOT:
        case NETMSG_GAME_SETTINGS:
        case NETMSG_ROOM_CHAT:
        case NETMSG_KICK:
            if (Net_Dispatch_Hooks.roomMessage)
                Net_Dispatch_Hooks.roomMessage(m, length, Sender_Player_Id(r));
            return;
        case NETMSG_MAP_PRESENT:
        case NETMSG_MAP_REQUEST:
        case NETMSG_MAP_DATA:
            if (Net_Dispatch_Hooks.mapMessage)
                Net_Dispatch_Hooks.mapMessage(m, length, Sender_Player_Id(r));
            return;
        default:
            // The drop vote's types 30 and 32 to 36.
            if (Net_Dispatch_Hooks.dropVote) Net_Dispatch_Hooks.dropVote(m, length, from);
            return;
    }
}

void Net_Receive_Reset() {
    for (i32& n : errorReports) n = 0;
}
