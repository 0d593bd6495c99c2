// The handle heap's New_Mem and Free_Mem against malloc and free, with the
// same sizes in the same order of allocation and release.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "bench/ratio.h"
#include "engine/memory/heap.h"

namespace {
constexpr int kLive = 512;  // blocks alive at once
constexpr int kOps = 4096;  // releases and allocations per run

// A fixed trace: mostly small objects, some medium, a few large.
struct Trace {
    Trace() {
        std::mt19937 rng(1999);
        for (int i = 0; i < kOps; ++i) {
            u32 r = rng() % 100;
            sizes.push_back(r < 70   ? 8 + rng() % 120
                            : r < 95 ? 128 + rng() % 2000
                                     : 4096 + rng() % 30000);
            victims.push_back(static_cast<int>(rng() % kLive));
        }
    }
    std::vector<u32> sizes;
    std::vector<int> victims;
};

// Replaces a random live block with a new one, kOps times.
template <typename New, typename Free>
void Run_Trace(const Trace& t, std::vector<void*>& live, New&& take, Free&& give) {
    for (int i = 0; i < kOps; ++i) {
        void*& slot = live[t.victims[i]];
        give(slot);
        slot = take(t.sizes[i]);
        benchmark::DoNotOptimize(slot);
    }
}

void BM_HeapNewFree(benchmark::State& state) {
    static const Trace trace;
    Init_Mem(32 << 20, 32 << 20, 20000);
    std::vector<void*> heapLive(kLive, nullptr), mallocLive(kLive, nullptr);
    Run_With_Ratio(
        state,
        [&] {
            Run_Trace(
                trace, heapLive, [](u32 n) { return New_Mem(n); },
                [](void* p) {
                    if (p) Free_Mem(p);
                });
        },
        // the plain reference: the C library's allocator on the same trace
        [&] {
            Run_Trace(
                trace, mallocLive, [](u32 n) { return std::malloc(n); }, std::free);
        });
    for (void* p : heapLive) {
        if (p) Free_Mem(p);
    }
    for (void* p : mallocLive) std::free(p);
    End_Mem();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kOps);
}

BENCHMARK(BM_HeapNewFree);
}  // namespace
