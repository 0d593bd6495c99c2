// The per-tick state digest of the demo battle after 600 ticks of its orders
// (torv-sim's battle, no view). The reference is FNV-1a fed one byte at a
// time over the very bytes the digest covers, captured by a tap.
//   BM_StateHash_Bytes: the digest's hash alone over those bytes, in one call;
//   BM_Hash_Game_State: the whole digest: walking every object's save code
//   into the hash.
// "bytes" is the length of the stream a digest covers.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/demo_folder.h"
#include "bench/ratio.h"
#include "core/save/state_hash.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tools/demo/demo_orders.h"

namespace {

constexpr u32 kTicks = 600;

struct Digested {
    Sim_Battle sim;
    std::vector<u8> stream;
    bool ready = false;
};

Digested& The_Battle() {
    static Digested* d = [] {
        auto* battle = new Digested;
        const std::string folder = Demo_Bench_Folder();
        if (folder.empty()) return battle;
        SimOptions options;
        options.data = folder;
        options.map = "DEMO.MAP";
        if (!battle->sim.Begin(options, stderr)) return battle;
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        while (GameTick < kTicks) battle->sim.Tick(orders, &next);
        StateHash tapped;
        tapped.Tap(&battle->stream);
        Feed_Game_State(tapped);
        battle->ready = tapped.Value() == Hash_Game_State();
        return battle;
    }();
    return *d;
}

// The digest as it was first written: FNV-1a, one multiply a byte.
u64 Byte_FNV(const std::vector<u8>& bytes) {
    u64 h = 14695981039346656037ull;
    for (u8 b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

void BM_StateHash_Bytes(benchmark::State& state) {
    const Digested& d = The_Battle();
    if (!d.ready) {
        state.SkipWithError("the demo battle does not start");
        return;
    }
    Run_With_Ratio(
        state,
        [&] {
            StateHash h;
            h.Bytes(d.stream.data(), d.stream.size());
            benchmark::DoNotOptimize(h.Value());
        },
        [&] { benchmark::DoNotOptimize(Byte_FNV(d.stream)); });
    state.counters["bytes"] = static_cast<double>(d.stream.size());
}
BENCHMARK(BM_StateHash_Bytes)->Unit(benchmark::kMicrosecond);

void BM_Hash_Game_State(benchmark::State& state) {
    const Digested& d = The_Battle();
    if (!d.ready) {
        state.SkipWithError("the demo battle does not start");
        return;
    }
    Run_With_Ratio(
        state, [] { benchmark::DoNotOptimize(Hash_Game_State()); },
        [&] { benchmark::DoNotOptimize(Byte_FNV(d.stream)); });
    state.counters["bytes"] = static_cast<double>(d.stream.size());
}
BENCHMARK(BM_Hash_Game_State)->Unit(benchmark::kMicrosecond);

}  // namespace
