/*
 * Moves the session layer's frames through a UDP socket or a stream descriptor behind one
 * interface. The open functions check the settings or the descriptor first and return null on
 * failure, so a carrier is built only around an open descriptor, which its destructor closes. Over
 * UDP one datagram is one frame; over a stream Send wraps each frame and Receive feeds what it
 * reads to a DPStreamReader that cuts the frames out again. Neither carrier looks inside a frame,
 * so parsing its header is left to the caller.
 */
#include "platform/dplay/dplay_carrier.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Leaves *out alone on failure, so a caller can preload a default. The five-digit limit keeps the
// sum at 99999 or less, which cannot overflow before the range check: "4802" passes, "0" and
// "65536" do not.
bool Parse_Port(const std::string& text, u16* out) {
    if (text.empty() || text.size() > 5) return false;
    u32 v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<u32>(c - '0');
    }
    if (v == 0 || v > 65535) return false;
    *out = static_cast<u16>(v);
    return true;
}

u16 Udp_Port_Setting() {
    const char* text = std::getenv("TORV_DPLAY_PORT");
    u16 port = DPLAY_UDP_PORT;
    // An empty variable counts as unset and keeps the default.
    if (text && text[0] && !Parse_Port(text, &port)) {
        std::fprintf(stderr, "TORV_DPLAY_PORT \"%s\" is not a port\n", text);
        // Zero can stand for failure because Parse_Port never accepts it as a port.
        return 0;
    }
    return port;
}

// An empty variable falls through to the next choice, but a malformed one fails outright instead
// of binding any address.
bool Bind_Address_Setting(in_addr* out) {
    out->s_addr = htonl(INADDR_ANY);
    const char* text = std::getenv("TORV_DPLAY_ADDRESS");
    if (!text || !text[0]) text = std::getenv("TORV_NET_ADDRESS");
    if (!text || !text[0]) return true;
    if (inet_pton(AF_INET, text, out) == 1) return true;
    std::fprintf(stderr, "session address \"%s\" is not an IPv4 address\n", text);
    return false;
}

class UdpCarrier : public DPCarrier {
  public:
    UdpCarrier(int fd, std::vector<DPAddress> targets) : fd_(fd), targets_(std::move(targets)) {}
    ~UdpCarrier() override { close(fd_); }

    bool Send(const DPAddress& to, const std::vector<u8>& frame) override {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // DPAddress already holds network order, so neither field is converted.
        a.sin_addr.s_addr = to.ip;
        a.sin_port = to.port;
        ssize_t n;
        do {
            n = sendto(fd_, frame.data(), frame.size(), MSG_NOSIGNAL,
                       reinterpret_cast<sockaddr*>(&a), sizeof a);
        } while (n < 0 && errno == EINTR);
        return n == static_cast<ssize_t>(frame.size());
    }

    bool Receive(DPAddress* from, std::vector<u8>* frame, i32 waitMs) override {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) != 1) return false;
        // One byte more than the largest frame (2066): a longer datagram is cut to 2067 bytes,
        // which DPFrame_Read refuses because no valid length adds up to it.
        frame->resize(DP_FRAME_MAX + 1);
        sockaddr_in a{};
        socklen_t len = sizeof a;
        const ssize_t n =
            recvfrom(fd_, frame->data(), frame->size(), 0, reinterpret_cast<sockaddr*>(&a), &len);
        // An error and an empty datagram both count as no frame.
        if (n <= 0) return false;
        frame->resize(static_cast<size_t>(n));
        from->ip = a.sin_addr.s_addr;
        from->port = a.sin_port;
        return true;
    }

    std::vector<DPAddress> DiscoveryTargets() const override { return targets_; }

  private:
    int fd_;
    std::vector<DPAddress> targets_;
};

class StreamCarrier : public DPCarrier {
  public:
    explicit StreamCarrier(int fd) : fd_(fd) {
        const int flags = fcntl(fd_, F_GETFL);
        // Non-blocking, so that a full line makes write return at once and Send can limit its wait
        // with poll.
        if (flags >= 0) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    }
    ~StreamCarrier() override { close(fd_); }

