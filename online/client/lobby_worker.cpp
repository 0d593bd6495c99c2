#include <sys/resource.h>
#include <unistd.h>

#include "netgame/ping/ping.h"
#include "online/client/lobby_state.h"
#include "online/lists/lobby_lists.h"
#include "platform/tcp_socket.h"

namespace {
constexpr int LOWEST_THREAD_PRIORITY = 19;
}  // namespace

// One user of the channel measured a second, in list order. The user-list
// lock is held for the walk and the store, never while the echo waits.
void Lobby_WorkerThread() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), LOWEST_THREAD_PRIORITY);
    i32 cursor = 0;
    while (!Lobby_Client.stop.load() && Lobby_Client.socket.load() >= 0) {
        bool woken = false;
        if (Tcp_Wait_Readable(&Lobby_Client.wake, 1, LOBBY_THREAD_WAKE_MS, &woken) != 0) continue;
        u32 address = 0;
        if (!Lobby_NextUserToMeasure(&cursor, &address)) continue;
        const u32 ms = Ping_SendEcho(address, LOBBY_ECHO_PAYLOAD);
        Lobby_StoreRoundTrip(address,
                             static_cast<u16>(ms < PING_UNKNOWN_MS ? ms : PING_UNKNOWN_MS));
    }
}
