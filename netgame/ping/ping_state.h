// The ping table and the ICMP state. Internal to netgame/ping/ and its
// tests.
#pragma once

#include <atomic>
#include <shared_mutex>

#include "netgame/ping/ping.h"
#include "platform/icmp_echo.h"

// The reply buffer every echo gets.
constexpr u32 PING_REPLY_BUFFER = 8249;
constexpr i32 PING_MODE_ICMP = 0;

// The player id and the round trip are written on one thread and read on
// another without a lock: one 32-bit store each.
struct PingEntry {
    std::atomic<i32> playerId{0};
    std::atomic<u32> roundTrip{0};
    u32 sentAt = 0;
};
extern PingEntry Ping_Table[PING_TABLE_SIZE];

struct PingIcmpState {
    i32 mode = PING_MODE_ICMP;
    bool loaded = false;
    IcmpHandle (*createFile)() = nullptr;
    i32 (*closeHandle)(IcmpHandle) = nullptr;
    u32 (*sendEcho)(IcmpHandle, u32, const void*, u16, const void*, void*, u32, u32) = nullptr;
    IcmpHandle handle = nullptr;
    // Echoes share it; starting and stopping take it alone, so no echo
    // runs on a closed handle.
    std::shared_mutex lock;
};
extern PingIcmpState Ping_Icmp;

// n bytes of the characters 32, 33, ..., 125, 32, 33, ... in turn.
void Ping_Fill_Payload(u8* out, i32 n);
// Empties every entry.
void Ping_Clear_Table();
// The link's echo: Ping_SendEcho while ICMP is ready, else 0.
u32 Ping_Link_Echo(u32 address, i32 payloadSize);
