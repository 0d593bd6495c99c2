// A plain UDP socket on a loopback address for the datagram tests: the
// other end of the game's socket. Each test picks its own 127.x.y.z range.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class UdpPeer {
  public:
    UdpPeer(const char* address, std::uint16_t port) {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, address, &a.sin_addr);
        bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        self_ = a;
    }
    ~UdpPeer() {
        if (fd_ >= 0) close(fd_);
    }
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    bool Bound() const { return bound_; }
    // The address word as the game keeps it: the IPv4 bytes read low first.
    std::uint32_t Word() const { return self_.sin_addr.s_addr; }

    // One datagram, waiting at most ms; empty when none came.
    std::vector<std::uint8_t> Receive(int ms = 1000) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) != 1) return {};
        std::vector<std::uint8_t> data(4096);
        const ssize_t n = recv(fd_, data.data(), data.size(), 0);
        data.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return data;
    }
    // The same, with when the datagram reached the socket (ns of the real-time
    // clock): the kernel's stamp, which a reader kept waiting by a loaded
    // machine does not shift.
    std::vector<std::uint8_t> Receive(int ms, std::int64_t* arrivedNs) {
        const int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) != 1) return {};
        std::vector<std::uint8_t> data(4096);
        iovec io{data.data(), data.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
        msghdr m{};
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = recvmsg(fd_, &m, 0);
        data.resize(n > 0 ? static_cast<size_t>(n) : 0);
        *arrivedNs = -1;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
                timespec t;
                std::memcpy(&t, CMSG_DATA(c), sizeof t);
                *arrivedNs = static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
            }
        return data;
    }
    bool SendTo(const char* address, std::uint16_t port, const void* data, size_t n) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, address, &a.sin_addr);
        return sendto(fd_, data, n, 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
               static_cast<ssize_t>(n);
    }

  private:
    int fd_ = -1;
    bool bound_ = false;
    sockaddr_in self_{};
};

// Sets the game socket's bind address for the scope.
class BindAddress {
  public:
    explicit BindAddress(const char* address) { setenv("TORV_NET_ADDRESS", address, 1); }
    ~BindAddress() { unsetenv("TORV_NET_ADDRESS"); }
};
