// The host screens of the four connection kinds: 19 (IPX), 41 (modem), 38
// (serial cable), 39 (TCP/IP). Each lists the map folder's maps and takes a
// game name; its start button hosts the game and leads to the game room.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 TEXT_GAME_NAME_LABEL = 4507;
// Status texts of a failed step and captions of the wait box, per kind.
constexpr i32 TEXT_STATUS_IPX = 28118, TEXT_WAIT_IPX = 28119;
constexpr i32 TEXT_STATUS_MODEM = 28120, TEXT_WAIT_MODEM = 28121;
constexpr i32 TEXT_STATUS_SERIAL = 28122, TEXT_WAIT_SERIAL = 28123;
constexpr i32 TEXT_STATUS_TCPIP = 28124, TEXT_WAIT_TCPIP = 28125;
constexpr i32 TEXT_MAP_FILE_NOT_VALID = 28207;
// The number a modem host "dials": it waits for the call.
inline constexpr char HOST_MODEM_NUMBER[] = "111";

// Screen 19 keeps its own create; 41 and 38 share one.
Control* Create_IpxHost_Panel(i32 argument);
Control* Create_HostGame_Panel(i32 argument);
Control* Create_TcpHost_Panel(i32 argument);
void Exit_IpxHost_Panel();
void Exit_ModemHost_Panel();
void Exit_SerialHost_Panel();
void Exit_TcpHost_Panel();

// The host procedure of the screen's start button: checks the map, opens
// the transport and the connection, hosts the session sized by the map's
// player starts and requests the game room, or the screen the failure
// leads to with everything it opened closed again.
void Host_Game_From(i32 screen);

// The most players the map's starts allow: kind 0, and kind 1 unless the
// game's sub type is 1. -1 when the map's starts cannot be read.
i32 Host_Max_Players(const char* mapPath);
