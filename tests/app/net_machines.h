// Machines of a network game as torv-sim processes over loopback: the
// set-up message they share, the processes run side by side, and what
// each printed, read back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"
#include "tests/support/child_process.h"

namespace net_machines {

// The set-up message of a game of `players` humans, machine k (player id
// 101 + k) known to the others at knownAddress[k] (an IPv4 text) on the
// game port: speed and latency level as given, the game stamp (and so the
// seed) as given.
std::vector<u8> Setup_Message(const std::vector<std::string>& knownAddress, u32 stamp, u32 speed,
                              u32 latency);

// One process of the run: its arguments, the variables it gets (in place
// of this process's of the same name; an empty value unsets one) and the
// folder it starts in (empty: this process's).
struct Process {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string folder;
};

// Machine k of NET4.MAP with its scripted orders: the installation in
// demoFolder, the set-up message in setupFile, the battle starting at
// startAt (ms since 1970), on the headless backend at its own address.
Process Net4_Machine(const std::string& demoFolder, const std::string& setupFile, u32 ticks, int k,
                     const std::string& startAt, const std::string& ownAddress);

// The machine starts its battle once the file start is there instead of at
// its --start-at: once in the game it makes start.K (K its machine).
void Start_When(Process* p, const std::string& start);
// Makes the file start once machines 0 to count - 1 are all in the game: a
// watch of Run_Together's that starts them together however long each took
// to load.
void Start_When_All_In(const std::string& start, std::size_t count);

// Runs the program's processes side by side until each ends, or kills
// those left after limitSeconds (status then the signal). Output goes
// through files in folder.
std::vector<ChildResult> Run_Together(const std::string& program,
                                      const std::vector<Process>& processes,
                                      const std::string& folder, int limitSeconds);
// The same, calling watch every pass with the processes' ids while any
// runs (the out files as they grow are in folder/machineK.out).
std::vector<ChildResult> Run_Together(
    const std::string& program, const std::vector<Process>& processes, const std::string& folder,
    int limitSeconds, const std::function<void(const std::vector<int>& pids)>& watch);
// The same, starting the processes one after another: process k once
// mayStart(k) is true (asked every pass until it is); one not started yet
// has the id 0 in watch's list.
std::vector<ChildResult> Run_Together(
    const std::string& program, const std::vector<Process>& processes, const std::string& folder,
    int limitSeconds, const std::function<void(const std::vector<int>& pids)>& watch,
    const std::function<bool(std::size_t k)>& mayStart);

// What a machine printed: its digest by tick and its end report's lines.
struct Printed {
    std::map<u32, std::string> digests;
    std::vector<std::string> report;
    std::string Result() const;  // the "result ..." line, or empty
};
Printed Read_Printed(const std::string& out);

// The ticks every run printed a digest for on which two of them differ,
// at most a few.
std::vector<u32> Differing_Ticks(const std::vector<const Printed*>& runs);
// The ticks all runs printed.
u32 Common_Ticks(const std::vector<const Printed*>& runs);

}  // namespace net_machines