    // A write may take only part of the bytes, so the loop goes on from done. When it gives up
    // midway a torn frame stays on the line; the reader at the other end has to find the next sync
    // after it.
    bool Send(const DPAddress&, const std::vector<u8>& frame) override {
        if (broken_) return false;
        const std::vector<u8> bytes = DPStream_Wrap(frame);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // A full line: wait for room, but never for long.
                pollfd p{fd_, POLLOUT, 0};
                // The second is allowed anew for each wait, so a slow line that keeps moving can
                // take longer in all.
                if (poll(&p, 1, 1000) == 1) continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) broken_ = true;
            return false;
        }
        return true;
    }

    bool Receive(DPAddress* from, std::vector<u8>* frame, i32 waitMs) override {
        *from = DPAddress{};
        // One read can bring several frames, so buffered ones go out before any waiting, even
        // after the line has broken. Otherwise a complete frame could sit here until more bytes
        // came.
        if (reader_.Next(frame)) return true;
        if (broken_) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) != 1) return false;
        u8 bytes[1024];
        const ssize_t n = read(fd_, bytes, sizeof bytes);
        // A read of 0 bytes is the end of the stream; an interrupted or empty read is not a break.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            broken_ = true;
            return false;
        }
        if (n > 0) reader_.Feed(bytes, static_cast<u32>(n));
        // There is one read a call, so this can return false before waitMs is over when only part
        // of a frame has come.
        return reader_.Next(frame);
    }

    // The one all-zero address makes a query go down the line once.
    std::vector<DPAddress> DiscoveryTargets() const override { return {DPAddress{}}; }
    bool Broken() const override { return broken_; }

  private:
    int fd_;
    DPStreamReader reader_;
    // Set by either thread: the one sending and the one reading.
    std::atomic<bool> broken_{false};
};

}  // namespace

// Blank entries are skipped, so an empty text succeeds with an empty list. On failure out may
// already hold the entries before the bad one.
bool DPCarrier_ParseTargets(const std::string& text, u16 defaultPort, std::vector<DPAddress>* out) {
    out->clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string entry = text.substr(start, end - start);
        while (!entry.empty() && entry.front() == ' ') entry.erase(entry.begin());
        while (!entry.empty() && entry.back() == ' ') entry.pop_back();
        if (!entry.empty()) {
            DPAddress a;
            u16 port = defaultPort;
            const size_t colon = entry.find(':');
            if (colon != std::string::npos) {
                // The port is cut off before inet_pton, which takes a bare address only.
                if (!Parse_Port(entry.substr(colon + 1), &port)) return false;
                entry.resize(colon);
            }
            in_addr ip{};
            if (inet_pton(AF_INET, entry.c_str(), &ip) != 1) return false;
            a.ip = ip.s_addr;
            a.port = htons(port);
            out->push_back(a);
        }
        // The last entry ends at text.size(), so start becomes size + 1 and the loop stops.
        start = end + 1;
    }
    return true;
}

std::unique_ptr<DPCarrier> DPCarrier_OpenUdp(const std::string& defaultTarget) {
    const u16 port = Udp_Port_Setting();
    in_addr bindTo{};
    if (port == 0 || !Bind_Address_Setting(&bindTo)) return nullptr;
    std::string targets = defaultTarget;
    if (targets.empty()) {
        const char* text = std::getenv("TORV_DISCOVERY");
        targets = text && text[0] ? text : "255.255.255.255";
    }
    std::vector<DPAddress> list;
    // The port bound below is also the default for targets, so machines with the same setting
    // reach each other without naming it.
    if (!DPCarrier_ParseTargets(targets, port, &list)) {
        std::fprintf(stderr, "discovery address \"%s\" is not a list of IPv4 addresses\n",
                     targets.c_str());
        return nullptr;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    const int on = 1;
    // Without this option the system refuses sends to a broadcast address.
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = bindTo;
    a.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        std::fprintf(stderr, "the session socket cannot bind port %u: %s\n", port,
                     std::strerror(errno));
        // No carrier owns the descriptor yet, so it must be closed here.
        close(fd);
        return nullptr;
    }
    return std::make_unique<UdpCarrier>(fd, std::move(list));
}

std::unique_ptr<DPCarrier> DPCarrier_OpenStream(int fd) {
    // F_GETFD only tests that the descriptor is open. On null it still belongs to the caller.
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) return nullptr;
    return std::make_unique<StreamCarrier>(fd);
}
