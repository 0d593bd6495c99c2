// The network game's set-up block: nine slots and the settings the game room
// agrees on, read again by the network start and the result report.
#pragma once

#include "netgame/setup/net_setup_records.h"

NetSlot* Get_Net_Slot_Table();
NetGameSettings* Get_Net_Game_Settings();
// The settings' first field: the map file name.
const char* Get_Net_Map_Name();
