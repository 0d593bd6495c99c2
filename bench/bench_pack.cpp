// Reading a file held in a pack against a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "engine/files/file_layer.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "tools/formats/pak_writer.h"

namespace {

// Times sequential reads of a one-megabyte packed file, 256 chunks of 4096 bytes per pass. The
// fixture writes the pack, keeps the same bytes in memory for the reference and opens the pack; it
// is built on first use, which has to come before the file is opened by name. Both sides overwrite
// one chunk-sized buffer, so neither needs room for the whole file.
constexpr u32 FILE_SIZE = 1 << 20;
constexpr u32 CHUNK = 4096;

struct PackFixture {
    PackFixture() {
        Enter_Bench_Dir("pack");
        std::string bytes(FILE_SIZE, '\0');
        // The cast keeps the low byte, so index 37 gives 259 and stores 3.
        for (u32 i = 0; i < FILE_SIZE; ++i) bytes[i] = static_cast<char>(i * 7);
        PakWriter().add("DATA.BIN", bytes).add("OTHER.BIN", "x").save("BENCH.PAK");
        source.assign(bytes.begin(), bytes.end());
        Init_Mem(8 << 20, 8 << 20, 1000);
        Open_Pack("bench");
    }
    std::vector<char> source;
};

PackFixture& Fixture() {
    static PackFixture f;
    return f;
}

void BM_PackRead(benchmark::State& state) {
    const std::vector<char>& src = Fixture().source;
    std::vector<char> out(CHUNK);
    FileHandle h = Open_File("data", "bin");
    Run_With_Ratio(
        state,
        [&] {
            // The pass before read through to the end of the file, so each pass rewinds first.
            Seek_File(h, 0, 0);
            for (u32 at = 0; at < FILE_SIZE; at += CHUNK) Read_File(h, out.data(), CHUNK);
            benchmark::DoNotOptimize(out.data());
        },
        // the plain reference: the same bytes in the same chunks by memcpy
        [&] {
            for (u32 at = 0; at < FILE_SIZE; at += CHUNK)
                std::memcpy(out.data(), src.data() + at, CHUNK);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        });
    Close_File(h);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * FILE_SIZE);
}

BENCHMARK(BM_PackRead);

}  // namespace
