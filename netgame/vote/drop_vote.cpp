// The coordinated drop vote: its step, its wait loop and the handlers of
// types 32 to 36. A message of the vote counts only while this machine
// waits for a silent machine itself, only about machines silent here, and
// only from the machines whose part it is to send it: a forged or stray one
// can neither drop a machine the others still hear nor split the game.
#include "netgame/vote/drop_vote.h"

#include <mutex>

#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "netgame/end/online_calls.h"
#include "netgame/lockstep/lockstep_state.h"
#include "netgame/lockstep/net_frame.h"
#include "netgame/lockstep/net_wait.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_frames.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/machine_drop.h"
#include "platform/clock.h"

namespace {

constexpr i32 MAP_TEAMS_SUB_TYPE = 1;
constexpr i32 FRAMES_AT = 1;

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

// Open and not heard from for more than 4 s, as this machine sees it now.
bool Silent_Here(const NetMachine* m, u32 now) {
    return m && !m->closed && now - m->lastHeard > DROP_SILENT_MS;
}

// Open, heard from and not voted on: a machine that takes part in a vote.
bool Healthy(const NetMachine* m, u32 now) {
    return m && !m->closed && !Under_Vote(m) && !Silent_Here(m, now);
}

// This machine, or a healthy one: its report and acknowledgement count.
bool Is_Voter(i32 k, u32 now) {
    const NetMachine* m = Machine_Of(k);
    return m && (k == Local() || Healthy(m, now));
}

bool All_Voters_Reported(const NetMachine& x, u32 now) {
    for (i32 k = 0; k < DROP_SLOTS; ++k)
        if (Is_Voter(k, now) && x.dropVotes[k].state != DROP_ENTRY_REPORTED) return false;
    return true;
}

u32 Drop_Frame_Of(const NetMachine& x, u32 now) {
    u32 frame = 0;
    for (i32 k = 0; k < DROP_SLOTS; ++k)
        if (Is_Voter(k, now) && x.dropVotes[k].frame > frame) frame = x.dropVotes[k].frame;
    return frame;
}

template <class F>
void For_Each_Machine(F visit) {
    for (i32 n = 0; n < DROP_SLOTS; ++n)
        if (NetMachine* m = Machine_Of(n)) visit(n, *m);
}

// The voters are at least as many as the machines they vote on: a part of
// the game cut off from the rest never drops a larger part.
bool Has_Quorum(u32 now) {
    i32 voters = 0;
    i32 others = 0;
    For_Each_Machine([&](i32 n, NetMachine& m) {
        if (n != Local() && m.closed) return;
        ++(Is_Voter(n, now) ? voters : others);
    });
    return voters >= others;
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

void Send_Mask_Frames(i32 to, i32 type, const NetDropOrder& f) {
    u8 payload[NETPAY_DROP_FRAMES] = {f.mask};
    for (i32 k = 0; k < DROP_SLOTS; ++k)
        Poke_I32(payload + FRAMES_AT + 4 * k, static_cast<i32>(f.frames[k]));
    Send(to, type, payload);
}

NetDropOrder Read_Mask_Frames(const u8* message) {
    const u8* p = message + NET_HEADER_SIZE;
    NetDropOrder f;
    f.mask = p[0];
    for (i32 k = 0; k < DROP_SLOTS; ++k) f.frames[k] = Peek_U32(p + FRAMES_AT + 4 * k);
    return f;
}

u8 Mask_Of(const u8* message) {
    return message[NET_HEADER_SIZE];
}

// Voter k asks that x, silent here, be dropped; refused once the vote
// concluded.
void Request_Drop(NetMachine& x, i32 k, u32 now) {
    if (Net_Session.dropConcluded || k < 0 || k >= DROP_SLOTS) return;
    if (!Silent_Here(&x, now) || !Is_Voter(k, now)) return;
    x.dropVotes[k].state = DROP_ENTRY_PROPOSED;
}

void Drop_By_Vote(NetMachine& x, u32 frame) {
    x.Drop(frame, DROP_BY_VOTE);
    x.dropped = 1;
}

// The first open machine under vote or silent; from the number after it,
// wrapping, the first that is this machine or open, and neither under vote
// nor silent.
i32 Find_Coordinator(u32 now) {
    i32 first = -1;
    for (i32 n = 0; n < DROP_SLOTS && first < 0; ++n) {
        const NetMachine* m = Open(n);
        if (m && (Under_Vote(m) || Silent_Here(m, now))) first = n;
    }
    if (first < 0) return -1;
    for (i32 step = 1; step <= DROP_SLOTS; ++step) {
        const i32 n = (first + step) % DROP_SLOTS;
        if (Is_Voter(n, now)) return n;
    }
    return -1;
}

bool All_Reported(u32 now) {
    bool all = true;
    For_Each_Machine([&](i32, NetMachine& x) {
        if (Under_Vote(&x) && !All_Voters_Reported(x, now)) all = false;
    });
    return all;
}

void Ask(u32 now) {
    u8 queries[DROP_SLOTS] = {};
    const i32 local = Local();
    For_Each_Machine([&](i32 xn, NetMachine& x) {
        if (!Under_Vote(&x)) return;
        for (i32 i = 0; i < DROP_SLOTS; ++i) {
            if (!Is_Voter(i, now) || x.dropVotes[i].state == DROP_ENTRY_REPORTED) continue;
            if (i == local)
                x.dropVotes[i] = DropVote{DROP_ENTRY_REPORTED, x.FrameCount()};
            else
                queries[i] |= Bit(xn);
        }
    });
    for (i32 i = 0; i < DROP_SLOTS; ++i)
        if (queries[i]) Send_Mask(i, NETMSG_FRAME_QUERY, queries[i]);
}

// Every voter reported: the machines under vote are dropped here at the
// highest frame any voter has of them, and every machine still open, those
// dropped included, is told. The order goes again to the voters until each
// acknowledged it.
void Conclude(u32 now) {
    NetDropOrder& order = Net_Lockstep.sentOrder;
    order = {};
    Net_Lockstep.sentAcked = 0;
    For_Each_Machine([&](i32 xn, NetMachine& x) {
        if (!Under_Vote(&x)) return;
        order.mask |= Bit(xn);
        order.frames[xn] = Drop_Frame_Of(x, now);
    });
    u8 told = 0;
    For_Each_Machine([&](i32 n, NetMachine& m) {
        if (!m.closed) told |= Bit(n);
    });
    For_Each_Machine([&](i32 xn, NetMachine& x) {
        if (order.mask & Bit(xn)) Drop_By_Vote(x, order.frames[xn]);
    });
    For_Each_Machine([&](i32 n, NetMachine&) {
        if (told & Bit(n)) Send_Mask_Frames(n, NETMSG_DROP_ORDER, order);
    });
}

// The concluded order again to each voter that has not acknowledged it;
// false when none is left.
bool Resend_Order(u32 now) {
    bool waiting = false;
    For_Each_Machine([&](i32 n, NetMachine&) {
        if (n == Local() || !Is_Voter(n, now) || (Net_Lockstep.sentAcked & Bit(n))) return;
        waiting = true;
        Send_Mask_Frames(n, NETMSG_DROP_ORDER, Net_Lockstep.sentOrder);
    });
    return waiting;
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

// No machine still open has been heard from for longer than ms: nobody
// plays with this machine any more.
bool Cut_Off(u32 now, u32 ms) {
    bool cut = true;
    For_Each_Machine([&](i32, NetMachine& m) {
        if (!m.closed && now - m.lastHeard <= ms) cut = false;
    });
    return cut;
}

// The machines an order leaves in the game are at least as many as it
// names, as the voters of a vote that made it were.
bool Order_Has_Quorum(const NetDropOrder& order) {
    i32 named = 0;
    i32 left = 0;
    For_Each_Machine([&](i32 n, NetMachine& m) {
        if (n != Local() && m.closed) return;
        ++((order.mask & Bit(n)) ? named : left);
    });
    return left >= named;
}

enum OrderOutcome { ORDER_KEEP, ORDER_TAKEN, ORDER_REFUSED };

// An order from s, taken while this machine waits itself; one that names
// more machines than it leaves is no vote's. An order naming this machine
// is taken once every other machine went quiet, as all do after voting it
// out: it then leaves. Otherwise the sender must be the coordinator as this
// machine sees it, and each machine it names open, silent here or under
// vote, at a frame not yet played.
OrderOutcome Take_Order(i32 s, const NetDropOrder& order, u32 now) {
    NetMachine* sender = Machine_Of(s);
    if (!sender || sender->closed || s == Local() || (order.mask & Bit(s)) ||
        !Order_Has_Quorum(order))
        return ORDER_REFUSED;
    if (!Net_Session.lost) return ORDER_KEEP;
    if (order.mask & Bit(Local())) {
        if (!Cut_Off(now, NET_SILENCE_LIMIT_MS)) return ORDER_KEEP;
        Net_Lockstep.votedOut = 1;
        return ORDER_TAKEN;
    }
    if (!Healthy(sender, now) || Find_Coordinator(now) != s || !Has_Quorum(now)) return ORDER_KEEP;
    bool ready = true;
    bool behind = false;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (!(order.mask & Bit(n)) || x.closed) return;
        const u32 frame = order.frames[n];
        if (Net_Frame_After(GameTick, frame) || Net_Frame_Too_Far(x.FrameCount(), frame))
            behind = true;
        if (!Silent_Here(&x, now) && !Under_Vote(&x)) ready = false;
    });
    if (behind) return ORDER_REFUSED;
    if (!ready) return ORDER_KEEP;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if ((order.mask & Bit(n)) && !x.closed) Drop_By_Vote(x, order.frames[n]);
    });
    Send_Mask(s, NETMSG_DROP_ACK, order.mask);
    return ORDER_TAKEN;
}

}  // namespace

