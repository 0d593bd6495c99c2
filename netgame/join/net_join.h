// Hosting and joining a session through the transport in use: the TCP link
// for TCP/IP games, the session layer in DirectPlay's place for the others.
// Results: 1 done, 0 failed.
#pragma once

#include "netgame/link/link_records.h"
#include "platform/types.h"

// The session this machine joined on the session layer.
extern NetSessionDesc Net_Joined_Session;

// Transport 3: the link hosts; otherwise a session of the application with
// the local player created in it. Either way the receive thread starts.
i32 NetHostSession(const char* sessionName, const char* playerName, i32 maxPlayers);
// Joins the given session, or the first one found when none is given, as
// the named player; the receive thread starts.
i32 NetJoinSession(const NetSessionDesc* session, const char* playerName);
i32 NetSetMaxPlayers(i32 n);
