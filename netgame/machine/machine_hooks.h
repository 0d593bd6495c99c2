// What executing the machines' command lists calls of the layers that come
// later: the consistency vote, the teams' rules and effects, the duel screens
// and the network session. Each owner fills its hooks at start-up. Empty, a
// team may command only its own units, no team is defeated, and the
// commands they run do nothing.
#pragma once

#include "platform/types.h"

struct Cmd;

struct MachineHooks {
    // A list from machine suspect would not unpack or named missing objects.
    void (*informCheater)(i32 suspect, i32 code) = nullptr;
    // The network-level codes 2002, 2003, 5016, 5017, 11002, 11003, 11004
    // and 11005, run for the machine whose list holds them.
    void (*runNetCommand)(i32 machine, const Cmd* cmd) = nullptr;
    // The checked codes whose owners live above: 2005, 2006, 2007, 5014,
    // 5023, 5024, 5025, 6017 and 11000 (the actors of 5014 and 6017 are
    // units the sender may command).
    void (*runGameCommand)(i32 machine, const Cmd* cmd) = nullptr;
    // 11001 for the local machine: the partner of a pending transfer.
    void (*setTransferPartner)(i32 machine) = nullptr;
    // The network session: the local player's id, the reset of its session
    // values when a machine is made, and the error-report channel (each
    // report with the code that names where it came from).
    i32 (*localPlayerId)() = nullptr;
    // The transport of the session (3 TCP/IP, 4 IPX); empty: none.
    i32 (*currentTransport)() = nullptr;
    void (*resetSession)() = nullptr;
    void (*sendErrorReport)(i32 code, const char* text) = nullptr;
};
extern MachineHooks Machine_Hooks;

// Whether the team of number sender may command units of team n: its own,
// or in the shared-control mode an allied human team that is allied back.
i32 Team_MayCommand(i32 sender, i32 n);
