// The program's one TCP connection to the online lobby service: framing and
// sending, the receive thread that routes what arrives (chat, notices, the
// list caches, pushed files, the two reply queues) and the worker that
// measures the round trip to each user of the channel. Senders and waits
// run on the main thread.
#pragma once

#include "online/client/file_transfer.h"
#include "online/client/reply_queue.h"
#include "platform/sync.h"
#include "platform/types.h"

constexpr i32 LOBBY_SOCKET_BUFFER = 65536;
constexpr u32 LOBBY_REPLY_WAIT_MS = 10000;
// The receive thread's and the worker's longest wait before they look at
// the stop flag again.
constexpr u32 LOBBY_THREAD_WAKE_MS = 1000;
// A frame begun but not completed within this time closes the connection.
constexpr u32 LOBBY_FRAME_STALL_MS = 1000;
// A service that takes no bytes holds a sender at most this long.
constexpr u32 LOBBY_SEND_TIMEOUT_MS = 1000;
// A service, or the update server it names, that has not taken the
// connection within this time is given up.
constexpr u32 LOBBY_CONNECT_TIMEOUT_MS = 5000;
// A closing client reads what the service still sends for at most this
// long, so that the logout is not lost to a reset.
constexpr u32 LOBBY_CLOSE_DRAIN_MS = 1000;
constexpr i32 LOBBY_DRAIN_LIMIT = 11;
constexpr u32 LOBBY_ECHO_PAYLOAD = 32;
constexpr i32 ERROR_HVNET_STARTED = 363525;

// The client's state; one per process.
struct LobbyClientState;
extern LobbyClientState Lobby_Client;

i32 StartHVNet();
i32 StopHVNet();
// Opens the connection to the service: 1 connected, 0 failed.
i32 Lobby_Connect();
// Closes it (the socket too when the service already closed its end),
// stopping the threads first when they still run: 1.
i32 Lobby_Disconnect();
i32 Lobby_IsConnected();
// The next connect goes to the alternate server.
void Lobby_SetAlternateServer(i32 on);

i32 Lobby_StartThreads();
i32 Lobby_StopThreads();
bool Lobby_ThreadsRunning();

// Sets the marker and sends length bytes: 1 when all were sent.
i32 Lobby_SendMessage(u8* message, i32 length);
// Reads one whole message (at most LOBBY_MAX_MESSAGE bytes) into buffer: 1,
// or 0 when the connection failed, closed or sent a bad frame; a bad frame
// closes it.
i32 Lobby_ReceiveMessage(u8* buffer);
// Routes one received message.
void Lobby_Dispatch(const u8* message);
void Lobby_OnNotice(const u8* message);

// Takes messages from the general queue until one of the type arrives (0:
// any) and copies it into buffer (LOBBY_SLOT_SIZE bytes): 1, or 0 after
// seconds x 1000 ms on the platform clock.
i32 Lobby_WaitMessage(u8* buffer, i32 type, i32 seconds);
// The next message of the list-reply queue: 1, or 0 after 10000 ms.
i32 Lobby_WaitReply(u8* buffer);
// Discards at most 11 waiting messages of the general queue.
void Lobby_DrainMessages();
ReplyQueue& Lobby_GeneralQueue();
ReplyQueue& Lobby_ListReplyQueue();

// The channel the lobby window's title shows; 0 none. A connect resets it,
// so that a new session's title is shown anew.
i32 Lobby_GetTitleChannel();
void Lobby_SetTitleChannel(i32 id);

// The ids of the player's channel, lobby game and guild; 0 = none.
i32 Lobby_GetState();
i32 Lobby_IsSmallValue();
void Lobby_SetCurrentChannel(i32 id);
i32 Lobby_GetCurrentGame();
void Lobby_SetCurrentGame(i32 id);
i32 Lobby_GetValue7();
void Lobby_SetCurrentGuild(i32 id);

// The lock of both reply queues; the list caches keep their own locks.
CRITICAL_SECTION* Lobby_ReplyLock();

// What the client hands to screens built above it; empty: dropped. They run
// on the receive thread, so they keep what they are given for the main
// thread and change no board themselves.
struct LobbyClientHooks {
    // A chat line as it came: kind (0 channel, 1 whisper, 2 highlighted),
    // the text and the sender's user id, both terminated.
    void (*chatLine)(i32 kind, const char* text, const char* sender) = nullptr;
    // A notice of the ticker: set the text of a slot 0..9, or remove it.
    void (*noticeSet)(i32 slot, const char* text) = nullptr;
    void (*noticeRemove)(i32 slot) = nullptr;
};
extern LobbyClientHooks Lobby_Client_Hooks;
