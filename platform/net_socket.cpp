/*
 * Runs one IPv4 datagram socket for the whole process and translates between its addresses and the
 * 16-byte stored form. Opening binds the socket, records the address bound and makes it
 * non-blocking; sending and receiving then convert addresses at the edge. The socket, its
 * transport and its bound address belong together, and closing resets all three. Failed socket
 * calls leave their error for WSAGetLastError, kept per thread.
 */
#include "platform/net_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int gameSocket = -1;
i32 socketTransport = 0;
u8 socketBoundAddress[NET_ADDRESS_SIZE] = {};
thread_local i32 lastSocketError = 0;

// Only the would-block case gets a Winsock number; other errors keep their errno value. It must
// run before another system call changes errno.
void Note_Socket_Error() {
    lastSocketError = (errno == EAGAIN || errno == EWOULDBLOCK) ? WSAEWOULDBLOCK : errno;
}

// The bind address setting; false (with a message) when it is not an IPv4
// address.
bool Net_Bind_Address(in_addr* out) {
    out->s_addr = htonl(INADDR_ANY);
    const char* text = std::getenv("TORV_NET_ADDRESS");
    if (!text || !text[0]) return true;
    if (inet_pton(AF_INET, text, out) == 1) return true;
    std::fprintf(stderr, "TORV_NET_ADDRESS \"%s\" is not an IPv4 address\n", text);
    return false;
}

u16 Net_Ipx_Port() {
    const char* text = std::getenv("TORV_IPX_PORT");
    if (!text || !text[0]) return NET_IPX_PORT;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // strtol stops at the first character that is no digit, so "4800x" is refused here; the 0
    // tells Open_Game_Socket to give up.
    if (*end != '\0' || v <= 0 || v > 65535) {
        std::fprintf(stderr, "TORV_IPX_PORT \"%s\" is not a port\n", text);
        return 0;
    }
    return static_cast<u16>(v);
}

bool Fail_Socket() {
    NetCloseSocket();
    return false;
}

// The stored form of a socket address for the transport open.
void Store_Net_Address(const sockaddr_in& a, u8* out) {
    // Zeroing first leaves the family's high byte, the unused node bytes and the padding at 0.
    std::memset(out, 0, NET_ADDRESS_SIZE);
    if (socketTransport == 4) {
        out[0] = NET_FAMILY_IPX;
        std::memcpy(out + NETADDR_IPV4, &a.sin_addr, 4);
        std::memcpy(out + NETADDR_NODE, &a.sin_port, 2);
        // The socket number goes low byte first, unlike the port: 4800 is 0x12C0 and is stored as
        // C0 12.
        out[NETADDR_SOCKET] = NET_IPX_PORT & 0xFF;
        out[NETADDR_SOCKET + 1] = NET_IPX_PORT >> 8;
        return;
    }
    out[0] = NET_FAMILY_INET;
    std::memcpy(out + NETADDR_PORT, &a.sin_port, 2);
    std::memcpy(out + NETADDR_IPV4, &a.sin_addr, 4);
}

// The socket address of a stored one: TCP/IP takes the port and address as
// stored, IPX the address from the network number and the port from the
// node. False for a family the socket does not speak.
bool Load_Net_Address(const u8* in, sockaddr_in* a) {
    std::memset(a, 0, sizeof *a);
    a->sin_family = AF_INET;
    // The family in the address decides, not the open transport.
    if (in[0] == NET_FAMILY_IPX && in[1] == 0) {
        std::memcpy(&a->sin_addr, in + NETADDR_IPV4, 4);
        std::memcpy(&a->sin_port, in + NETADDR_NODE, 2);
        return true;
    }
    if (in[0] == NET_FAMILY_INET && in[1] == 0) {
        std::memcpy(&a->sin_port, in + NETADDR_PORT, 2);
        std::memcpy(&a->sin_addr, in + NETADDR_IPV4, 4);
        return true;
    }
    return false;
}

