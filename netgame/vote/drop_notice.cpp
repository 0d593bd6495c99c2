// The silent search and the drop-notice exchange of the waiting screen.
#include <mutex>

#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "netgame/vote/drop_vote.h"
#include "netgame/vote/machine_drop.h"

DropVoteRecord Drop_Vote;
SilentList Silent_List;
DropVoteHooks Drop_Vote_Hooks;

namespace {

const Team* Team_Of(const GameInfoManager* g, i32 n) {
    // A number outside the team table gives nullptr, the same as an empty slot.
    return n >= 0 && n < MAX_TEAMS ? g->teams[n] : nullptr;
}

bool Team_Won(i32 n) {
    // With no hook set, no team counts as having won.
    return Drop_Vote_Hooks.teamWon && Drop_Vote_Hooks.teamWon(n);
}

// A silent machine whose team no longer matters to the outcome: an ally of
// a local team that won, or, while the local team is out, a team already
// decided.
bool Settled_Without_Vote(const GameInfoManager* g, i32 i) {
    // The machine's number i serves as its team's number too. If either team is missing nothing is
    // settled, and the machine goes on the silent list.
    const Team* local = g->localTeam;
    const Team* team = Team_Of(g, i);
    if (!local || !team) return false;
    if (Team_Won(local->Number()) && local->IsAllied(i)) return true;
    const bool localOut = local->IsDefeated() || local->IsObserver();
    return localOut && (Team_Won(i) || team->IsDefeated());
}

bool In_Silent_List(i32 n) {
    for (i32 k = 0; k < Silent_List.count && k < DROP_SLOTS; ++k)
        if (Silent_List.machines[k] == n) return true;
    return false;
}

void Send_Notice(i32 to) {
    // The payload is all zeros: the receiver, NetOnDropNotice, ignores it and goes by the sender
    // alone.
    const u8 payload[NETPAY_FRAME_REPORT] = {};
    u8 out[NET_MESSAGE_SIZE];
    Make_Netdata(NETMSG_DROP_NOTICE, payload, out);
    if (Net_Session.sendToMachine) Net_Session.sendToMachine(out, to);
}

}  // namespace

// Returns 0 when the search ends with at least one machine listed, otherwise 1. Callers must go by
// the result and not by *count: the early return below leaves both outputs untouched, and a drop
// returns 1 even if machines were listed before it.
i32 Machines_FindSilent(u32 now, i32* count, i32* list) {
    // A silent machine matters only while the clock waits: for the frames
    // of the others, or for a pause, which its machine may never lift.
    if (GameTick < Net_Session.allowedFrame && !Net_Session.paused) return 1;
    // Code that needs both locks must take them in this order, or two threads could each wait for
    // the other.
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    std::lock_guard<std::recursive_mutex> hold(Machine_Queue_Lock);
    GameInfoManager* g = GetGameInfoManager();
    *count = 0;
    for (i32 k = 0; k < DROP_SLOTS; ++k) list[k] = -1;
    if (!g) return 1;
    auto* local = dynamic_cast<NetMachine*>(g->localMachine);
    i32 none = 1;
    for (i32 i = 0; i < MAX_MACHINES; ++i) {
        NetMachine* m = dynamic_cast<NetMachine*>(g->machines[i]);
        if (!m) continue;
        // A machine last heard exactly DROP_SILENT_MS ago is not yet silent. One that is heard
        // again loses its mark here.
        if (m->closed || now - m->lastHeard <= DROP_SILENT_MS) {
            m->silent = 0;
            continue;
        }
        if (local && Settled_Without_Vote(g, static_cast<i32>(m->number))) {
            // At most one machine is dropped per call; those after it in the table are looked at
            // by the next search.
            m->Drop(local->FrameCount(), DROP_SILENT);
            return 1;
        }
        list[(*count)++] = static_cast<i32>(m->number);
        m->silent = 1;
        none = 0;
    }
    return none;
}

void Silent_List_Clear() {
    Silent_List = SilentList{};
}

void Drop_Vote_Start() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    const i32 local = Net_Local_Sender();
    if (local >= DROP_SLOTS) return;
    for (u8& s : Drop_Vote.state)
        if (s != NOTICE_ANSWERED) s = NOTICE_NONE;
    // The local slot stays pending until Drop_Vote_Send has sent the notices, so
    // Drop_Vote_Complete cannot report 1 before that first sending.
    Drop_Vote.state[local] = NOTICE_PENDING;
    Drop_Vote.pending = 1;
    const GameInfoManager* g = GetGameInfoManager();
    const Team* neutral = g ? g->FindNeutralTeam() : nullptr;
    const i32 neutralNumber = neutral ? neutral->Number() : -1;
    // Starts at the slot after the local one and wraps round, leaving out the local slot. With 8
    // slots and local 5 the order would be 6, 7, 0, 1, 2, 3, 4.
    for (i32 step = 1; step < DROP_SLOTS; ++step) {
        const i32 n = (local + step) % DROP_SLOTS;
        // A silent machine would hold up the vote by never answering, so it is not waited for. The
        // neutral team's number is exempt from this skip; -1, for no neutral team, matches no
        // slot.
        if (In_Silent_List(n) && n != neutralNumber) continue;
        const NetMachine* m = Machine_Of(n);
        if (m && !m->closed && Drop_Vote.state[n] == NOTICE_NONE) {
            Drop_Vote.state[n] = NOTICE_PENDING;
            ++Drop_Vote.pending;
        }
    }
}

void Drop_Vote_Send() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    // Slots already answered get the notice as well, since an answer from a peer does not show
    // that ours reached it.
    for (i32 n = 0; n < DROP_SLOTS; ++n)
        if (Drop_Vote.state[n] != NOTICE_NONE) Send_Notice(n);
    const i32 local = Net_Local_Sender();
    if (local < DROP_SLOTS && Drop_Vote.state[local] == NOTICE_PENDING) {
        Drop_Vote.state[local] = NOTICE_ANSWERED;
        --Drop_Vote.pending;
    }
}

i32 Drop_Vote_Complete() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    // Slots at NOTICE_NONE do not hold up the result, so a record in which no slot was started
    // also counts as complete.
    for (u8 s : Drop_Vote.state)
        if (s == NOTICE_PENDING) return 0;
    return 1;
}

void Drop_Vote_Clear() {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    Drop_Vote = DropVoteRecord{};
}

// Returns 1 when the notice is ignored (the session is not in its lost state, or the sender is out
// of range) and 0 when it was handled.
i32 NetOnDropNotice(const u8*, i32 s) {
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    if (!Net_Session.lost || s < 0 || s >= DROP_SLOTS) return 1;
    // A notice from a machine in the vote is its answer and gets no reply, which ends the
    // exchange. If A waits for B while B has no slot started for A, B replies below, and A marks B
    // answered and sends nothing back.
    if (Drop_Vote.state[s] != NOTICE_NONE) {
        Drop_Vote.state[s] = NOTICE_ANSWERED;
        return 0;
    }
    const NetMachine* m = Machine_Of(s);
    if (m && !m->closed) Send_Notice(s);
    return 0;
}
