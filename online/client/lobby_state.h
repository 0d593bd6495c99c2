// The lobby client's global state, shared by its own files.
#pragma once

#include <atomic>
#include <thread>

#include "online/client/lobby_client.h"

// Ends the connection from the receive side after a close, an error or a bad
// frame: the connected flag clears and both directions shut; the socket
// itself stays for Lobby_Disconnect to close.
void Lobby_DropConnection();
// Stops and joins both threads, without telling the service.
void Lobby_JoinThreads();
void Lobby_ReceiveThread();
void Lobby_WorkerThread();

struct LobbyClientState {
    i32 started = 0;
    // Read by both threads; only the main thread opens and closes it.
    std::atomic<i32> socket{-1};
    std::atomic<i32> connected{0};
    i32 alternateServer = 0;
    std::atomic<bool> stop{false};
    std::thread receiveThread;
    std::thread workerThread;
    CRITICAL_SECTION replyLock;
    // Wakes both threads when they are to stop; -1 when there is none.
    i32 wake = -1;
    ReplyQueue generalQueue;
    ReplyQueue listReplyQueue;
    std::atomic<i32> channelId{0};
    std::atomic<i32> titleChannel{0};
    std::atomic<i32> gameId{0};
    std::atomic<i32> guildId{0};
};
