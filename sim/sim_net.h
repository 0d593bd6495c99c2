// The runner as one machine of a network game (--net): the set-up message
// every machine takes, the battle it builds, and the run on the system
// clock, the lockstep deciding when each tick runs. The local team's
// scripted orders are given the way its player gives orders; each tick
// prints the digest of what every machine shares, the end report adds the
// outgoing ring's peak ("ring peak N"), and the error reports the game
// sends go to standard error.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "sim/sim_options.h"

// The set-up message of the file: false with the reason in *error when it
// is no whole type-1 message, or its slot `machine` is no human player's.
bool Load_Net_Setup(const std::string& path, u32 machine, std::vector<u8>* message,
                    std::string* error);

// After the engine and the data: a network game on the map with the
// socket opened at TORV_NET_ADDRESS and the set-up taken as a joined
// machine takes it, then the map's world and units: false with the reason
// on err. The players are named for their slots ("machine0" ...).
bool Sim_Net_Battle(const std::string& map, u32 machine, const std::vector<u8>& setup,
                    std::FILE* err);

// The orders of the tick that the local team gives: those naming a live
// unit of the local team and, for an attack, a live target, the runs of
// one code, delivery, target and point in one list each, to execute at the
// lockstep's frame. *next moves past the tick's orders.
void Issue_Net_Orders(const std::vector<Cmd>& orders, std::size_t* next, u32 tick);

// Removes here the first live unit of the next team after the local one
// that has one: its index, or -1 when no other team has a live unit.
i32 Desync_Remove_Unit();
// The desync of --desync-at, before the pass of the tick that is due: the
// unit removed, and the line that tells it on err (program: who tells).
void Desync_Now(const char* program, std::FILE* err);

// The whole run of --net: the exit status of Run_Sim.
int Run_Sim_Net(const SimOptions& options, std::FILE* out, std::FILE* err);
