// The packed command list: the commands of one code issued at once for up to
// 32 actors, as they travel to every machine and wait in its queue.
#pragma once

#include "platform/types.h"

struct Cmd;

constexpr i32 CMD_LIST_MAX_COMMANDS = 32;
constexpr i32 CMD_LIST_HEADER_SIZE = 11;
// The room of one list in a queue entry or an output slot; the largest list
// (32 actors and a 10-byte tail) is 85 bytes.
constexpr i32 CMD_LIST_ROOM = 111;
constexpr i32 CMD_LIST_MAX_SIZE = 85;
// The code of an empty list slot: no actors, no tail.
constexpr i32 CMD_LIST_VOID_CODE = 100000;

// Header offsets.
constexpr i32 CMD_LIST_N = 0;
constexpr i32 CMD_LIST_ISSUER = 1;
constexpr i32 CMD_LIST_TICK = 2;
constexpr i32 CMD_LIST_KIND = 6;
constexpr i32 CMD_LIST_CODE = 7;

// Unpacking may add one command per actor (4006, 4011).
constexpr i32 CMD_UNPACK_ROOM = 2 * CMD_LIST_MAX_COMMANDS;

i32 CmdList_Count(const u8* list);
i32 CmdList_Issuer(const u8* list);
i32 CmdList_Tick(const u8* list);
i32 CmdList_Code(const u8* list);

// 1 for categories whose packed form carries the actor list.
i32 Cmd_HasActorList(i32 code);
// The byte size of the list from its header.
i32 Cmd_PacketSize(const u8* list);
// Packs n commands of one code (n <= 32) into out (room for CMD_LIST_ROOM).
void Cmd2CmdList(const Cmd* cmds, u8* out, i32 n);
// Copies the header, actors and tail, nothing beyond the packed size.
void CopyCmdList(u8* destination, const u8* source);
void ClearCmd(Cmd* cmd);
// A fresh empty list slot: header zero, code CMD_LIST_VOID_CODE.
void CmdList_SetVoid(u8* list);

// Unpacks a list of size bytes (the bytes received or the room it lies in)
// into out (room for CMD_UNPACK_ROOM commands), spreading destinations and
// adding the commands of the exchange codes. 1 with the count, or 0 with
// count 0 when the list is refused: it runs past size, n is above 32, the
// category or delivery kind is unknown, an instance index is outside the
// table, an actor is missing, no unit or named twice, a team or machine
// number is not in the game, a definition id to make a unit of names no kind
// that is made (Is_Made_Kind), a target whose position is taken is missing, or a
// spread destination is off the map. Nothing is spread
// or changed for a refused list.
i32 CmdList2Cmd(Cmd* out, const u8* list, i32 size, i32* count);

// 1 for a kind a command may make: a unit or structure kind the
// definitions hold, or the map marker (1990), which has no definition.
i32 Is_Made_Kind(i32 id);

// 1 when any of n unpacked commands names a missing object: for codes that
// are not always valid, the actor of categories 2 to 10 and 12 must exist
// and be a unit, param1 of the targeted categories and param3 of category 7
// must exist.
i32 IsCmdListInvalid(const Cmd* cmds, i32 n);

// What unpacking asks of the layers above it. Empty, destinations stay
// where the list put them.
struct CmdListHooks {
    // Spreads the common destination of n commands over their actors.
    void (*filterDestination)(Cmd* cmds, i32 n) = nullptr;
};
extern CmdListHooks Cmd_List_Hooks;
