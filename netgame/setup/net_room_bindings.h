// The room's binding table: which control id stands for which field of the
// set-up block. The ids are the keys of the control-value message, so the
// map is part of the protocol. The room screen attaches its controls and
// performs the exchange through the room hooks.
#pragma once

#include "platform/types.h"

constexpr i32 NET_ROOM_BINDING_COUNT = 63;

// Control ids.
constexpr u16 ROOM_ID_COLOUR = 1300;
constexpr u16 ROOM_ID_PLAYER = 1310;
constexpr u16 ROOM_ID_FACTION = 1320;
constexpr u16 ROOM_ID_TEAM = 1330;
constexpr u16 ROOM_ID_READY = 1340;
constexpr u16 ROOM_ID_CHAT = 1200;
constexpr u16 ROOM_ID_MAP_TITLE = 1370;
constexpr u16 ROOM_ID_MAP_SIZE = 1371;
constexpr u16 ROOM_ID_PLAYER_COUNT = 1372;
constexpr u16 ROOM_ID_GAME_TYPE = 1373;
constexpr u16 ROOM_ID_RESERVED = 1374;
constexpr u16 ROOM_ID_SPEED = 1375;
constexpr u16 ROOM_ID_FIRST_OPTION = 1376;
constexpr u16 ROOM_ID_LAST_OPTION = 1385;
constexpr u16 ROOM_ID_LATENCY = 1023;

// Exchange directions.
constexpr i32 ROOM_FIELD_TO_CONTROL = 0;
constexpr i32 ROOM_CONTROL_TO_FIELD = 1;

struct NetRoomBinding {
    u16 control;
    // The field in the set-up block; null for the chat list.
    void* data;
    i32 size;
    i32 dirty;
};

// Fills the table with the block's fields; every entry clean.
void Net_Room_Bind_Fields();
NetRoomBinding* Net_Room_Binding(i32 entry);
// The first entry of the id, or null.
NetRoomBinding* Net_Room_Binding_Of(u16 control);

// A received value for a control: 1 when a bound field took it.
i32 Apply_Control_Value(u16 control, const u8* value, i32 length, i32 redraw);
// The exchange of one control, of a slot's five, or of every dirty entry.
void Refresh_Slot_Control(u16 control, i32 direction, i32 redraw);
void Refresh_Slot_Row(i32 slot, i32 direction, i32 redraw);
void Refresh_Dirty_Room_Controls(i32 direction);
// Marks the eighteen settings entries dirty.
void Mark_Room_Settings_Dirty();
