// Joining and hosting games from the lobby window. A lobby game is played
// over the machines' own TCP link: the service only announces the game, hands
// its host address and link port to those who join and counts who is in it.
// Both actions run in the lobby window's exit after its board has closed and
// request exactly one next screen: the game room (20, back to the lobby
// window when left), the message popup (50) or the error box (72) back to
// the lobby window, or the password prompt (83). Every failure closes again
// what was opened.
#pragma once

#include "platform/types.h"

// Screens these actions request.
constexpr i32 SCREEN_LOBBY_GAME_ROOM = 20;
constexpr i32 SCREEN_LOBBY_MESSAGE = 50;

// Message texts: the general failure of a join or host, a join the host
// refused, a map file that is not valid.
constexpr i32 TEXT_LOBBY_GAME_FAILED = 4505;
constexpr i32 TEXT_LOBBY_JOIN_REFUSED = 28206;
constexpr i32 TEXT_LOBBY_MAP_INVALID = 28207;
// Texts the lobby's game actions show as they stand.
inline constexpr char LOBBY_NETWORK_ERROR[] = "Network Error!";
inline constexpr char LOBBY_NETWORK_START_ERROR[] = "Network Start Error!";
inline constexpr char LOBBY_TCPIP_INIT_ERROR[] = "Network Init TC/IP Error!";
inline constexpr char LOBBY_CREATE_SESSION_ERROR[] = "Network Create Session Error!";
inline constexpr char LOBBY_CREATE_GAME_ERROR[] = "Network Create Game Error!";
inline constexpr char LOBBY_MESSAGE_BUTTON[] = "OK";

// The announced name and password are cut to these.
constexpr i32 LOBBY_GAME_NAME_MAX = 20;
constexpr i32 LOBBY_GAME_PASSWORD_MAX = 10;

// Joins the game selected in the games list (lobby result 1083); a game
// with a password asks for it first (screen 83).
void Lobby_Join_Selected_Game();
// The join's steps after the lobby knows the player may come: the lobby's
// join, the transport, the TCP/IP connection and the link join at the
// record's port, or at the link's default port when useDefaultPort is set.
void Lobby_Join_Game(i32 gameId, bool useDefaultPort);
// Hosts the game of the lobby window's create form (lobby result 1421).
void Lobby_Host_Form_Game();

// The message popup with the text, back to the lobby window.
void Lobby_Show_Message(const char* text);
// The message popup with a message id's text, back to the lobby window.
void Lobby_Show_Message_Id(i32 messageId);

// After a lobby game's battle: the game type network, the connection kind the
// online service, the lobby client's threads started again; the lobby
// window's screen.
i32 Lobby_Return_After_Battle();
