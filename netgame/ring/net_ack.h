// Acknowledgements of command blocks: each live machine's highest
// acknowledged sequence, and the release of the blocks every live machine
// has. While the machine is leaving the game nothing is released.
#pragma once

#include "platform/types.h"

// The acknowledged sequence of a dropped machine: it never holds blocks back.
constexpr u32 NET_ACK_DROPPED = 2147483646;

// From the first word of a type-2 report of machine m.
void NetNoteAck(u32 sequence, i32 machine);
// A type-4 message from machine m.
void NetOnCommandAck(const u8* message, i32 machine);
void NetDropMachine(i32 machine);
// Whether machine m, whose acknowledged sequence was before, keeps up with
// this machine's blocks: it now acknowledges more, or all that were sent.
// Only then is it heard from: a machine that reports its frames but never
// acknowledges holds the game as surely as a silent one.
bool Net_Acks_Keep_Up(i32 machine, u32 before);
