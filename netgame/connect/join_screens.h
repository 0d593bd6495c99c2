// The join screens: 40 (IPX) and 43 (serial cable) open the connection as
// they appear and list the sessions found, refreshed about once a second;
// 42 (modem) dials a number of the phone book and searches; 44 (TCP/IP)
// connects to an address of the address book. A join that works leads to
// the game room with the screen to return to.
#pragma once

// The screen ids and the status and wait texts of every kind.
#include "netgame/connect/host_screens.h"
#include "netgame/connect/net_connect_screen.h"
#include "platform/types.h"

class Control;

// The front end's message popup, which tells of a refused join.
constexpr i32 SCREEN_JOIN_POPUP = 50;

// The book buttons of screens 42 and 44.
constexpr u16 ID_PHONE_ADD = 1030;
constexpr u16 ID_PHONE_EDIT = 1031;
constexpr u16 ID_PHONE_DELETE = 1032;
constexpr u16 ID_ADDRESS_ADD = 1033;
constexpr u16 ID_ADDRESS_EDIT = 1034;
constexpr u16 ID_ADDRESS_DELETE = 1035;

// The host's refusal of a join.
constexpr i32 TEXT_JOIN_REFUSED = 28206;
inline constexpr char JOIN_REFUSED_BUTTON[] = "OK";

// How long screen 42 searches for the dialled machine's session.
constexpr u32 MODEM_SEARCH_LIMIT_MS = 30000;

Control* Create_IpxJoin_Panel(i32 argument);
void Exit_IpxJoin_Panel();
Control* Create_SerialJoin_Panel(i32 argument);
void Exit_SerialJoin_Panel();
Control* Create_ModemJoin_Panel(i32 argument);
void Exit_ModemJoin_Panel();
Control* Create_TcpJoin_Panel(i32 argument);
void Exit_TcpJoin_Panel();

// The input handler of screens 40 and 43: the session list refreshed when
// more frames than the frame rate have passed, then the board's input.
i32 JoinList_Input_Callback();

// Registers screens 40, 42, 43 and 44 and the entry dialogs 12 to 16 and 45.
void Install_Join_Screens();
