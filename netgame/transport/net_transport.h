// The session-layer transports: serial cable, modem and the IPX game room
// run over the DirectPlay stand-in (platform/dplay/), the TCP/IP game room
// over the TCP link. This is the transport state and the calls the session
// makes on it: connecting, sessions, players, sending and receiving.
// Results are 1 for success and 0 for failure unless stated. NetIsHost is
// the session's (netgame/session/net_session.h).
#pragma once

#include <mutex>

#include "platform/input_event.h"
#include "platform/types.h"

struct NetSessionDesc;
struct NetPlayerRecord;
class DirectPlay;
class DirectPlayLobby;

// The limits of the records: a session name of 22 characters or more and a
// password of 10 or more are refused, so are player names over 21.
constexpr i32 NET_SESSION_NAME_REFUSED = 22;
constexpr i32 NET_SESSION_PASSWORD_REFUSED = 10;
constexpr i32 NET_PLAYER_NAME_LIMIT = 21;
// The longest connect text (address or phone number) accepted.
constexpr i32 NET_CONNECT_TEXT_LIMIT = 51;
// The smallest buffer a receiver hands to NetReceive.
constexpr i32 NET_RECEIVE_BUFFER = 1921;

struct NetSessionNode {
    NetSessionDesc* record;
    NetSessionNode* next;
};
struct NetPlayerNode {
    NetPlayerRecord* record;
    NetPlayerNode* next;
};

enum NetPlayerEvent : i32 { NET_EVENT_RECEIVE = 0, NET_EVENT_SYNC = 1, NET_EVENT_SPARE = 2 };

// The transport byte and the host flag live in the session (Net_Session);
// the datagram socket in platform/net_socket.
struct NetTransportState {
    DirectPlay* directPlay = nullptr;
    DirectPlayLobby* lobby = nullptr;
    // Set when this machine created the session it is in (joining does not).
    u8 sessionOpen = 0;
    NetSessionNode* sessions = nullptr;
    // Sessions found by the enumeration under way.
    NetSessionNode* found = nullptr;
    NetPlayerNode* players = nullptr;
    // The local player's: receive, synchronisation, and one no thread waits
    // on. Auto-reset, created with the local player.
    HANDLE events[3] = {};
    // Set by NetTransport_Init, cleared by NetTransport_Close.
    u8 ready = 0;
    // Held while the lists are made or read: the receive thread remakes the
    // player list when a player joins.
    std::recursive_mutex listLock;
};
extern NetTransportState Net_Transport;

// With create set, makes the DirectPlay and lobby objects; then empties the
// lists and sets the ready flag.
i32 NetTransport_Init(i32 create);
void NetTransport_Close();
// Kind 0 serial (handshake first), 1 TCP/IP address, 2 modem number, 3 IPX:
// sets the transport byte, connects DirectPlay, sets the send hooks and
// opens the datagram socket.
i32 NetTransport_Connect(i32 kind, const char* text);

i32 NetCreateSession(NetSessionDesc* record);
i32 NetOpenSession(NetSessionDesc* record);
i32 NetCloseSession();
i32 NetLeaveSession(i32 playerId);
i32 NetDisableJoin();
i32 NetSetSessionMaxPlayers(i32 n);

// The list of sessions found (none: nullptr); the first argument is unused.
NetSessionNode* NetEnumSessions(i32 ignored, const NetSessionDesc* record);
i32 NetEnumSessionsAsync(const NetSessionDesc* record);
NetSessionNode* NetStopEnumSessions(const NetSessionDesc* record);
// 1 when the sessions changed since the list was made; with out given, the
// list is then made again and *out gets it.
i32 NetRefreshSessions(const NetSessionDesc* record, NetSessionNode** out);

// The record's id field receives the id the host gives.
i32 NetCreatePlayer(NetPlayerRecord* record);
i32 NetDestroyPlayer(i32 playerId);
// The players of the session (groups skipped), or nullptr; the first
// argument is unused, the GUID (16 bytes) limits the list to that session.
NetPlayerNode* NetEnumPlayers(i32 ignored, const u8* sessionGuid);

i32 NetSendAsync(i32 from, i32 to, const void* message, i32 length);
i32 NetSendGuaranteedDP(i32 from, i32 to, const void* message, i32 length);
// 1 when a message waits; *size gets its size.
i32 NetPeekMessageSize(u32* size);
// Takes the waiting message into buffer (*size its room, then its length);
// from 0 is a system message of the session layer.
i32 NetReceive(i32* from, i32* to, u8* buffer, u32* size);
