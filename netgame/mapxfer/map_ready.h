// Who holds the map: one entry per slot of the set-up block, set when a
// player reports the host's map (message 25) and by the host for itself,
// cleared with the slot. The host's Start waits until every player holds it.
#pragma once

#include "platform/types.h"

constexpr i32 MAP_READY_SLOT_COUNT = 9;
// Only the eight room rows are ever filled.
constexpr i32 MAP_READY_ROWS = 8;
// The warning report of a player marked who holds no used entry.
constexpr i32 REPORT_MAP_MARK_UNUSED = 7773145;
constexpr i32 MAP_MARK_REPORT_LINE = 484;

struct MapReadySlot {
    u8 used;
    u8 mapReady;
    u8 active;
    i32 playerId;
};
extern MapReadySlot Map_Ready_Slots[MAP_READY_SLOT_COUNT];

// Every entry cleared: the room is created.
void Clear_Map_Ready_Slots();
// Slot index 0..7 (others are ignored): on fills the entry (ready only for
// the host's own id on the host), off clears it.
void Set_Map_Ready_Slot(i32 index, i32 playerId, i32 on);
// Message 25: the first entry holding the player is marked ready.
void Mark_Player_Map_Present(i32 playerId);

// Some entry holds the player with the map, active.
i32 MapXfer_IsPlayerReady(i32 playerId);
// Every used entry holds the map, active.
i32 MapXfer_AllSlotsReady();
// The Start condition: over the TCP link every used entry; otherwise every
// player of the session (at least one).
i32 MapXfer_AllPlayersHaveMap();
