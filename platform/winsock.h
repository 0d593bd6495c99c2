// Winsock start and clean-up over POSIX sockets.
#pragma once

#include "platform/types.h"

using WORD = u16;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};

constexpr int WSAVERNOTSUPPORTED = 10092;

inline constexpr WORD MAKEWORD(u8 low, u8 high) {
    return static_cast<WORD>(low | (high << 8));
}

// 0, or WSAVERNOTSUPPORTED for a version below 1.1. A peer that closes its
// end must not end the program: writes to it fail with an error instead of
// raising SIGPIPE, as the game expects of its sockets.
int WSAStartup(WORD version, WSADATA* data);
// 0; -1 without a matching start.
int WSACleanup();
// The number of starts not yet cleaned up.
int Winsock_Start_Count();