bool Machine_Under_Vote(i32 number) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    return Under_Vote(Machine_Of(number));
}

i32 Drop_Vote_Step() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const u32 now = timeGetTime();
    Drop_Vote_Take_Kept_Orders();
    if (Net_Session.dropConcluded) return Resend_Order(now) ? 1 : 0;
    u8 trouble = 0;
    For_Each_Machine([&](i32 n, NetMachine& m) {
        if (!m.closed && (Under_Vote(&m) || Silent_Here(&m, now))) trouble |= Bit(n);
    });
    if (!trouble) return 0;
    const i32 local = Local();
    const i32 coordinator = Find_Coordinator(now);
    if (coordinator < 0) return 0;
    if (coordinator != local) {
        Send_Mask(coordinator, NETMSG_DROP_PROPOSAL, trouble);
        return 1;
    }
    For_Each_Machine([&](i32, NetMachine& x) {
        if (!Under_Vote(&x)) Request_Drop(x, local, now);
    });
    if (!All_Reported(now)) {
        Ask(now);
        return 1;
    }
    if (!Has_Quorum(now)) {
        // Alone, this machine can drop nobody and waits for nothing: when it
        // has heard none of the others for as long as a vote lasts, it
        // leaves, lost, as the others (if any still play) vote it out.
        if (Cut_Off(now, DROP_VOTE_LIMIT_MS)) Net_Lockstep.votedOut = 1;
        return 0;
    }
    Net_Session.dropConcluded = 1;
    const GameInfoManager* g = GetGameInfoManager();
    if (Online_Game_Running() && GameTick >= DROP_REPORT_FROM_FRAME && g &&
        g->subType != MAP_TEAMS_SUB_TYPE)
        Send_Drop_Report();
    Conclude(now);
    return 1;
}

