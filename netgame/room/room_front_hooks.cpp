/*
 * Answers the room's questions through optional function pointers; an unset one gives guest or
 * TCP/IP, hence no lobby game.
 */
#include "netgame/room/room_front_hooks.h"

RoomFrontHooks Room_Front_Hooks;

bool Room_Is_Host() {
    return Room_Front_Hooks.hosting && Room_Front_Hooks.hosting() != 0;
}

i32 Room_Connection_Kind() {
    return Room_Front_Hooks.connectionKind ? Room_Front_Hooks.connectionKind() : ROOM_CONNECT_TCPIP;
}

bool Room_Is_Lobby_Game() {
    return Room_Connection_Kind() == ROOM_CONNECT_ONLINE;
}