bool Open_Game_Socket(i32 transport) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (!Net_Bind_Address(&a.sin_addr)) return false;
    const u16 port = transport == 4 ? Net_Ipx_Port() : NET_UDP_PORT;
    if (port == 0) return false;
    a.sin_port = htons(port);
    gameSocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (gameSocket < 0) return false;
    // Set before Store_Net_Address, which picks the stored form by it.
    socketTransport = transport;
    if (bind(gameSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return Fail_Socket();
    sockaddr_in bound{};
    socklen_t n = sizeof bound;
    if (getsockname(gameSocket, reinterpret_cast<sockaddr*>(&bound), &n) != 0) return Fail_Socket();
    Store_Net_Address(bound, socketBoundAddress);
    const int size = NET_SOCKET_BUFFER;
    if (setsockopt(gameSocket, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0 ||
        setsockopt(gameSocket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0)
        return Fail_Socket();
    // Without O_NONBLOCK a receive with nothing waiting would stall the caller instead of
    // returning 0.
    const int flags = fcntl(gameSocket, F_GETFL, 0);
    if (flags < 0 || fcntl(gameSocket, F_SETFL, flags | O_NONBLOCK) != 0) return Fail_Socket();
    return true;
}

}  // namespace

i32 NetOpenSocket(i32 transport) {
    // Other transports return before the close, so a socket already open stays open.
    if (transport != 3 && transport != 4) return 1;
    NetCloseSocket();
    if (!Open_Game_Socket(transport)) {
        Note_Socket_Error();
        NetCloseSocket();
        return 0;
    }
    return 1;
}

void NetCloseSocket() {
    if (gameSocket >= 0) close(gameSocket);
    gameSocket = -1;
    socketTransport = 0;
    std::memset(socketBoundAddress, 0, sizeof socketBoundAddress);
}

bool NetSocketIsOpen() {
    return gameSocket >= 0;
}

// Refused arguments give 0 without changing the last error. A 1 means the system took the
// datagram, not that it arrived.
i32 NetSocketSendTo(const u8* address, const void* data, i32 length) {
    sockaddr_in a{};
    if (gameSocket < 0 || !address || length <= 0 || !Load_Net_Address(address, &a)) return 0;
    const ssize_t r = sendto(gameSocket, data, static_cast<size_t>(length), 0,
                             reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (r < 0) {
        Note_Socket_Error();
        return 0;
    }
    return 1;
}

i32 NetSocketRecvFrom(u8* address, void* buffer, i32 size) {
    if (gameSocket < 0 || size <= 0) return 0;
    sockaddr_in from{};
    socklen_t n = sizeof from;
    // MSG_TRUNC makes recvfrom return the datagram's full length even when it was cut: 600 bytes
    // into a 512-byte buffer give 600, which the check below drops.
    const ssize_t r = recvfrom(gameSocket, buffer, static_cast<size_t>(size), MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&from), &n);
    if (r < 0) {
        Note_Socket_Error();
        return 0;
    }
    if (r > size || r == 0) return 0;
    if (address) Store_Net_Address(from, address);
    return static_cast<i32>(r);
}

u16 NetGetLocalPort() {
    if (gameSocket < 0) return 0;
    sockaddr_in bound{};
    socklen_t n = sizeof bound;
    if (getsockname(gameSocket, reinterpret_cast<sockaddr*>(&bound), &n) != 0) {
        Note_Socket_Error();
        NetCloseSocket();
        return 0;
    }
    // Still in network order: port 6112 is 0x17E0, read as 0xE017 on a little-endian machine.
    return bound.sin_port;
}

void NetGetLocalAddress(u32* address, u8* node) {
    // The word is the stored bytes read low byte first.
    const u8* b = socketBoundAddress + NETADDR_IPV4;
    const u32 word = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
    if (address) *address = word;
    if (node && socketTransport == 4) std::memcpy(node, socketBoundAddress + NETADDR_NODE, 6);
}

i32 WSAGetLastError() {
    return lastSocketError;
}
