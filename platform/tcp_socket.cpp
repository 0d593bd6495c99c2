/*
 * Wraps IPv4 stream sockets and an eventfd used as a wake-up signal. A server goes through open,
 * bind, listen and accept, a client through open and connect; both can then wait with
 * Tcp_Wait_Readable, receive without blocking and send until all is out. Addresses and ports pass
 * in network byte order. Calls that only succeed or fail give 1 or 0; those that return a
 * descriptor give -1 on failure, and the caller closes it with Tcp_Close.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The link's bind address: TORV_LINK_ADDRESS, else TORV_NET_ADDRESS, else
// any; false (with a message) when the setting is no IPv4 address.
bool Tcp_Bind_Address(in_addr* out) {
    out->s_addr = htonl(INADDR_ANY);
    const char* name = "TORV_LINK_ADDRESS";
    const char* text = std::getenv(name);
    if (!text || !text[0]) {
        name = "TORV_NET_ADDRESS";
        text = std::getenv(name);
    }
    if (!text || !text[0]) return true;
    if (inet_pton(AF_INET, text, out) == 1) return true;
    std::fprintf(stderr, "%s \"%s\" is not an IPv4 address\n", name, text);
    return false;
}

i32 Tcp_Name(i32 socket, u32* address, u16* port, bool remote) {
    sockaddr_in name{};
    socklen_t length = sizeof name;
    const i32 r = remote ? getpeername(socket, reinterpret_cast<sockaddr*>(&name), &length)
                         : getsockname(socket, reinterpret_cast<sockaddr*>(&name), &length);
    if (r != 0 || name.sin_family != AF_INET) return 0;
    if (address) *address = name.sin_addr.s_addr;
    if (port) *port = name.sin_port;
    return 1;
}

}  // namespace

u16 Tcp_Link_Port() {
    const char* text = std::getenv("TORV_LINK_PORT");
    if (text && text[0]) {
        char* end = nullptr;
        const long v = std::strtol(text, &end, 10);
        // The whole text must be a number: "80x" stops at x and is refused, as are 0 and 70000;
        // the default port then serves.
        if (*end == '\0' && v > 0 && v <= 65535) return htons(static_cast<u16>(v));
        std::fprintf(stderr, "TORV_LINK_PORT \"%s\" is not a port\n", text);
    }
    return htons(TCP_LINK_PORT);
}

i32 Tcp_Open() {
    // Close-on-exec keeps programs started from here from inheriting the socket.
    const i32 s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    const int on = 1;
    // Lets a restarted listener bind while connections from its last run are still winding down.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return s;
}

i32 Tcp_Bind(i32 socket, u16 port) {
    sockaddr_in name{};
    name.sin_family = AF_INET;
    name.sin_port = port;
    if (!Tcp_Bind_Address(&name.sin_addr)) return 0;
    return bind(socket, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0 ? 1 : 0;
}

i32 Tcp_Listen(i32 socket, i32 backlog) {
    return listen(socket, backlog) == 0 ? 1 : 0;
}

i32 Tcp_Accept(i32 socket, u32* remoteAddress) {
    sockaddr_in name{};
    socklen_t length = sizeof name;
    i32 s;
    do {
        s = accept4(socket, reinterpret_cast<sockaddr*>(&name), &length, SOCK_CLOEXEC);
    } while (s < 0 && errno == EINTR);
    if (s < 0) return -1;
    if (remoteAddress) *remoteAddress = name.sin_addr.s_addr;
    return s;
}

namespace {

// A poll time-out of -1 waits without limit.
constexpr int POLL_NO_LIMIT = -1;

// Connects, waiting at most limitMs for the outcome (POLL_NO_LIMIT: as long
// as the system tries). The socket keeps its blocking mode.
i32 Connect_Waiting(i32 socket, const char* dotted, u16 port, int limitMs) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = port;
    if (!dotted || inet_pton(AF_INET, dotted, &to.sin_addr) != 1) return 0;
    in_addr local{};
    if (!Tcp_Bind_Address(&local)) return 0;
    // With a set address the connection must leave from it; port 0 lets the system pick the local
    // port.
    if (local.s_addr != htonl(INADDR_ANY) && !Tcp_Bind(socket, 0)) return 0;
    const int flags = fcntl(socket, F_GETFL);
    // Non-blocking for the moment, so that connect returns at once and poll can keep the limit.
    if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) return 0;
    i32 r = connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (r != 0 && (errno == EINPROGRESS || errno == EINTR)) {
        // The connect goes on by itself: wait for its outcome.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        pollfd p{socket, POLLOUT, 0};
        int ready;
        for (;;) {
            int wait = limitMs;
            if (limitMs != POLL_NO_LIMIT) {
                // A signal may cut the wait short, so only the rest is waited for: 5000 ms
                // interrupted after 1200 goes on with 3800.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
            }
            ready = poll(&p, 1, wait);
            if (ready >= 0 || errno != EINTR) break;
        }
        // Stands unless poll reports the socket. Readiness alone says only that the attempt ended,
        // and SO_ERROR tells how; 0 means connected.
        int error = ETIMEDOUT;
        socklen_t length = sizeof error;
        if (ready == 1) getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
        r = error == 0 ? 0 : -1;
    }
    // Restored whether the connect worked or not, since Tcp_Send_All relies on a blocking socket.
    fcntl(socket, F_SETFL, flags);
    return r == 0 ? 1 : 0;
}

}  // namespace

i32 Tcp_Connect(i32 socket, const char* dotted, u16 port) {
    return Connect_Waiting(socket, dotted, port, POLL_NO_LIMIT);
}

i32 Tcp_Connect_Within(i32 socket, const char* dotted, u16 port, u32 ms) {
    // Capped before the cast: 4294967295 would otherwise become -1, which means no limit.
    return Connect_Waiting(socket, dotted, port, static_cast<int>(std::min<u32>(ms, INT32_MAX)));
}

// Besides a byte count it gives TCP_NOTHING_YET when no data waits, 0 when the peer has ended its
// side, and -1 on an error.
i32 Tcp_Recv_Now(i32 socket, void* buffer, i32 size) {
    ssize_t n;
    do {
        n = recv(socket, buffer, static_cast<size_t>(size), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return TCP_NOTHING_YET;
    return n < 0 ? -1 : static_cast<i32>(n);
}

i32 Tcp_Peek(i32 socket, void* buffer, i32 size) {
    ssize_t n;
    do {
        // MSG_PEEK leaves the bytes queued, so the next receive gets them again.
        n = recv(socket, buffer, static_cast<size_t>(size), MSG_DONTWAIT | MSG_PEEK);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return TCP_NOTHING_YET;
    return n < 0 ? -1 : static_cast<i32>(n);
}

// Goes on after a partial send: if 600 of 1000 bytes are taken, the next call sends the last 400.
// When it returns 0, some bytes may already be out.
i32 Tcp_Send_All(i32 socket, const void* data, i32 size) {
    const auto* p = static_cast<const u8*>(data);
    while (size > 0) {
        // Without MSG_NOSIGNAL a peer that has gone would raise SIGPIPE, which ends the process by
        // default.
        const ssize_t n = send(socket, p, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        p += n;
        size -= static_cast<i32>(n);
    }
    return 1;
}

void Tcp_Set_Send_Timeout(i32 socket, u32 ms) {
    timeval t{};
    // 1500 ms becomes 1 s and 500000 us. The limit holds for each send call, and 0 means none;
    // when it runs out, Tcp_Send_All returns 0.
    t.tv_sec = static_cast<time_t>(ms / 1000);
    t.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

void Tcp_Set_Buffers(i32 socket, i32 sendBytes, i32 receiveBytes) {
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &sendBytes, sizeof sendBytes);
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBytes, sizeof receiveBytes);
}

void Tcp_Shutdown(i32 socket, i32 how) {
    if (socket < 0) return;
    shutdown(socket, how == TCP_SHUT_RECEIVE ? SHUT_RD
                     : how == TCP_SHUT_SEND  ? SHUT_WR
                                             : SHUT_RDWR);
}

void Tcp_Close(i32 socket) {
    if (socket >= 0) close(socket);
}

i32 Tcp_Wait_Readable(const i32* sockets, i32 count, u32 ms, bool* readable) {
    pollfd polls[16];
    if (count > 16) return -1;
    for (i32 i = 0; i < count; ++i) polls[i] = pollfd{sockets[i], POLLIN, 0};
    i32 r;
    do {
        r = poll(polls, static_cast<nfds_t>(count), static_cast<int>(ms));
    } while (r < 0 && errno == EINTR);
    // A hang-up or error also counts as readable, so that the next receive reports it. poll skips
    // negative descriptors, and their entry comes out false.
    for (i32 i = 0; i < count; ++i)
        readable[i] = r > 0 && polls[i].fd >= 0 && polls[i].revents != 0;
    return r;
}

i32 Tcp_Local_Name(i32 socket, u32* address, u16* port) {
    return Tcp_Name(socket, address, port, false);
}

i32 Tcp_Remote_Name(i32 socket, u32* address, u16* port) {
    return Tcp_Name(socket, address, port, true);
}

i32 Tcp_Lookup_Host(const char* name, u32* address) {
    if (!name || !name[0]) return 0;
    addrinfo hints{};
    // Restricting the search to IPv4 is what makes the sockaddr_in cast below valid; the first
    // result is taken.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return 0;
    *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return 1;
}

i32 Tcp_Wake_Open() {
    // The descriptor can stand among the sockets of Tcp_Wait_Readable. It is non-blocking, so
    // clearing an unsignalled one returns at once.
    return eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

void Tcp_Wake_Signal(i32 wake) {
    const u64 one = 1;
    // A write refused by a counter at its limit leaves it signalled all the same.
    [[maybe_unused]] const ssize_t n = wake >= 0 ? write(wake, &one, sizeof one) : 0;
}

void Tcp_Wake_Clear(i32 wake) {
    // One read takes the whole count: three signals before it are cleared together.
    u64 count = 0;
    // Nothing signalled: nothing to clear.
    [[maybe_unused]] const ssize_t n = wake >= 0 ? read(wake, &count, sizeof count) : 0;
}
