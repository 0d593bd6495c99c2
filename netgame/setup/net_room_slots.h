// The game room's operations on the network set-up block's slots: the
// standard slot contents, players joining, leaving and updated by the host,
// and the questions the room and the game start ask of the slots. Each takes
// the set-up lock.
#pragma once

#include "netgame/setup/net_setup_records.h"
#include "platform/types.h"

// What a non-human slot's name holds in its first four bytes.
constexpr i32 SLOT_NAME_OPEN = 0;
constexpr i32 SLOT_NAME_CLOSED = 1;
constexpr i32 SLOT_NAME_COMPUTER = 2;

// Results of a join.
constexpr i32 NET_JOIN_REFUSED = -1;
constexpr i32 NET_JOIN_FULL = -3;
constexpr i32 NET_JOIN_NO_SIDE = -5;

constexpr i32 NET_ROOM_ROWS = 8;
constexpr const char* TEXT_VERSION_MISMATCH =
    "Version mismatch! Please use same version of torv.exe\n";

// The standard contents; the allowed sides are left alone, an open slot
// also loses its address and node.
void Write_Open_Slot(NetSlot* slot);
void Write_Closed_Slot(NetSlot* slot);
void Write_Computer_Slot(NetSlot* slot);

// Slots a join may take: 8 before the settings are valid, else the map's
// player count capped at 8.
i32 Usable_Slot_Count();

// Places a human's record in slot index (-1: the first fitting open slot):
// the slot, or NET_JOIN_REFUSED, NET_JOIN_FULL, NET_JOIN_NO_SIDE.
i32 Add_Net_Player(const NetSlot& record, i32 index);
// The host's update of a slot that holds no human (or a human's record):
// the slot, or -1. Another build's record closes the room with the
// version text.
i32 Apply_Slot_Update(const NetSlot& record, i32 index);
// The slot becomes open when a human held it; its map state is cleared and
// the row shown again. The index.
i32 Remove_Net_Player_Slot(i32 index);
// The first slot holding the player: its index, -1 when none, 0 when the
// room is not open.
i32 Remove_Net_Player_By_Id(i32 playerId);
// Slot i takes map start i's faction and team (-1 when missing), colour 8
// and ready 0.
void Set_Slot_From_Map_Start(i32 index);

// Open and human slots among the usable ones (0 before the settings).
i32 Count_Open_Human_Slots();
// At least two sides among the usable slots' humans and computers.
i32 Has_Two_Sides();
// The first colour 0..7 the first min(count, 8) slots but skip do not use;
// 8 when all are used.
i32 Find_Free_Colour(i32 count, i32 skip);
// The name of the first of slots 0..7 holding the player, or null.
const char* Find_Net_Player_Name(i32 playerId);
// " 0:NAME(O)" and so on for every human slot, built afresh on each call.
const char* Make_Player_List_Text();
