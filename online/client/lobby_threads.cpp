/*
 * Starts and ends the receive and worker threads and tells the service of both with message 19. A
 * start clears the lists and the stop flag and opens the wake before the threads that use them
 * exist. A stop joins both threads before it clears the lists again.
 */
#include "online/client/lobby_state.h"
#include "online/lists/lobby_lists.h"
#include "online/protocol/lobby_requests.h"
#include "platform/tcp_socket.h"

namespace {

constexpr u8 THREADS_MESSAGE = 19;
constexpr i32 THREADS_MESSAGE_LENGTH = 8;

// Message 19: 0 when the client's threads start, 1 when they stop.
void Announce_Threads(u8 stopping) {
    // Byte 4 is the type, bytes 5 and 6 the length with the low byte first, byte 7 the flag.
    u8 message[THREADS_MESSAGE_LENGTH] = {0, 0,       0, 0, THREADS_MESSAGE, THREADS_MESSAGE_LENGTH,
                                          0, stopping};
    Lobby_SendMessage(message, THREADS_MESSAGE_LENGTH);
}

}  // namespace

bool Lobby_ThreadsRunning() {
    return Lobby_Client.receiveThread.joinable() || Lobby_Client.workerThread.joinable();
}

i32 Lobby_StartThreads() {
    if (Lobby_ThreadsRunning()) return 1;
    Announce_Threads(LOBBY_THREADS_START);
    Lobby_ClearAllLists();
    Lobby_Client.stop = false;
    Lobby_Client.wake = Tcp_Wake_Open();
    Lobby_Client.receiveThread = std::thread(Lobby_ReceiveThread);
    if (Lobby_Client.wake < 0) return 0;
    Lobby_Client.workerThread = std::thread(Lobby_WorkerThread);
    return 1;
}

void Lobby_JoinThreads() {
    // Set before the signal, so that a thread woken by it already finds the flag.
    Lobby_Client.stop = true;
    Tcp_Wake_Signal(Lobby_Client.wake);
    if (Lobby_Client.receiveThread.joinable()) Lobby_Client.receiveThread.join();
    if (Lobby_Client.workerThread.joinable()) Lobby_Client.workerThread.join();
    // Closed after both joins, as the worker waits on it.
    Tcp_Close(Lobby_Client.wake);
    Lobby_Client.wake = -1;
}

i32 Lobby_StopThreads() {
    Announce_Threads(LOBBY_THREADS_STOP);
    Lobby_JoinThreads();
    Lobby_ClearAllLists();
    return 1;
}
