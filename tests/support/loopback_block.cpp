#include "tests/support/loopback_block.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace {

// A block is held by a socket bound at 127.254.B.1 on this port: the
// kernel frees it when the holder ends, however it ends.
constexpr std::uint16_t CLAIM_PORT = 47999;
constexpr int BLOCKS = 250;

int Claim_Block() {
    // Start from the process id so that processes seldom try the same
    // blocks first.
    const int first = static_cast<int>(getpid() % BLOCKS);
    for (int i = 0; i < BLOCKS; ++i) {
        const int block = (first + i) % BLOCKS + 1;
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(CLAIM_PORT);
        a.sin_addr.s_addr =
            htonl((127u << 24) | (254u << 16) | (static_cast<unsigned>(block) << 8) | 1u);
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return block;  // kept open
        close(fd);
    }
    return 0;
}

}  // namespace

int Loopback_Block() {
    static const int block = Claim_Block();
    return block;
}

std::string Loopback_Address(int range, int host) {
    return "127." + std::to_string(range) + "." + std::to_string(Loopback_Block()) + "." +
           std::to_string(host);
}