void Drop_Vote_Take_Kept_Orders() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const u32 now = timeGetTime();
    for (i32 s = 0; s < DROP_SLOTS; ++s) {
        NetDropOrder& kept = Net_Lockstep.keptOrders[s];
        if (!kept.mask) continue;
        if (now - kept.time > DROP_VOTE_LIMIT_MS || Take_Order(s, kept, now) != ORDER_KEEP)
            kept = {};
    }
}

void Drop_Vote_Tell_Voted_Out(i32 x) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const NetMachine* m = Machine_Of(x);
    if (!m || !m->closed || !m->dropped || !Bit(x)) return;
    const u32 now = timeGetTime();
    u32& told = Net_Lockstep.toldVotedOut[x];
    if (told && now - told < NET_NOTICE_INTERVAL_MS) return;
    told = now;
    NetDropOrder order;
    order.mask = Bit(x);
    order.frames[x] = m->dropFrame;
    Send_Mask_Frames(x, NETMSG_DROP_ORDER, order);
}

namespace {

void Clear_Vote_Run() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    For_Each_Machine([](i32, NetMachine& m) {
        for (DropVote& v : m.dropVotes) v = DropVote{};
    });
    Net_Lockstep.sentOrder = {};
    Net_Lockstep.sentAcked = 0;
}

}  // namespace

