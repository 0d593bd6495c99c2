// How command lists reach the machines' queues: the local issuing path,
// a received command block, and the scripted orders of the battle runner.
#pragma once

#include "platform/types.h"

struct Cmd;

// Queues each list of a command block's payload (a count byte, then the
// lists back to back) of size bytes into the machine. The payload is outside
// input: a list that runs past it, holds more than 32 commands, or is due
// before the machine's frame or before the list queued ahead of it, or that
// finds the queue full, is dropped and its sender reported; the rest of the payload is still read
// when the list's own size is known.
void Queue_Net_Command_Batch(i32 machine, const u8* payload, i32 size);

// Packs n commands of one code and queues the list into the machine of the
// first actor's team, the issuer byte set to it: the path of scripted orders.
// 0 when n is 0 or above 32, the actor is missing, its team has no machine
// or that machine's queue is full (a script is outside input: never fatal).
i32 Queue_Team_Commands(Cmd* cmds, i32 n);

// Sets every closed machine's frame counter (the local command frame).
void Machines_SetClosedFrames(u32 frame);
// The per-tick step: outside network games the closed machines' frame is the
// game tick; then every machine runs its due lists.
void Machines_Tick();

// Points the command layer's issuing services, the shell's per-tick step and
// the game information's loader at the machines.
void Install_Machines();
