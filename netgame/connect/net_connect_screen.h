// Screen 4, the network game menu: the player's name and the connection
// kind; host or join leads to the screen of that kind.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_NET_CONNECT = 4;
constexpr i32 SCREEN_MAIN_MENU_OF_CONNECT = 1;
constexpr u16 ID_CONNECT_NAME = 1017;
constexpr u16 ID_CONNECT_KINDS = 1200;
constexpr u16 ID_CONNECT_JOIN = 1016;
// The name a first start offers.
inline constexpr char DEFAULT_PLAYER_NAME[] = "Halvern";
// A stored name longer than the buffers hold is a broken profile.
constexpr i32 FATAL_STORED_NAME = 338869;
constexpr i32 NAME_FIELD_SHOWN = 20;

// Host and join screens of each connection kind.
constexpr i32 SCREEN_HOST_IPX = 19;
constexpr i32 SCREEN_HOST_MODEM = 41;
constexpr i32 SCREEN_HOST_SERIAL = 38;
constexpr i32 SCREEN_HOST_TCPIP = 39;
constexpr i32 SCREEN_JOIN_IPX = 40;
constexpr i32 SCREEN_JOIN_MODEM = 42;
constexpr i32 SCREEN_JOIN_SERIAL = 43;
constexpr i32 SCREEN_JOIN_TCPIP = 44;

Control* Create_NetConnect_Panel(i32 argument);
void Exit_NetConnect_Panel();

// The host (hosting 1) or join screen of a connection kind; 0 for none.
i32 Connect_Screen_Of_Kind(i32 kind, i32 hosting);
// The set-up record's connection kind through the front end (0 without).
i32 Connect_Kind();
void Set_Connect_Kind(i32 kind);
void Set_Connect_Hosting(i32 hosting);