i32 Machines_RunDropVote() {
    Clear_Vote_Run();
    const u32 start = timeGetTime();
    u32 last = start - DROP_VOTE_STEP_MS;
    for (;;) {
        if (Drop_Vote_Hooks.pumpEvents) Drop_Vote_Hooks.pumpEvents();
        const u32 now = timeGetTime();
        // A vote that cannot settle ends: the waiting screen waits on, and
        // a later vote starts afresh.
        if (now - start >= DROP_VOTE_LIMIT_MS) break;
        if (now - last < DROP_VOTE_STEP_MS) {
            Sleep(DROP_VOTE_STEP_MS / 10);
            continue;
        }
        last = now;
        Machines_FindSilent(now, &Silent_List.count, Silent_List.machines);
        if (!Drop_Vote_Step()) break;
    }
    Clear_Vote_Run();
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    For_Each_Machine([](i32, NetMachine& m) { m.proposalSent = 0; });
    Net_Session.dropConcluded = 0;
    return 1;
}

// A proposal about a machine this one already voted out is answered with
// the order again: its sender missed it. Otherwise it counts only while
// waiting, from a healthy machine, about machines silent here.
i32 NetOnDropProposal(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const u32 now = timeGetTime();
    const u8 mask = Mask_Of(message);
    NetDropOrder again;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (!(mask & Bit(n)) || !x.closed || !x.dropped) return;
        again.mask |= Bit(n);
        again.frames[n] = x.dropFrame;
    });
    NetMachine* sender = Open(s);
    if (again.mask && sender) Send_Mask_Frames(s, NETMSG_DROP_ORDER, again);
    if (!Net_Session.lost || !Healthy(sender, now)) return 1;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (!(mask & Bit(n)) || Under_Vote(&x) || !Silent_Here(&x, now)) return;
        Request_Drop(x, s, now);
        sender->proposalSent = 1;
    });
    return 0;
}

// Answered only while waiting, and only to the coordinator as this machine
// sees it, with the frames of the machines silent here.
i32 NetOnFrameQuery(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const u32 now = timeGetTime();
    if (!Net_Session.lost || !Healthy(Open(s), now) || Find_Coordinator(now) != s) return 1;
    const u8 mask = Mask_Of(message);
    NetDropOrder answer;
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (!Silent_Here(&x, now) && !Under_Vote(&x)) return;
        if ((mask & Bit(n)) && !Under_Vote(&x)) Request_Drop(x, s, now);
        answer.mask |= Bit(n);
        answer.frames[n] = x.FrameCount();
    });
    Send_Mask_Frames(s, NETMSG_FRAME_ANSWER, answer);
    return 0;
}

// Taken only by the coordinator while it waits, from a voter, about the
// machines silent here; a frame no machine can have is refused.
i32 NetOnFrameAnswer(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const u32 now = timeGetTime();
    if (!Net_Session.lost || !Healthy(Open(s), now) || Find_Coordinator(now) != Local()) return 1;
    const NetDropOrder f = Read_Mask_Frames(message);
    For_Each_Machine([&](i32 n, NetMachine& x) {
        if (!(f.mask & Bit(n)) || x.closed) return;
        if (Under_Vote(&x)) {
            const u32 frame = f.frames[n];
            if (!Net_Frame_After(GameTick, frame) && !Net_Frame_Too_Far(x.FrameCount(), frame))
                x.dropVotes[s] = DropVote{DROP_ENTRY_REPORTED, frame};
        } else {
            Request_Drop(x, s, now);
        }
    });
    return 0;
}

// An order that cannot be taken yet (this machine does not wait yet, or
// does not yet find the machines silent) is kept and taken once it can.
i32 NetOnDropOrder(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const u32 now = timeGetTime();
    NetDropOrder order = Read_Mask_Frames(message);
    order.time = now;
    const OrderOutcome outcome = Take_Order(s, order, now);
    if (outcome == ORDER_KEEP) Net_Lockstep.keptOrders[s] = order;
    if (outcome == ORDER_TAKEN) Net_Lockstep.keptOrders[s] = {};
    return outcome == ORDER_REFUSED ? 1 : 0;
}

i32 NetOnDropAck(const u8* message, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const u8 order = Net_Lockstep.sentOrder.mask;
    if (!order || !Open(s) || (Mask_Of(message) & order) != order) return 1;
    Net_Lockstep.sentAcked |= Bit(s);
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
