// The game room's part of a network game in torv-sim: before the battle the
// machines meet on the transport the command line chose. Over UDP (the
// default) nobody meets: every machine takes the set-up as it stands. Over
// IPX machine 0 hosts a session on the session layer and the others find
// and join it; the battle's datagrams then travel on the IPX socket. Over a
// serial line the two machines meet the same way and the battle stays on
// the session layer, each player known by the id the session gave it.
#pragma once

#include <cstdio>
#include <string>

#include "netgame/setup/net_game_setup.h"
#include "platform/types.h"

struct SimNetTransport {
    std::string kind;    // "ipx", "serial" or empty (UDP)
    std::string device;  // the serial line's device
};
extern SimNetTransport Sim_Net_Transport;

// Meets the others (at most 60 seconds) and fits the set-up to the
// transport: the IPX addresses of the slots, or the session's player ids
// found by the players' names ("machineK"). Sets the transport, its send
// hooks and the local player's id: false with the reason on err.
bool Sim_Net_Meet(u32 machine, NetGameSetup* setup, std::FILE* err);
// Once the battle runs, the room's session gives way to the IPX socket.
void Sim_Net_Battle_Started();
// The threads end and the transport closes.
void Sim_Net_Close();
