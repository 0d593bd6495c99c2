// The runner's command line: torv-sim --data DIR (--map NAME | --load FILE)
// --ticks N [--seed S] [--local T] [--orders FILE] [--save-at T FILE] [--view
// [--png-at T FILE]]. A loaded game saved at its own tick is saved before any
// tick runs. --local makes the map's player T (0 by default) the local team
// of a new battle, as on that player's machine of a network game. --view
// draws the battle as the local team sees it: in a window at 24 ticks a
// second, or, with --png-at, without one, writing the screen after tick T as
// a PNG file. --record FILE keeps, with --view, what the player did each
// tick in an input record (and the printed digests in FILE.digests);
// --intro plays, with --view, the installation's intro movie before the
// first tick. --replay FILE runs such a record again without a window, on the
// installation given by --data, and prints what the live run printed.
// --skirmish plays a new battle as a skirmish against the computer: random
// starts, the neutral horses, every team but the local one a computer
// player whose planner runs from the start, no mission triggers.
// --net SETUP --machine K plays machine K of a network game over UDP: SETUP
// is the game set-up message every machine takes (its slot K the player of
// this machine), the socket is bound where TORV_NET_ADDRESS says, the
// battle is on the map's own team set-up and starts at --start-at (the
// system clock's milliseconds since 1970; at once without it), on the
// system clock; the orders of K's team are given as its player gives them.
// --desync-at T removes, on this machine only, another team's unit before
// tick T.
// --transport ipx plays it over the IPX stand-in: machine 0 hosts a session
// on the session layer, the others find and join it, and the battle's
// datagrams travel on the IPX socket. --transport serial DEVICE plays two
// machines over a serial line at DEVICE, the battle too on the session
// layer. Without it the game room is skipped and the battle is on UDP.
// --drop-now has the player of a network machine press the waiting screen's
// drop button as soon as it lists a silent player.
#pragma once

#include <string>

#include "platform/types.h"

struct SimOptions {
    std::string data;    // the installation folder
    std::string map;     // a map file of the installation (Map/NAME when no folder is given)
    std::string orders;  // the orders file, or none
    std::string load;    // a saved game to go on from
    std::string saveFile;
    u32 ticks = 0;  // the run ends after this tick
    u32 seed = 1;
    u32 localTeam = 0;  // the map's player whose machine this is
    u32 saveAt = 0;     // 0: no save
    bool view = false;
    bool intro = false;  // the intro movie before the first tick (with --view)
    bool skirmish = false;
    u32 pngAt = 0;  // 0: no picture
    std::string pngFile;
    std::string record;  // the input record to write, or none
    std::string replay;  // the input record to run, or none
    std::string net;     // the game set-up message of a network game, or none
    u32 machine = 0;     // with net: this machine's slot
    u64 startAt = 0;     // with net: when the battle starts (ms since 1970), 0 at once
    // With net: this machine, once in the game, makes the file START.K (K
    // its machine) and starts when the file START is there.
    std::string startWhen;
    u32 desyncAt = 0;          // with net: 0 none, else the tick another team's unit goes here
    std::string transport;     // with net: "ipx", "serial" or none (UDP)
    std::string serialDevice;  // with --transport serial: the line's device
    bool dropNow = false;      // with net: the waiting screen's drop button is pressed
};

inline constexpr const char SIM_USAGE[] =
    "usage: torv-sim --data DIR (--map NAME | --load FILE) --ticks N [--seed S]\n"
    "                [--local T] [--skirmish] [--orders FILE] [--save-at T FILE]\n"
    "                [--view [--intro] [--png-at T FILE] [--record FILE]]\n"
    "       torv-sim --data DIR --replay FILE\n"
    "       torv-sim --data DIR --map NAME --ticks N --net SETUP --machine K\n"
    "                [--orders FILE] [--start-at MS | --start-when FILE] [--desync-at T]\n"
    "                [--transport ipx | --transport serial DEVICE] [--drop-now]\n";

// false with the reason in *error for a command line that is not one.
bool Parse_Sim_Options(int argc, const char* const* argv, SimOptions* out, std::string* error);
