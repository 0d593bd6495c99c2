// Round trips to IPv4 addresses by ICMP echo.
#include <cstring>
#include <mutex>
#include <vector>

#include "netgame/ping/ping_state.h"

PingIcmpState Ping_Icmp;

namespace {

constexpr u8 PAYLOAD_FIRST = 32;
constexpr u8 PAYLOAD_LAST = 125;

}  // namespace

// The cycle has 94 values: out[93] is 125 and out[94] is 32 again.
void Ping_Fill_Payload(u8* out, i32 n) {
    u8 c = PAYLOAD_FIRST;
    for (i32 i = 0; i < n; ++i) {
        out[i] = c;
        c = c == PAYLOAD_LAST ? PAYLOAD_FIRST : static_cast<u8>(c + 1);
    }
}

i32 Ping_Init(i32 mode) {
    // Taken alone, so it waits for echoes still running under the shared lock before the handle
    // and the function pointers change.
    std::unique_lock<std::shared_mutex> lock(Ping_Icmp.lock);
    Ping_Icmp.mode = mode;
    if (mode != PING_MODE_ICMP) {
        Ping_Table[0].playerId.store(0, std::memory_order_relaxed);
        Ping_Table[0].roundTrip.store(0, std::memory_order_relaxed);
        Ping_Table[0].sentAt = 0;
        return 0;
    }
    if (Ping_Icmp.loaded) return 0;
    // The echo calls are built in; "loading" them cannot fail.
    Ping_Icmp.loaded = true;
    Ping_Icmp.createFile = IcmpCreateFile;
    Ping_Icmp.closeHandle = IcmpCloseHandle;
    Ping_Icmp.sendEcho = IcmpSendEcho;
    Ping_Icmp.handle = Ping_Icmp.createFile();
    return Ping_Icmp.handle != nullptr;
}

void Ping_Shutdown() {
    std::unique_lock<std::shared_mutex> lock(Ping_Icmp.lock);
    if (Ping_Icmp.mode != PING_MODE_ICMP) return;
    // Closed first, while closeHandle still points at its function. Afterwards the null sendEcho
    // makes Ping_SendEcho return 999, and clearing loaded lets Ping_Init open a new handle.
    if (Ping_Icmp.handle) Ping_Icmp.closeHandle(Ping_Icmp.handle);
    Ping_Icmp.handle = nullptr;
    Ping_Icmp.loaded = false;
    Ping_Icmp.createFile = nullptr;
    Ping_Icmp.closeHandle = nullptr;
    Ping_Icmp.sendEcho = nullptr;
}

u32 Ping_SendEcho(u32 address, i32 payloadSize) {
    // Checked before the size is used: a negative one would become a huge size_t for the vector.
    if (payloadSize < 0 || payloadSize > ICMP_MAX_DATA) return PING_UNKNOWN_MS;
    // Held until the return, so Ping_Shutdown on another thread waits for an echo in flight.
    std::shared_lock<std::shared_mutex> lock(Ping_Icmp.lock);
    if (!Ping_Icmp.sendEcho) return PING_UNKNOWN_MS;
    // Each caller has its own payload and reply: echoes run on several
    // threads at once.
    std::vector<u8> payload(static_cast<size_t>(payloadSize));
    Ping_Fill_Payload(payload.data(), payloadSize);
    std::vector<u8> reply(PING_REPLY_BUFFER, 0);
    const u32 replies =
        Ping_Icmp.sendEcho(Ping_Icmp.handle, address, payload.data(), static_cast<u16>(payloadSize),
                           nullptr, reply.data(), PING_REPLY_BUFFER, PING_ECHO_TIMEOUT_MS);
    if (replies == 0) return PING_UNKNOWN_MS;
    IcmpEchoReply first;
    // Copied rather than cast, since the buffer holds plain bytes. Only the first reply is read.
    std::memcpy(&first, reply.data(), sizeof first);
    return first.roundTripTime;
}

u32 Ping_Link_Echo(u32 address, i32 payloadSize) {
    {
        // The inner scope releases the lock before Ping_SendEcho takes it, as one thread must not
        // lock a shared_mutex twice. If a shutdown slips in between, Ping_SendEcho finds sendEcho
        // null and returns 999.
        std::shared_lock<std::shared_mutex> lock(Ping_Icmp.lock);
        if (!Ping_Icmp.handle) return 0;
    }
    return Ping_SendEcho(address, payloadSize);
}
