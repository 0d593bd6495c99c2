// The lobby's user cache: a stream of 2048 users (the snapshot's capacity)
// applied from list messages as the receive thread applies them, and the
// screens' snapshot of it, each against a plain copy of the same 2048
// entries from one vector into another.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "bench/ratio.h"
#include "core/defs/le_bytes.h"
#include "online/client/lobby_client.h"
#include "online/client/lobby_state.h"
#include "online/lists/list_snapshots.h"
#include "online/lists/lobby_lists.h"
#include "online/protocol/lobby_answers.h"

namespace {

constexpr i32 kUsers = LOBBY_USER_SNAPSHOT_MAX;
constexpr i32 kPerFrame = (LOBBY_MAX_MESSAGE - LOBBY_LIST_RECORDS_AT) / USER_LIST_RECORD_SIZE;
constexpr i32 kChannel = 1;

// The 2048 users as the service sends them: whole frames of at most 1024
// bytes.
std::vector<std::vector<u8>> User_Frames() {
    std::vector<std::vector<u8>> frames;
    for (i32 first = 0; first < kUsers; first += kPerFrame) {
        const i32 n = first + kPerFrame <= kUsers ? kPerFrame : kUsers - first;
        std::vector<u8> f(static_cast<size_t>(LOBBY_LIST_RECORDS_AT + n * USER_LIST_RECORD_SIZE));
        Put_Lobby_Header(f.data(), LOBBY_ANS_USER_LIST, static_cast<i32>(f.size()));
        Poke_I32(f.data() + LOBBY_LIST_COUNT_AT, n);
        for (i32 i = 0; i < n; ++i) {
            UserListRecord r{};
            r.account = 1 + first + i;
            r.channelId = kChannel;
            r.address = 0x0100007fu;
            std::snprintf(r.userId, sizeof r.userId, "user%d", first + i);
            Write_User_List_Record(r, f.data() + LOBBY_LIST_RECORDS_AT + i * USER_LIST_RECORD_SIZE);
        }
        frames.push_back(std::move(f));
    }
    return frames;
}

// The client's connection stands in as one end of a socket pair, so that the
// cache's one request (message 13) is sent and the cache is in use.
struct Requested_Cache {
    int pair[2] = {-1, -1};
    Requested_Cache() {
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
        Lobby_Client.socket = pair[0];
        Lobby_Client.connected = 1;
        Lobby_SetCurrentChannel(kChannel);
        i32 count = 0;
        Online_TakeList2(&count);
    }
    ~Requested_Cache() {
        Lobby_ClearUsers();
        Online_FreeListSnapshots();
        Lobby_Client.socket = -1;
        Lobby_Client.connected = 0;
        close(pair[0]);
        close(pair[1]);
    }
};

void BM_LobbyUserStreamApply(benchmark::State& state) {
    const std::vector<std::vector<u8>> frames = User_Frames();
    Requested_Cache cache;
    std::vector<LobbyUserEntry> source(kUsers), target(kUsers);
    Run_With_Ratio(
        state,
        [&] {
            for (const std::vector<u8>& f : frames)
                Lobby_OnUserList(f.data(), static_cast<i32>(f.size()));
        },
        // the plain reference: 2048 entries copied from one vector to another
        [&] {
            target = source;
            benchmark::DoNotOptimize(target.data());
        });
    i32 count = 0;
    Online_TakeList2(&count);
    if (count != kUsers) state.SkipWithError("the stream did not fill the cache");
}
BENCHMARK(BM_LobbyUserStreamApply);

void BM_LobbyUserSnapshot(benchmark::State& state) {
    const std::vector<std::vector<u8>> frames = User_Frames();
    Requested_Cache cache;
    for (const std::vector<u8>& f : frames) Lobby_OnUserList(f.data(), static_cast<i32>(f.size()));
    std::vector<LobbyUserEntry> source(kUsers), target(kUsers);
    i32 count = 0;
    Run_With_Ratio(
        state, [&] { benchmark::DoNotOptimize(Online_TakeList2(&count)); },
        // the plain reference: 2048 entries copied from one vector to another
        [&] {
            target = source;
            benchmark::DoNotOptimize(target.data());
        });
    if (count != kUsers) state.SkipWithError("the snapshot missed users");
}
BENCHMARK(BM_LobbyUserSnapshot);

}  // namespace
