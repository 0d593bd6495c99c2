// ICMP echo requests in the shape of the system ICMP library the game was
// written against, over a Linux datagram ICMP socket: the kernel fills the
// identifier and the checksum and hands each socket only the replies to its
// own identifier. Where the system forbids such sockets (the group range
// net.ipv4.ping_group_range excludes the user), IcmpCreateFile fails.
#pragma once

#include "platform/types.h"

struct IcmpFile;
using IcmpHandle = IcmpFile*;

// The reply record at the start of the reply buffer; the echoed data
// follows it.
struct IcmpEchoReply {
    u32 address;  // the answering IPv4 address, network order
    u32 status;   // 0: success
    u32 roundTripTime;
    u16 dataSize;
    u16 reserved;
};

// The largest payload one echo carries.
constexpr i32 ICMP_MAX_DATA = 8192;
// Room a reply buffer needs beyond the reply record and the data.
constexpr i32 ICMP_REPLY_SLACK = 8;
constexpr i32 ICMP_HEADER_SIZE = 8;

// Null where the system does not allow ICMP echo sockets.
IcmpHandle IcmpCreateFile();
// 1 when the handle was open.
i32 IcmpCloseHandle(IcmpHandle handle);
// Sends one echo of size bytes to the address (network order) and waits up
// to timeoutMs on the platform clock for its reply: the number of replies
// (0 or 1) written to the reply buffer, which needs room for the reply
// record, the data and ICMP_REPLY_SLACK bytes. Options are not supported
// and must be null. Safe to call from several threads on one handle.
u32 IcmpSendEcho(IcmpHandle handle, u32 address, const void* data, u16 size, const void* options,
                 void* replyBuffer, u32 replySize, u32 timeoutMs);
