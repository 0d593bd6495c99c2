#include "platform/icmp_echo.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/clock.h"

struct IcmpFile {
    int socket = -1;
    std::atomic<u16> sequence{0};
};

namespace {

constexpr u8 ICMP_ECHO_REQUEST = 8;
constexpr u8 ICMP_ECHO_REPLY = 0;
// The reply's type, code and sequence number.
constexpr i32 ICMP_TYPE = 0;
constexpr i32 ICMP_SEQUENCE = 6;

int Open_Echo_Socket() {
    return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
}

// Waits for the reply to the echo with the sequence number, until the
// deadline on the platform clock: its length (header included) in packet,
// and the sender, or 0.
i32 Wait_Reply(int fd, u16 sequence, u32 start, u32 timeoutMs, std::vector<u8>& packet, u32* from) {
    for (;;) {
        const u32 elapsed = timeGetTime() - start;
        if (elapsed >= timeoutMs) return 0;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(timeoutMs - elapsed));
        if (ready <= 0) return 0;
        sockaddr_in source{};
        socklen_t sourceSize = sizeof source;
        const ssize_t n = recvfrom(fd, packet.data(), packet.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&source), &sourceSize);
        if (n < 0) continue;
        // An older echo's late reply, or anything not an echo reply, is
        // not this one's answer.
        if (n < ICMP_HEADER_SIZE || packet[ICMP_TYPE] != ICMP_ECHO_REPLY) continue;
        const u16 got = static_cast<u16>(packet[ICMP_SEQUENCE] << 8 | packet[ICMP_SEQUENCE + 1]);
        if (got != sequence) continue;
        *from = source.sin_addr.s_addr;
        return static_cast<i32>(n);
    }
}

}  // namespace

IcmpHandle IcmpCreateFile() {
    const int fd = Open_Echo_Socket();
    if (fd < 0) return nullptr;
    auto* file = new IcmpFile;
    file->socket = fd;
    return file;
}

i32 IcmpCloseHandle(IcmpHandle handle) {
    if (!handle) return 0;
    close(handle->socket);
    delete handle;
    return 1;
}

u32 IcmpSendEcho(IcmpHandle handle, u32 address, const void* data, u16 size, const void* options,
                 void* replyBuffer, u32 replySize, u32 timeoutMs) {
    if (!handle || options || !replyBuffer || (size > 0 && !data) || size > ICMP_MAX_DATA) return 0;
    if (replySize < sizeof(IcmpEchoReply) + size + ICMP_REPLY_SLACK) return 0;
    // Each echo has a socket, and so an identifier, of its own: threads
    // sharing the handle never take each other's replies.
    const int fd = Open_Echo_Socket();
    if (fd < 0) return 0;
    const u16 sequence = handle->sequence.fetch_add(1);
    std::vector<u8> packet(ICMP_HEADER_SIZE + static_cast<size_t>(ICMP_MAX_DATA), 0);
    packet[ICMP_TYPE] = ICMP_ECHO_REQUEST;
    packet[ICMP_SEQUENCE] = static_cast<u8>(sequence >> 8);
    packet[ICMP_SEQUENCE + 1] = static_cast<u8>(sequence);
    if (size > 0) std::memcpy(packet.data() + ICMP_HEADER_SIZE, data, size);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = address;
    const u32 start = timeGetTime();
    u32 replies = 0;
    if (sendto(fd, packet.data(), ICMP_HEADER_SIZE + static_cast<size_t>(size), 0,
               reinterpret_cast<const sockaddr*>(&target), sizeof target) >= 0) {
        u32 from = 0;
        const i32 n = Wait_Reply(fd, sequence, start, timeoutMs, packet, &from);
        if (n > 0) {
            IcmpEchoReply reply{};
            reply.address = from;
            reply.roundTripTime = timeGetTime() - start;
            const i32 echoed = n - ICMP_HEADER_SIZE;
            reply.dataSize = static_cast<u16>(echoed < size ? echoed : size);
            std::memset(replyBuffer, 0, replySize);
            std::memcpy(replyBuffer, &reply, sizeof reply);
            std::memcpy(static_cast<u8*>(replyBuffer) + sizeof reply,
                        packet.data() + ICMP_HEADER_SIZE, reply.dataSize);
            replies = 1;
        }
    }
    close(fd);
    return replies;
}
