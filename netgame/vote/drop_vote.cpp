// The coordinated drop vote: its step, its wait loop and the handlers of
// types 32 to 36.
#include "netgame/vote/drop_vote.h"

#include <mutex>

#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "netgame/end/online_calls.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/machine_drop.h"
#include "platform/clock.h"

namespace {

constexpr i32 MAP_TEAMS_SUB_TYPE = 1;
constexpr i32 FRAMES_AT = 1;

// A mask and nine frames, as types 34 and 35 carry them.
struct MaskFrames {
    u8 mask = 0;
    u32 frames[DROP_SLOTS] = {};
};

u8 Bit(i32 n) {
    return n >= 0 && n < DROP_MASK_MACHINES ? static_cast<u8>(1u << n) : 0;
}

NetMachine* Open(i32 n) {
    NetMachine* m = Machine_Of(n);
    return m && !m->closed ? m : nullptr;
}

i32 Local() {
    return Net_Local_Sender();
}

bool Under_Vote(const NetMachine* m) {
    if (!m || m->closed) return false;
    for (const DropVote& v : m->dropVotes)
        if (v.state == DROP_ENTRY_REPORTED || v.state == DROP_ENTRY_PROPOSED ||
            v.state == DROP_ENTRY_CONFIRMED)
            return true;
    return false;
}

bool Is_Voter(i32 k) {
    const NetMachine* m = Machine_Of(k);
    return m && (!m->closed || k == Local()) && !Under_Vote(m);
}

bool All_Voters(const NetMachine& x, u32 state) {
    for (i32 k = 0; k < DROP_SLOTS; ++k)
        if (Is_Voter(k) && x.dropVotes[k].state != state) return false;
    return true;
}

u32 Drop_Frame_Of(const NetMachine& x) {
    u32 frame = 0;
    for (i32 k = 0; k < DROP_SLOTS; ++k)
        if (Is_Voter(k) && x.dropVotes[k].frame > frame) frame = x.dropVotes[k].frame;
    return frame;
}

template <class F>
void For_Each_Machine(F visit) {
    for (i32 n = 0; n < DROP_SLOTS; ++n)
        if (NetMachine* m = Machine_Of(n)) visit(n, *m);
}

void Send(i32 to, i32 type, const u8* payload) {
    u8 out[NET_MESSAGE_SIZE];
    Make_Netdata(type, payload, out);
    if (Net_Session.sendToMachine) Net_Session.sendToMachine(out, to);
}

void Send_Mask(i32 to, i32 type, u8 mask) {
    u8 payload[NETPAY_DROP_FRAMES] = {mask};
    Send(to, type, payload);
}

void Send_Mask_Frames(i32 to, i32 type, const MaskFrames& f) {
    u8 payload[NETPAY_DROP_FRAMES] = {f.mask};
    for (i32 k = 0; k < DROP_SLOTS; ++k)
        Poke_I32(payload + FRAMES_AT + 4 * k, static_cast<i32>(f.frames[k]));
    Send(to, type, payload);
}

MaskFrames Read_Mask_Frames(const u8* message) {
    const u8* p = message + NET_HEADER_SIZE;
    MaskFrames f;
    f.mask = p[0];
    for (i32 k = 0; k < DROP_SLOTS; ++k) f.frames[k] = Peek_U32(p + FRAMES_AT + 4 * k);
    return f;
}

u8 Mask_Of(const u8* message) {
    return message[NET_HEADER_SIZE];
}

// Voter k asks that x be dropped; refused once the vote concluded, for a
// closed voter that is not this machine and for a voter itself under vote.
void Request_Drop(NetMachine& x, i32 k) {
    if (Net_Session.dropConcluded || k < 0 || k >= DROP_SLOTS) return;
    const NetMachine* voter = Machine_Of(k);
    if (!voter || (voter->closed && k != Local()) || Under_Vote(voter)) return;
    x.dropVotes[k].state = DROP_ENTRY_PROPOSED;
}

void Drop_By_Vote(NetMachine& x, u32 frame) {
    x.Drop(frame, DROP_BY_VOTE);
    x.dropped = 1;
}

// The first open machine under vote or silent; from the number after it,
// wrapping, the first that is this machine or open, and neither under vote
// nor silent.
i32 Find_Coordinator() {
    i32 first = -1;
    for (i32 n = 0; n < DROP_SLOTS && first < 0; ++n) {
        const NetMachine* m = Open(n);
        if (m && (Under_Vote(m) || m->silent)) first = n;
    }
    if (first < 0) return -1;
    for (i32 step = 1; step <= DROP_SLOTS; ++step) {
        const i32 n = (first + step) % DROP_SLOTS;
        const NetMachine* m = Machine_Of(n);
        if (!m || (m->closed && n != Local())) continue;
        if (!Under_Vote(m) && !m->silent) return n;
    }
    return -1;
}

bool Someone_Proposed() {
    bool proposed = false;
    For_Each_Machine([&](i32, NetMachine& m) {
        if (!m.closed && !Under_Vote(&m) && m.proposalSent) proposed = true;
    });
    return proposed;
}

bool All_Reported() {
    bool all = true;
    For_Each_Machine([&](i32, NetMachine& x) {
        if (Under_Vote(&x) && !All_Voters(x, DROP_ENTRY_REPORTED)) all = false;
    });
    return all;
}

void Ask() {
    u8 queries[DROP_SLOTS] = {};
    const i32 local = Local();
    For_Each_Machine([&](i32 xn, NetMachine& x) {
        if (!Under_Vote(&x)) return;
        for (i32 i = 0; i < DROP_SLOTS; ++i) {
            if (!Is_Voter(i) || x.dropVotes[i].state == DROP_ENTRY_REPORTED) continue;
            if (i == local)
                x.dropVotes[i] = DropVote{DROP_ENTRY_REPORTED, x.FrameCount()};
            else
                queries[i] |= Bit(xn);
        }
    });
    for (i32 i = 0; i < DROP_SLOTS; ++i)
        if (queries[i]) Send_Mask(i, NETMSG_FRAME_QUERY, queries[i]);
}

void Conclude() {
    MaskFrames order;
    const i32 local = Local();
    For_Each_Machine([&](i32 xn, NetMachine& x) {
        if (!Under_Vote(&x) || All_Voters(x, DROP_ENTRY_CONFIRMED)) return;
        if (local < DROP_SLOTS) x.dropVotes[local].state = DROP_ENTRY_CONFIRMED;
        const u32 frame = Drop_Frame_Of(x);
        order.mask |= Bit(xn);
        order.frames[xn] = frame;
        if (All_Voters(x, DROP_ENTRY_CONFIRMED)) Drop_By_Vote(x, frame);
    });
    if (!order.mask) return;
    For_Each_Machine([&](i32 n, NetMachine& m) {
        if (n != local && !m.closed && !Under_Vote(&m) && !m.silent)
            Send_Mask_Frames(n, NETMSG_DROP_ORDER, order);
    });
}

void Send_Drop_Report() {
    u8 report[DROP_REPORT_SIZE];
    Build_Drop_Report(report);
    if (report[0] > 0) Online_SendDropReport(report);
}

bool Sender_Matches(i32 s, i32 from) {
    if (from == 0) return true;
    const NetMachine* m = Machine_Of(s);
    return m && static_cast<i32>(m->playerId) == from;
}

}  // namespace

