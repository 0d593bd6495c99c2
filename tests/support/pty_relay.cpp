#include "tests/support/pty_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A raw end: no echo back into the cable, no line editing or translation.
bool Make_Raw(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

PtyRelay::~PtyRelay() {
    Stop();
}

bool PtyRelay::Start(std::string* error) {
    for (int side = 0; side < 2; ++side) {
        master_[side] = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_[side] < 0 || grantpt(master_[side]) != 0 || unlockpt(master_[side]) != 0) {
            *error = std::string("no pty: ") + std::strerror(errno);
            Stop();
            return false;
        }
        const char* name = ptsname(master_[side]);
        path_[side] = name != nullptr ? name : "";
        hold_[side] = open(path_[side].c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (hold_[side] < 0 || !Make_Raw(hold_[side])) {
            *error = "pty end " + path_[side] + " does not open raw";
            Stop();
            return false;
        }
    }
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void PtyRelay::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int side = 0; side < 2; ++side) {
        if (hold_[side] >= 0) close(hold_[side]);
        if (master_[side] >= 0) close(master_[side]);
        hold_[side] = master_[side] = -1;
    }
}

void PtyRelay::Run() {
    char buffer[4096];
    while (!stop_.load()) {
        pollfd p[2] = {{master_[0], POLLIN, 0}, {master_[1], POLLIN, 0}};
        if (poll(p, 2, 5) <= 0) continue;
        const std::lock_guard<std::mutex> copy(copying_);
        for (int side = 0; side < 2; ++side) {
            if ((p[side].revents & POLLIN) == 0) continue;
            const ssize_t n = read(master_[side], buffer, sizeof buffer);
            if (n <= 0) continue;
            // A full queue at the other end drops the rest.
            const ssize_t w = write(master_[1 - side], buffer, static_cast<size_t>(n));
            if (w > 0) copied_ += static_cast<unsigned long long>(w);
        }
    }
}

bool PtyRelay::Idle() {
    const std::lock_guard<std::mutex> copy(copying_);
    // Polling an end hands it what the kernel still holds back for it, so
    // a byte written to the far side is seen here however late it is moved.
    pollfd p[2] = {{master_[0], POLLIN, 0}, {master_[1], POLLIN, 0}};
    if (poll(p, 2, 0) != 0) return false;
    // What was copied may still wait in the far end's own buffer; polling
    // that end moves it into its input, where a program that asks how much
    // input it has counts it.
    pollfd ends[2] = {{hold_[0], POLLIN, 0}, {hold_[1], POLLIN, 0}};
    poll(ends, 2, 0);
    return true;
}
