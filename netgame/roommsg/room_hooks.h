// What the game room's messages need from the room screen, the map transfer
// and the transport. Empty hooks do nothing, find no map, and know no host
// but the one in row 0.
#pragma once

#include "netgame/setup/net_room_bindings.h"
#include "platform/types.h"

// What a guest's check of the host's map found.
enum RoomMapCheck : i32 { ROOM_MAP_MISSING = 0, ROOM_MAP_MATCHES = 1, ROOM_MAP_DIFFERS = 2 };

// The room board's results.
constexpr i32 ROOM_RESULT_LEFT = 1002;

struct NetRoomHooks {
    // The screen: one binding's exchange between control and field.
    void (*exchange)(const NetRoomBinding& binding, i32 direction, i32 redraw) = nullptr;
    // The screen: the row's controls enabled for who holds it.
    void (*rowAccess)(i32 slot) = nullptr;
    // The screen: a room chat line (system texts take their own colour);
    // the list keeps under 30 lines.
    void (*chatLine)(const char* text, i32 system) = nullptr;
    // The screen: the room board closes with the result; the leave reason
    // is already set. A text, when there is one, goes to the error box.
    void (*closeRoom)(i32 result, const char* text) = nullptr;
    // The transport: the session host's player id (0: unknown).
    i32 (*hostPlayerId)() = nullptr;
    // The map transfer: a slot's map state is filled or cleared.
    void (*setMapReadySlot)(i32 slot) = nullptr;
    void (*clearMapReadySlot)(i32 slot) = nullptr;
    // The map transfer: the checksum the host's settings name is expected,
    // and what the local map folder holds of the settings' map (whose name
    // of size bytes it may rewrite to the local file's).
    void (*expectChecksum)(u32 checksum) = nullptr;
    RoomMapCheck (*checkMap)(char* mapName, i32 size, u32 checksum) = nullptr;
    // The command-line arena mode against the online service.
    i32 (*arenaJoin)() = nullptr;
};
extern NetRoomHooks Net_Room_Hooks;

// The session host's player id: the transport's, else the host's own id on
// the host, else the human in row 0; 0 when none is known.
i32 Net_Room_Host_Id();

// Closes the room board (result 1002) with the leave reason; a text goes to
// the error box.
void Net_Room_Close(i32 reason, const char* text);
