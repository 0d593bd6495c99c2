// What the game room keeps beside the set-up block: whether its panel exists
// and its controls are bound, the leave reason, the join error of a
// command-line join, the diagnostic texts and the map's start list.
#pragma once

#include "netgame/setup/net_setup_records.h"
#include "platform/types.h"

constexpr i32 NET_ROOM_TEXT_SIZE = 256;

// Why the room was left.
enum NetRoomLeaveReason : i32 { LEAVE_NONE = 0, LEAVE_KICKED = 1, LEAVE_GAME_CLOSED = 2 };

// Join errors kept after a command-line join.
constexpr i32 JOIN_ERROR_REFUSED = -1;
constexpr i32 JOIN_ERROR_FULL = -3;
constexpr i32 JOIN_ERROR_NO_PLAYER_ID = -4;

struct NetRoomState {
    // The room panel exists (chat needs only this).
    i32 panelExists = 0;
    // The panel has bound its controls: the room's messages act.
    i32 open = 0;
    i32 leaveReason = LEAVE_NONE;
    // Set when the program was started with the command-line join.
    i32 commandLineJoin = 0;
    char setupTrace[NET_ROOM_TEXT_SIZE] = {};
    char removedMapName[NET_ROOM_TEXT_SIZE] = {};
};
extern NetRoomState Net_Room;

// The map's start list, rebuilt by the host when it creates the room.
MapPlayerStarts* Get_Net_Map_Starts();

// Room creation and every close but a game start: the block zeroed, the
// nine slots open, both texts "N/A".
void Net_Room_Reset_Block();
// Appends a token to the set-up trace; what does not fit is cut.
void Append_Setup_Trace(const char* token);
// "[", the slot index, then "O]" (taken) or "X]" (freed or refused).
void Append_Slot_Trace(i32 slot, char mark);

// The error of the last refused command-line join, written atomically.
void Set_Room_Join_Error(i32 error);
i32 Get_Room_Join_Error();
