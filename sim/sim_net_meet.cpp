/*
 * Brings the machines of a network game together before the battle and closes their connection
 * after it. By Sim_Net_Transport.kind it opens only a UDP socket, or connects an IPX or serial
 * transport, where machine 0 hosts a session, the others join it and each waits until all human
 * players are listed. What the meeting finds out is written into the caller's set-up, so that must
 * be taken after Sim_Net_Meet returns. An empty kind means there is no session, and the two later
 * calls then do nothing.
 */
#include "sim/sim_net_meet.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "netgame/join/net_close.h"
#include "netgame/join/net_join.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/transport/net_transport.h"
#include "platform/clock.h"
#include "platform/net_socket.h"

SimNetTransport Sim_Net_Transport;

namespace sim_net_meet {

// One limit for joining and waiting together, since both count from the same start: 50 seconds
// spent on joining leave about 10 for the other players.
constexpr u32 MEET_LIMIT_MS = 60000;
constexpr u32 MEET_RETRY_MS = 200;
constexpr char SESSION_NAME[] = "torv-sim";

// Hosting, joining and the wait all build the name here; players are found by comparing it, so the
// two sides must agree.
void Player_Name(i32 slot, char* out, std::size_t size) {
    std::snprintf(out, size, "machine%d", slot);
}

bool Meet_Udp(std::FILE* err) {
    Net_Session.transport = TRANSPORT_UDP;
    Set_Net_Transport_Hooks(TRANSPORT_UDP);
    if (NetOpenSocket(TRANSPORT_UDP)) return true;
    std::fprintf(err, "torv-sim: the game's socket does not open (TORV_NET_ADDRESS)\n");
    return false;
}

// Machine 0 hosts; the others look for the session until it is there.
bool Host_Or_Join(u32 machine, u32 start, std::FILE* err) {
    char name[16];
    Player_Name(static_cast<i32>(machine), name, sizeof name);
    if (machine == 0) {
        if (NetHostSession(SESSION_NAME, name, NET_SLOT_COUNT)) return true;
        std::fprintf(err, "torv-sim: the session cannot be hosted\n");
        return false;
    }
    while (!NetJoinSession(nullptr, name)) {
        // The unsigned difference stays right when the millisecond counter wraps: from 4294967290
        // to 10 it is 16.
        if (timeGetTime() - start > MEET_LIMIT_MS) {
            std::fprintf(err, "torv-sim: no session to join was found\n");
            return false;
        }
        Sleep(MEET_RETRY_MS);
    }
    return true;
}

// Waits until every human slot's player is in the session; their ids by
// slot go to ids.
bool Wait_For_Players(const NetGameSetup& setup, u32 start, u32* ids, std::FILE* err) {
    // Each round looks up every human slot afresh, and ids is complete only when the result is
    // true. Slots that are not human keep what the caller put there.
    for (;;) {
        bool all = true;
        // The receive thread makes the list again when a player arrives.
        std::unique_lock<std::recursive_mutex> hold(Net_State_Lock);
        const NetPlayerNode* players = NetEnumPlayers(0, nullptr);
        for (i32 k = 0; k < NET_SLOT_COUNT; ++k) {
            if (setup.state[k] != SLOT_HUMAN) continue;
            char name[16];
            Player_Name(k, name, sizeof name);
            bool found = false;
            for (const NetPlayerNode* p = players; p && !found; p = p->next)
                if (p->record && std::strcmp(p->record->name, name) == 0) {
                    ids[k] = static_cast<u32>(p->record->playerId);
                    found = true;
                }
            all = all && found;
        }
        // The lock covers the walk through the list's nodes and is let go before the sleep; held
        // longer, it would keep the receive thread from adding the players waited for.
        hold.unlock();
        if (all) return true;
        if (timeGetTime() - start > MEET_LIMIT_MS) {
            std::fprintf(err, "torv-sim: not every player joined the session\n");
            return false;
        }
        Sleep(MEET_RETRY_MS);
    }
}

bool Connect(i32 kind, const char* what, std::FILE* err) {
    if (NetTransport_Init(1) && NetTransport_Connect(kind, "")) return true;
    std::fprintf(err, "torv-sim: the %s transport does not connect\n", what);
    return false;
}

// The IPX stand-in keeps the port in the node's first two bytes; every
// machine binds the same port at its own address.
bool Meet_Ipx(u32 machine, NetGameSetup* setup, std::FILE* err) {
    const u32 start = timeGetTime();
    u32 ids[NET_SLOT_COUNT] = {};
    if (!Connect(CONNECT_IPX, "IPX", err) || !Host_Or_Join(machine, start, err) ||
        !Wait_For_Players(*setup, start, ids, err))
        return false;
    // The ids found serve only the wait here: the set-up keeps its own player ids, and just the
    // nodes are rewritten, cleared first so that nothing but the port remains.
    const u16 port = NetGetLocalPort();
    for (i32 k = 0; k < NET_SLOT_COUNT; ++k) {
        std::memset(setup->node[k], 0, NET_NODE_SIZE);
        std::memcpy(setup->node[k], &port, 2);
    }
    return true;
}

bool Meet_Serial(u32 machine, NetGameSetup* setup, std::FILE* err) {
    // The handshake looks for the line at the first port's device.
    setenv("TORV_COM1", Sim_Net_Transport.device.c_str(), 1);
    const u32 start = timeGetTime();
    u32 ids[NET_SLOT_COUNT] = {};
    if (!Connect(CONNECT_SERIAL, "serial", err) || !Host_Or_Join(machine, start, err) ||
        !Wait_For_Players(*setup, start, ids, err))
        return false;
    // Other slots keep the set-up's id, as theirs in ids is still 0.
    for (i32 k = 0; k < NET_SLOT_COUNT; ++k)
        if (setup->state[k] == SLOT_HUMAN) setup->playerId[k] = ids[k];
    return true;
}

}  // namespace sim_net_meet

using namespace sim_net_meet;

bool Sim_Net_Meet(u32 machine, NetGameSetup* setup, std::FILE* err) {
    bool met;
    if (Sim_Net_Transport.kind == "ipx")
        met = Meet_Ipx(machine, setup, err);
    else if (Sim_Net_Transport.kind == "serial")
        met = Meet_Serial(machine, setup, err);
    else
        met = Meet_Udp(err);
    // Every machine takes the set-up as a joined machine takes it.
    Net_Session.host = 0;
    // Read after the meeting, since a serial session has put its own ids into the set-up by then.
    Net_Session.localPlayerId = static_cast<i32>(setup->playerId[machine]);
    if (met && !Sim_Net_Transport.kind.empty())
        std::fprintf(err, "torv-sim: in the session as player %d\n", Net_Local_Player.playerId);
    return met;
}

void Sim_Net_Battle_Started() {
    if (!Sim_Net_Transport.kind.empty() && battleRunning) Close_Start_Transport();
}

// The session is closed while its transport is still there, then the transport itself.
void Sim_Net_Close() {
    if (Sim_Net_Transport.kind.empty()) return;
    Close_Network_Session();
    NetTransport_Close();
}
