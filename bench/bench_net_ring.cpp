// The network session's hot paths: the check bytes of a whole message
// against a plain byte sum of it, and filling and releasing the outgoing
// command ring against copying the same blocks' bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/ratio.h"
#include "core/defs/le_bytes.h"
#include "netgame/message/net_message.h"
#include "netgame/ring/net_ring.h"

namespace {

constexpr int kBlocks = 99;

std::vector<u8> Random_Message(u32 seed) {
    std::mt19937 rng(seed);
    std::vector<u8> m(NET_MESSAGE_SIZE);
    for (u8& b : m) b = static_cast<u8>(rng());
    Poke_U16(m.data() + NETHDR_LENGTH, NET_MESSAGE_SIZE);
    return m;
}

void BM_NetChecksum(benchmark::State& state) {
    const std::vector<u8> m = Random_Message(1921);
    u8 check[2];
    Run_With_Ratio(
        state,
        [&] {
            NetChecksum(m.data(), NET_MESSAGE_SIZE, check);
            benchmark::DoNotOptimize(check);
        },
        // the plain reference: the bytes summed, nothing skipped or weighted
        [&] {
            u8 sum = 0;
            for (u8 b : m) sum = static_cast<u8>(sum + b);
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_NetChecksum);

void BM_NetRingPushRelease(benchmark::State& state) {
    std::vector<std::vector<u8>> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(Random_Message(static_cast<u32>(i)));
        Net_Set_Sequence(blocks.back().data(), static_cast<u32>(i + 1));
    }
    static u8 copies[kBlocks][NET_MESSAGE_SIZE];
    NetRing_Reset();
    Run_With_Ratio(
        state,
        [&] {
            for (const std::vector<u8>& b : blocks) NetRing_Push(b.data());
            benchmark::DoNotOptimize(NetRing_PopAcked(kBlocks));
        },
        // the plain reference: the same blocks' bytes copied once
        [&] {
            for (int i = 0; i < kBlocks; ++i)
                std::memcpy(copies[i], blocks[static_cast<size_t>(i)].data(), NET_MESSAGE_SIZE);
            benchmark::DoNotOptimize(copies);
        });
    if (NetRing_Count() != 0) state.SkipWithError("the ring kept blocks");
}
BENCHMARK(BM_NetRingPushRelease);

}  // namespace
