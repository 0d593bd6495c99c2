// What both game rooms read of the chosen map before the room opens: its
// size and its player starts.
#pragma once

#include "netgame/setup/net_setup_records.h"

// Reads the header of settings->mapPath (default extension "MAP"): width
// (the file's column count x 2), height, and the start list with the player
// count (starts of kinds 0 and 1). 0 when the file does not open (nothing
// changed); a file too short for its header leaves width, height and the
// player count as they were.
i32 Read_Room_Map(NetGameSettings* settings, MapPlayerStarts* starts);

// Copies at most size - 1 bytes of text (null: none), upper-cased and
// terminated.
void Copy_Upper_Text(char* out, const char* text, i32 size);
