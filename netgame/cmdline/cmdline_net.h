// Starting straight into a TCP/IP network game from the command line:
// "-tcpiphost" hosts a game and opens the game room, "-tcpipjoin" joins one
// through screen 88, which tries every 2 s for 10 s and then asks on
// screen 89 whether to try again. The id given on the command line is the
// player's name. Every failure leaves its reason in SystemErrorText.
#pragma once

#include "platform/types.h"

class Control;

constexpr i32 SCREEN_AUTO_JOIN = 88;
constexpr i32 SCREEN_AUTO_JOIN_RETRY = 89;

// How long screen 88 keeps trying, and how far apart its attempts start.
constexpr u32 AUTO_JOIN_SERIES_MS = 10000;
constexpr u32 AUTO_JOIN_INTERVAL_MS = 2000;

// Screen 88's control ids and results.
constexpr u16 ID_AUTO_JOIN_YES = 1000;
constexpr u16 ID_AUTO_JOIN_RETRY = 1001;
constexpr u16 ID_AUTO_JOIN_CANCEL = 1002;
constexpr u16 ID_AUTO_JOIN_EXIT = 1009;

// Message ids the start leaves in the error text.
constexpr i32 CMDLINE_TEXT_TCPIP_FAILED = 28124;
constexpr i32 CMDLINE_TEXT_JOIN_REFUSED = 28206;
constexpr i32 CMDLINE_TEXT_MAP_NOT_VALID = 28207;
inline constexpr char CMDLINE_INVALID_ADDRESS[] = "Invalid IP address";
inline constexpr char CMDLINE_MENU_ERROR[] = "Error in Menu( TCPIP Game )";

// The fatal report of a stored name 0 that overran its buffer.
constexpr i32 CMDLINE_FATAL_STORED_NAME = 347239838;

// Screen 88's attempt timer (platform clock milliseconds); first 0 means
// no attempt has been made since the board opened or last closed.
struct AutoJoinTimer {
    u32 first;
    u32 deadline;
    u32 next;
};
extern AutoJoinTimer AutoJoin_Timer;

// Prepares the local player from the id: network game, the map folder, chat
// to everybody, the name list and the player name (the id's first 15
// characters). 1, or 0 for a missing or empty id or a map folder over 256
// characters.
i32 TcpipSetupPlayer(const char* playerId);

// Hosts a game on the map (null: screen 39 picks one) and runs the game
// room. 1 when it ran, 0 with the reason in the error text.
i32 Host_TCPIP_Game(const char* mapFile, const char* playerId);

// One attempt to join the host at the address; 1 joined, 0 with the reason
// in the error text and the transport closed again.
i32 TcpipJoin(const char* playerId, const char* address);

Control* Create_AutoJoin_Panel(i32 argument);
void Exit_AutoJoin_Panel();
Control* Create_AutoJoinRetry_Panel(i32 argument);
void Exit_AutoJoinRetry_Panel();

// What the start needs of the front end built above this library beyond
// the connection screens' hooks (connection kind, hosting flag, stored
// names): the installation folder, the chat settings and the selected name.
// Empty: the installation folder is the current one, chat and the selected
// name are left alone.
struct CmdLineFrontHooks {
    const char* (*installFolder)() = nullptr;
    // Chat to everybody and no chosen recipients.
    void (*resetChat)() = nullptr;
    void (*selectName)(i32 i) = nullptr;
};
extern CmdLineFrontHooks CmdLine_Front_Hooks;

// Registers screens 88 and 89 and fills the shell's command-line host.
void Install_CmdLine_Net();
