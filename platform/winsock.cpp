/*
 * Counts starts and clean-ups under a lock; the first start makes the whole process ignore
 * SIGPIPE, and the last clean-up does not undo that.
 */
#include "platform/winsock.h"

#include <csignal>
#include <mutex>

namespace {
std::mutex Lock;
int Starts = 0;
}  // namespace

int WSAStartup(WORD version, WSADATA* data) {
    // The major version is in the low byte: 0x0101 is 1.1.
    const int major = version & 0xFF, minor = version >> 8;
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    std::lock_guard<std::mutex> hold(Lock);
    if (Starts++ == 0) std::signal(SIGPIPE, SIG_IGN);
    if (data) *data = WSADATA{MAKEWORD(2, 2) < version ? MAKEWORD(2, 2) : version, MAKEWORD(2, 2)};
    return 0;
}

int WSACleanup() {
    std::lock_guard<std::mutex> hold(Lock);
    if (Starts == 0) return -1;
    --Starts;
    return 0;
}

int Winsock_Start_Count() {
    std::lock_guard<std::mutex> hold(Lock);
    return Starts;
}
