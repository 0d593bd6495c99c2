// The skirmish set-up room's data and rules: preparing the local block for a
// chosen map, placing the local player, unique colours, the game type change
// with MAP SETTING, the start rule and handing the set-up to the game. The
// screen shows rows through LocalRoom_Display.
#pragma once

#include "netgame/room/room_tables.h"
#include "netgame/setup/local_setup.h"

// The skirmish's player choice: closed or computer.
extern const char Player_Kind_Names[PLAYER_KIND_COUNT][VALUE_TEXT_SIZE];

// The rows shown by the room; row 8 stays closed.
constexpr i32 LOCAL_ROOM_ROWS = 8;

// The screen's part of the rules. Empty pointers do nothing.
struct LocalRoomDisplay {
    // Shows the row's five controls from the slot's data.
    void (*showRow)(i32 row) = nullptr;
    // Applies the row enable rule to the row's controls.
    void (*enableRow)(i32 row, i32 gameType) = nullptr;
};
extern LocalRoomDisplay LocalRoom_Display;

// The row's controls, as bits of the enable mask.
enum LocalRoomControl : u32 {
    ROW_COLOUR = 1,
    ROW_PLAYER = 2,
    ROW_FACTION = 4,
    ROW_TEAM = 8,
    ROW_READY = 16,
    ROW_ALL = 31
};
// Which of the row's controls may be changed under the game type.
u32 LocalRoom_RowEnableMask(i32 row, i32 gameType);

// Prepares the block for the map chosen on the custom game screen: its path,
// its file name and the player's name (both as chosen there).
void LocalRoom_Prepare(const char* mapPath, const char* mapFile, const char* playerName);
// Leaving without a start: clears the block, all nine slots closed.
void LocalRoom_Leave();

// 1: the slot takes the map start's faction and team (-1 when the start is
// missing or unused), colour 8 and ready 0.
i32 LocalRoom_ApplyMapStart(i32 row);
// The smallest colour 0..7 no slot 0..limit-1 but row holds; 8 when none.
i32 LocalRoom_FreeColor(i32 limit, i32 row);
// 1 when a game may start.
i32 LocalRoom_CanStart();
// Places a copy of record in slot (-1: the first open one) as a human; the
// slot used, or -1. A record with a wrong version word is fatal.
i32 LocalRoom_PlacePlayer(const NetSlot* record, i32 slot);

// The player picked a colour for a row: the colour the row takes (a colour
// another row holds gives the first free one).
i32 LocalRoom_PickColour(i32 row, i32 colour);
// The player picked entry v of the game type list; 0 when the change was
// refused and the control must show the old type again, else 1.
i32 LocalRoom_ChangeGameType(i32 v);
// Hands the set-up to the game and begins the session (fatal when it
// cannot start).
void LocalRoom_HandOver();