bool Machine_Under_Vote(i32 number) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    return Under_Vote(Machine_Of(number));
}

i32 Drop_Vote_Step() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (Net_Session.dropConcluded) {
        bool waiting = false;
        For_Each_Machine([&](i32, NetMachine& x) {
            if (Under_Vote(&x) && !All_Voters(x, DROP_ENTRY_CONFIRMED)) waiting = true;
        });
        if (!waiting) return 0;
        Conclude();
        return 1;
    }
    u8 trouble = 0;
    For_Each_Machine([&](i32 n, NetMachine& m) {
        if (!m.closed && (Under_Vote(&m) || m.silent)) trouble |= Bit(n);
    });
    if (!trouble) return 0;
    const i32 local = Local();
    const i32 coordinator = Find_Coordinator();
    if (!Someone_Proposed() && coordinator != local) {
        if (coordinator < 0) return 0;
        Send_Mask(coordinator, NETMSG_DROP_PROPOSAL, trouble);
        return 1;
    }
    For_Each_Machine([&](i32, NetMachine& x) {
        if (!x.closed && !Under_Vote(&x) && x.silent) Request_Drop(x, local);
    });
    if (!All_Reported()) {
        Ask();
        return 1;
    }
    Net_Session.dropConcluded = 1;
    const GameInfoManager* g = GetGameInfoManager();
    if (Online_Game_Running() && GameTick >= DROP_REPORT_FROM_FRAME && g &&
        g->subType != MAP_TEAMS_SUB_TYPE)
        Send_Drop_Report();
    Conclude();
    return 1;
}

