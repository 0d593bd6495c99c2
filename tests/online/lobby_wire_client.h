// A bare TCP client for the test lobby's tests: sends bytes as given and
// reads whole frames or raw bytes with a time limit, with no lobby client
// logic in between.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class LobbyWireClient {
  public:
    explicit LobbyWireClient(const std::string& address, std::uint16_t port = 4800) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~LobbyWireClient() {
        if (fd_ >= 0) close(fd_);
    }
    LobbyWireClient(const LobbyWireClient&) = delete;
    LobbyWireClient& operator=(const LobbyWireClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    bool Send(const void* data, std::size_t n) {
        return send(fd_, data, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
    }
    bool Send(const std::vector<std::uint8_t>& bytes) { return Send(bytes.data(), bytes.size()); }
    // Exactly n bytes, or fewer when the time runs out or the peer closes.
    std::vector<std::uint8_t> ReadBytes(std::size_t n, int timeoutMs) {
        std::vector<std::uint8_t> out;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < n) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            end - std::chrono::steady_clock::now())
                            .count();
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
            std::uint8_t buffer[2048];
            std::size_t want = std::min(sizeof buffer, n - out.size());
            ssize_t got = recv(fd_, buffer, want, 0);
            if (got <= 0) {
                closed_ = true;
                break;
            }
            out.insert(out.end(), buffer, buffer + got);
        }
        return out;
    }
    // One whole frame by its length field; empty when none came in time.
    std::vector<std::uint8_t> ReadFrame(int timeoutMs = 3000) {
        std::vector<std::uint8_t> frame = ReadBytes(7, timeoutMs);
        if (frame.size() < 7) return {};
        std::size_t length = frame[5] | frame[6] << 8;
        if (length <= 7) return frame;
        std::vector<std::uint8_t> rest = ReadBytes(length - 7, timeoutMs);
        frame.insert(frame.end(), rest.begin(), rest.end());
        return frame.size() == length ? frame : std::vector<std::uint8_t>{};
    }
    // The next frame of the type, passing over others.
    std::vector<std::uint8_t> ReadFrameOfType(std::uint8_t type, int timeoutMs = 3000) {
        for (int i = 0; i < 64; ++i) {
            std::vector<std::uint8_t> f = ReadFrame(timeoutMs);
            if (f.empty() || f[4] == type) return f;
        }
        return {};
    }
    // True when the peer closed the connection within the time.
    bool ClosedWithin(int timeoutMs) {
        ReadBytes(1 << 20, timeoutMs);
        return closed_;
    }

  private:
    int fd_ = -1;
    bool closed_ = false;
};
