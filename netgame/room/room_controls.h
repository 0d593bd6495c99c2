// Control ids the game rooms share (the skirmish room and the network game
// room bind the same ids to the same set-up fields; message 8 carries them),
// and what an id tells about its row.
#pragma once

#include "platform/types.h"

constexpr u16 ID_ROOM_START = 1000;
constexpr u16 ID_ROOM_WINDOW = 1001;
constexpr u16 ID_ROOM_BACK = 1002;
constexpr u16 ID_ROOM_LIST = 1200;
constexpr u16 ID_ROOM_PLAYERS = 1201;
constexpr u16 ID_ROOM_SETTINGS = 1202;
constexpr u16 ID_ROW_COLOUR = 1300;
constexpr u16 ID_ROW_PLAYER = 1310;
constexpr u16 ID_ROW_FACTION = 1320;
constexpr u16 ID_ROW_TEAM = 1330;
constexpr u16 ID_ROW_READY = 1340;
constexpr u16 ID_ROW_LAST = 1349;
constexpr u16 ID_MAP_NAME = 1370;
constexpr u16 ID_MAP_SIZE = 1371;
constexpr u16 ID_MAP_PLAYERS = 1372;
constexpr u16 ID_GAME_TYPE = 1373;
constexpr u16 ID_RESERVED_SETTING = 1374;
constexpr u16 ID_GAME_SPEED = 1375;
constexpr u16 ID_ROOM_LATENCY = 1023;
constexpr u16 ID_FIRST_OPTION = 1376;
constexpr u16 ID_GAME_CLOCK = 1381;
constexpr u16 ID_NET_DEFEAT = 1383;
constexpr u16 ID_LAST_OPTION = 1385;

// Options 1376..1385 shown by a check box (the others are numbers).
bool Room_Option_Is_Box(u16 id);

// For ids 1300..1349: the row (id mod 10 from 1300) and the group (the id of
// row 0's control of that kind); false for other ids.
bool Room_Row_Control(u16 id, i32* row, i32* group);