i32 Machines_RunDropVote() {
    {
        std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
        For_Each_Machine([](i32, NetMachine& m) {
            for (DropVote& v : m.dropVotes) v = DropVote{};
        });
    }
    u32 last = timeGetTime() - DROP_VOTE_STEP_MS;
    for (;;) {
        if (Drop_Vote_Hooks.pumpEvents) Drop_Vote_Hooks.pumpEvents();
        const u32 now = timeGetTime();
        if (now - last < DROP_VOTE_STEP_MS) {
            Sleep(DROP_VOTE_STEP_MS / 10);
            continue;
        }
        last = now;
        Machines_FindSilent(now, &Silent_List.count, Silent_List.machines);
        if (!Drop_Vote_Step()) break;
    }
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    For_Each_Machine([](i32, NetMachine& m) { m.proposalSent = 0; });
    Net_Session.dropConcluded = 0;
    return 1;
}

i32 NetOnDropProposal(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    NetMachine* sender = Open(s);
    if (!sender || Under_Vote(sender)) return 1;
    sender->proposalSent = 1;
    const u8 mask = Mask_Of(message);
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if ((mask & Bit(n)) && !x.closed && !Under_Vote(&x)) Request_Drop(x, s);
    });
    return 0;
}

i32 NetOnFrameQuery(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (!Open(s)) return 1;
    const u8 mask = Mask_Of(message);
    MaskFrames answer;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (x.closed) return;
        bool report;
        if (mask & Bit(n)) {
            if (!Under_Vote(&x)) Request_Drop(x, s);
            report = true;
        } else {
            report = x.silent || Under_Vote(&x);
        }
        if (!report) return;
        answer.mask |= Bit(n);
        answer.frames[n] = x.FrameCount();
    });
    Send_Mask_Frames(s, NETMSG_FRAME_ANSWER, answer);
    return 0;
}

i32 NetOnFrameAnswer(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (!Open(s)) return 1;
    const MaskFrames f = Read_Mask_Frames(message);
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (!(f.mask & Bit(n)) || x.closed) return;
        if (Under_Vote(&x))
            x.dropVotes[s] = DropVote{DROP_ENTRY_REPORTED, f.frames[n]};
        else
            x.dropVotes[s].state = DROP_ENTRY_PROPOSED;
    });
    return 0;
}

// A drop order is taken only while this machine waits for a silent one,
// from an open machine that is not itself voted on, and only when no frame
// it names for an open machine lies behind the frame counter: a stray or
// forged order would otherwise drop players at frames already played.
i32 NetOnDropOrder(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    NetMachine* sender = Open(s);
    if (!Net_Session.lost || !sender || Under_Vote(sender)) return 1;
    const MaskFrames f = Read_Mask_Frames(message);
    bool behind = false;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if ((f.mask & Bit(n)) && !x.closed && f.frames[n] < GameTick) behind = true;
    });
    if (behind) return 1;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if ((f.mask & Bit(n)) && !x.closed) Drop_By_Vote(x, f.frames[n]);
    });
    Send_Mask(s, NETMSG_DROP_ACK, f.mask);
    return 0;
}

i32 NetOnDropAck(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (s < 0 || s >= DROP_SLOTS || !Machine_Of(s)) return 1;
    const u8 mask = Mask_Of(message);
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (!(mask & Bit(n)) || !Under_Vote(&x)) return;
        x.dropVotes[s].state = DROP_ENTRY_CONFIRMED;
        if (All_Voters(x, DROP_ENTRY_CONFIRMED)) Drop_By_Vote(x, Drop_Frame_Of(x));
    });
    return 0;
}

void Drop_Vote_Dispatch(const u8* message, i32 length, i32 from) {
    if (!message || length < NET_HEADER_SIZE) return;
    const i32 type = Net_Message_Type(message);
    const i32 s = message[NETHDR_SENDER];
    if (s >= DROP_SLOTS || s == Local() || !Sender_Matches(s, from)) return;
    const i64 need = NET_HEADER_SIZE + Net_Payload_Length(type, message + NET_HEADER_SIZE);
    if (length < need) return;
    switch (type) {
        case NETMSG_DROP_NOTICE:
            NetOnDropNotice(message, s);
            return;
        case NETMSG_DROP_PROPOSAL:
            NetOnDropProposal(message, s);
            return;
        case NETMSG_FRAME_QUERY:
            NetOnFrameQuery(message, s);
            return;
        case NETMSG_FRAME_ANSWER:
            NetOnFrameAnswer(message, s);
            return;
        case NETMSG_DROP_ORDER:
            NetOnDropOrder(message, s);
            return;
        case NETMSG_DROP_ACK:
            NetOnDropAck(message, s);
            return;
        default:
            return;
    }
}
