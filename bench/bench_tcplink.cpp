// The TCP link's relay: a host (this process's link, on loopback) passing a
// 1,000-byte data frame from one joiner to the three others and its own
// queue, against plain sends and reads of the same frame three times over a
// socket pair.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bench/ratio.h"
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "tools/formats/link_writer.h"

namespace {

constexpr const char* kHost = "127.65.9.1";

int Connect_From(const std::string& local) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in self{}, to{};
    self.sin_family = to.sin_family = AF_INET;
    inet_pton(AF_INET, local.c_str(), &self.sin_addr);
    inet_pton(AF_INET, kHost, &to.sin_addr);
    to.sin_port = htons(4801);
    bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self);
    connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return fd;
}

bool Read_All(int fd, char* buffer, size_t n) {
    while (n > 0) {
        const ssize_t got = recv(fd, buffer, n, 0);
        if (got <= 0) return false;
        buffer += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

std::string Read_Frame(int fd) {
    char header[14];
    if (!Read_All(fd, header, sizeof header)) return {};
    const size_t length =
        static_cast<unsigned char>(header[0]) | static_cast<unsigned char>(header[1]) << 8;
    std::string frame(header, sizeof header);
    frame.resize(length);
    if (!Read_All(fd, &frame[14], length - 14)) return {};
    return frame;
}

void BM_TcpLinkRelay(benchmark::State& state) {
    setenv("TORV_LINK_ADDRESS", kHost, 1);
    TcpLink_InitLocks();
    if (!TcpLink_Host("Bench", "Host", nullptr, 8)) {
        state.SkipWithError("the link cannot host on 127.65.9.1:4801");
        return;
    }
    int joiners[4];
    for (int i = 0; i < 4; ++i) {
        joiners[i] = Connect_From("127.65.9." + std::to_string(2 + i));
        const std::string request = Link_Join_Request("J", "", 1, {});
        send(joiners[i], request.data(), request.size(), MSG_NOSIGNAL);
        Read_Frame(joiners[i]);
        for (int j = 0; j < i; ++j) Read_Frame(joiners[j]);  // the joined notice
    }
    const std::string frame = Link_Data_Frame(2, 0, std::string(1000, 'r'));
    u8 popped[LINK_FRAME_MAX];
    int pair[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
    Run_With_Ratio(
        state,
        [&] {
            send(joiners[0], frame.data(), frame.size(), MSG_NOSIGNAL);
            for (int i = 1; i < 4; ++i) benchmark::DoNotOptimize(Read_Frame(joiners[i]));
            while (!Link_Queue_Pop(popped)) {
            }
        },
        // the plain reference: the same frame sent and read three times
        [&] {
            for (int i = 0; i < 3; ++i) {
                send(pair[0], frame.data(), frame.size(), MSG_NOSIGNAL);
                benchmark::DoNotOptimize(Read_Frame(pair[1]));
            }
        });
    TcpLink_Close();
    for (const int fd : joiners) close(fd);
    close(pair[0]);
    close(pair[1]);
}
BENCHMARK(BM_TcpLinkRelay)->UseRealTime();

}  // namespace
