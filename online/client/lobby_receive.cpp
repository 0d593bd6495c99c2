#include <chrono>
#include <thread>

#include "online/client/lobby_state.h"
#include "platform/tcp_socket.h"

namespace {

// A stalled frame is timed in real time: the receive thread waits on the
// network, which keeps real time even while a test drives the platform clock.
using Receive_Clock = std::chrono::steady_clock;

constexpr u32 PARTIAL_HEADER_NAP_MS = 5;

bool Frame_Stalled(Receive_Clock::time_point begun) {
    return Lobby_Client.stop.load() ||
           Receive_Clock::now() - begun >= std::chrono::milliseconds(LOBBY_FRAME_STALL_MS);
}

// Peeks the whole header, waiting while only part of it has arrived: 1, or
// 0 when there was nothing, the connection closed or failed, or the header
// never completed (the connection is then dropped).
i32 Peek_Header(i32 s, u8* buffer) {
    const Receive_Clock::time_point begun = Receive_Clock::now();
    for (;;) {
        const i32 n = Tcp_Peek(s, buffer, LOBBY_HEADER_SIZE);
        if (n >= LOBBY_HEADER_SIZE) return 1;
        if (n == 0 || n == -1) {
            Lobby_DropConnection();
            return 0;
        }
        if (n == TCP_NOTHING_YET) return 0;
        // The bytes that did arrive keep the socket readable, so a wait for
        // readiness would return at once: nap instead.
        if (Frame_Stalled(begun)) {
            Lobby_DropConnection();
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(PARTIAL_HEADER_NAP_MS));
    }
}

}  // namespace

i32 Lobby_ReceiveMessage(u8* buffer) {
    const i32 s = Lobby_Client.socket.load();
    if (s < 0 || !Lobby_Client.connected.load()) return 0;
    if (!Peek_Header(s, buffer)) return 0;
    // A length outside the frame sizes the service may send leaves no way to
    // find the next frame: the connection ends.
    const i32 length = Lobby_MessageLength(buffer);
    if (length < LOBBY_HEADER_SIZE || length > LOBBY_MAX_MESSAGE) {
        Lobby_DropConnection();
        return 0;
    }
    const Receive_Clock::time_point begun = Receive_Clock::now();
    for (i32 got = 0; got < length;) {
        const i32 n = Tcp_Recv_Now(s, buffer + got, length - got);
        if (n > 0) {
            got += n;
            continue;
        }
        if (n != TCP_NOTHING_YET || Frame_Stalled(begun)) {
            Lobby_DropConnection();
            return 0;
        }
        const i32 sockets[] = {s, Lobby_Client.wake};
        bool readable[2] = {};
        Tcp_Wait_Readable(sockets, 2, PARTIAL_HEADER_NAP_MS * 10, readable);
    }
    return 1;
}

void Lobby_ReceiveThread() {
    alignas(8) u8 buffer[LOBBY_SLOT_SIZE];
    while (!Lobby_Client.stop.load() && Lobby_Client.connected.load()) {
        File_Transfer_Age(File_Transfer_Clock());
        const i32 sockets[] = {Lobby_Client.socket.load(), Lobby_Client.wake};
        bool readable[2] = {};
        if (Tcp_Wait_Readable(sockets, 2, LOBBY_THREAD_WAKE_MS, readable) <= 0 || !readable[0])
            continue;
        buffer[0] = buffer[1] = buffer[2] = buffer[3] = 0xff;
        if (Lobby_ReceiveMessage(buffer)) Lobby_Dispatch(buffer);
    }
}
