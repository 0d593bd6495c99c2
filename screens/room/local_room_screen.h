// Screen 37, the skirmish set-up room: eight player rows (colour, player,
// faction, team, ready), the map's data, the game speed, type and clock
// option, start and back. Every editable control is bound to one field of
// the local set-up block; the exchange functions copy between them.
#pragma once

#include "netgame/room/room_controls.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"
#include "ui/exchange/data_exchange.h"

class Control;

constexpr i32 SCREEN_LOCAL_ROOM = 37;

// Entry 5n + k: row n's colour, player, faction, team and ready (k = 0..4)
// for rows 0..7; 40..44 a ninth row's room; 45.. the settings controls.
constexpr i32 ROOM_BINDING_COUNT = 61;
constexpr i32 ROOM_ROW_CONTROLS = 5;
constexpr i32 ROOM_SETTINGS_FIRST = 45;
struct LocalRoomBindingTable {
    BindingEntry entries[ROOM_BINDING_COUNT];
    i32 live;
};
extern LocalRoomBindingTable LocalRoomBindings;

// The screen table's create and exit functions; the argument is not used.
Control* Create_Local_Game_Room_Panel(i32 argument);
i32 Flush_Local_Game_Room_Panel();
// The board's init callback: 0 when it lacks its containers.
i32 LocalRoom_InitBoard(const ControlDesc* descriptor, Control* board);
i32 LocalRoom_OnControl(const InputEvent* event, Control* control, i32 code);
i32 LocalRoom_OnSpeedSlider(const InputEvent* event, Control* control, i32 code);

// One exchange (read 1: control to data); 0 for a null data pointer.
i32 LocalRoom_Exchange(Control* control, void* data, i32 size, i32 read);
// Every bound, dirty entry; 0 when the bindings are not live.
i32 LocalRoom_ExchangeAll(i32 read);
// The first entry bound to the id, redrawn when asked; 0 when the bindings
// are not live, 1 (doing nothing) for an id without an entry.
i32 LocalRoom_ExchangeById(u16 id, i32 read, i32 redraw);
void LocalRoom_ExchangeRow(i32 row, i32 read, i32 redraw);
// The row enable rule on the row's five controls (rows 0..7).
void LocalRoom_EnableRow(i32 row, i32 gameType);
// Disables the row's colour, faction, team and ready controls and shows
// their fields reset (colour 8, the others 0).
void LocalRoom_ResetRow(i32 row);

// Registers screen 37 and fills the set-up rules' display hook.
void Install_LocalRoom();
