// The ping pictures of the room's rows: a level 0..4 from each human
// player's round-trip time, refreshed once a second.
#pragma once

#include "platform/types.h"

class Control;

// Levels: none, below 200 ms, below 400, below 999, exactly 999 (lost).
constexpr i32 PING_LEVEL_NONE = 0;
constexpr i32 PING_LEVEL_LOST = 4;
constexpr u32 PING_LOST_MS = 999;

// The level a round trip gives, or the old level for a time the table does
// not place (above 999).
i32 Ping_Level(u32 roundTrip, i32 old);
// The ping pictures and hero marks of the board (null: none), all at level
// 0 and hidden, and the refresh clock restarted.
void Room_Ping_Bind(Control* board);
void Room_Ping_Reset();
// The level row i shows.
i32 Room_Ping_Level(i32 row);
// Refreshes once more than a second of the engine clock has passed.
void Room_Ping_Tick();
