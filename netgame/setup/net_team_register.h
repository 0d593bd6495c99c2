// The battle's teams of a network game from the game slot table: one team
// set-up record per computer or human slot (or, on maps with their own team
// set-up, the map's records taken over by the slots' players), then the
// neutral team. Colours are resolved here: a slot keeps the colour number it
// was first to name, others take the lowest one unclaimed.
#pragma once

#include "platform/types.h"

struct NetSlot;

constexpr i32 NET_COLOUR_COUNT = 9;
// The colour of each colour number 0..8.
extern const u32 Net_Colour_Table[NET_COLOUR_COUNT];

// Resolves the colour numbers of the visited slots (state 3 or 4, or every
// slot up to count when all is set) in place.
void Net_Resolve_Colours(NetSlot* slots, i32 count, bool all);

// Registers every computer and human slot 0..7 and the neutral team: 1.
// ports holds each slot's datagram port.
i32 Net_Register_Slot_Teams(NetSlot* slots, const u16* ports, i32 localPlayerId);
// Registers the map's records 0..count-2 with the slots' players: 1, or 0
// when the map has no team set-up. A human in a slot the map keeps for a
// computer is fatal.
// Whether no human of the slots falls on a record the map keeps for a
// computer (false also when the map has no team set-up).
bool Net_Map_Teams_Fit(const NetSlot* slots);
i32 Net_Register_Map_Teams(NetSlot* slots, const u16* ports, i32 localPlayerId,
                           const char* mapName);
