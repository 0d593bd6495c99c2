// Hosting and joining a session through the transport in use: the TCP link
// for TCP/IP games, the session layer in DirectPlay's place for the others.
// Results: 1 done, 0 failed.
#pragma once

#include "platform/types.h"

struct NetSessionDesc;

// Sessions this program hosts keep their players alive with keep-alives.
constexpr u32 NET_SESSION_KEEPALIVE = 64;
// A session or player name keeps at most this many characters.
constexpr i32 NET_SESSION_NAME_LENGTH = 20;

// Transport 3: the link hosts; otherwise a session of the application with
// the local player created in it. Either way the receive thread starts.
i32 NetHostSession(const char* sessionName, const char* playerName, i32 maxPlayers);
// Joins the given session, or the first one found when none is given, as
// the named player; the receive thread starts.
i32 NetJoinSession(const NetSessionDesc* session, const char* playerName);
i32 NetSetMaxPlayers(i32 n);
