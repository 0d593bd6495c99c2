// The skirmish's set-up block: nine slots and one settings record with the
// network block's layout, kept here so that the game start and the team code
// below the screens can read what the skirmish room prepared.
#pragma once

#include "netgame/setup/net_setup_records.h"

// Both always return the same static records.
NetSlot* Get_Local_Slot_Table();
NetGameSettings* Get_Local_Game_Settings();
// The map start list of the skirmish room's chosen map.
MapPlayerStarts* Get_Local_Map_Starts();

// Program-start contents: everything 0 but the sides masks, which are 7.
void LocalSetup_Init();
// Zeroes the nine slots, the settings and the start list.
void LocalSetup_Clear();

// Resets a slot to state s: colour 8, player id 0, name's first byte 0,
// faction, team and ready 0, and the version word; the address, node, the
// rest of the name and the sides mask keep their contents.
void Reset_Net_Slot(NetSlot* slot, i32 state);
