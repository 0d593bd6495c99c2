// pathcopy's tree copy of 2000 small files against std::filesystem::copy of
// the same tree into the same (existing) target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "pathcopy/pathcopy.h"

namespace {

// The fixture enters a working folder, writes the source tree once and makes one target folder for
// each copier. CopyTree and the standard library then copy that same tree over and over, each into
// its own target, so passes after the first meet files that already exist. The count from CopyTree
// is checked when timing is over.
constexpr int FOLDERS = 20;
constexpr int FILES_PER_FOLDER = 100;
constexpr int FILE_BYTES = 2000;

struct TreeFixture {
    TreeFixture() {
        Enter_Bench_Dir("pathcopy");
        const std::string bytes(FILE_BYTES, 'p');
        for (int f = 0; f < FOLDERS; ++f) {
            const std::string folder = "source/folder" + std::to_string(f);
            std::filesystem::create_directories(folder);
            // The temporary stream closes at the end of the statement, so each file is complete
            // before the next is opened.
            for (int i = 0; i < FILES_PER_FOLDER; ++i)
                std::ofstream(folder + "/file" + std::to_string(i) + ".dat", std::ios::binary)
                    << bytes;
        }
        std::filesystem::create_directories("ours");
        std::filesystem::create_directories("theirs");
        source = std::filesystem::current_path().string() + "/source";
    }
    std::string source;
};

TreeFixture& Fixture() {
    static TreeFixture f;
    return f;
}

void BM_CopyTree(benchmark::State& state) {
    const std::string& source = Fixture().source;
    // Must come after Fixture(), which changes the working directory that this path is built from.
    const std::string ours = std::filesystem::current_path().string() + "/ours";
    i32 copied = 0;
    Run_With_Ratio(
        state,
        [&] {
            g_running = 1;
            CopyJob job;
            copied = CopyTree(source, ours, &job);
            benchmark::DoNotOptimize(copied);
        },
        // the plain reference: the standard library's recursive copy
        [&] {
            // Without overwrite_existing the second pass would throw on the first file already
            // there.
            std::filesystem::copy(source, "theirs",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        });
    // Checks the last pass only: 20 * 100 = 2000 files are expected.
    if (copied != FOLDERS * FILES_PER_FOLDER) state.SkipWithError("not every file was copied");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FOLDERS * FILES_PER_FOLDER);
}
BENCHMARK(BM_CopyTree)->Unit(benchmark::kMillisecond);

}  // namespace
