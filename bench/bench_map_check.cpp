// Check_Map_File, the front end's test of every map it lists, on the demo
// map grown to about 500 KB: once by one team's block of 62,000 ids and once
// by every per-team block at 1,024 ids (each read whole and offered).
// "ratio" is against reading the same file's bytes into memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/demo_folder.h"
#include "bench/ratio.h"
#include "tools/demo/demo_map.h"
#include "world/map/map_file.h"

namespace {

constexpr std::int32_t WIDE_BLOCK_IDS = 1024;

std::vector<mapfile::IdEntry> Ids(std::int32_t first, std::int32_t n) {
    std::vector<mapfile::IdEntry> ids;
    for (std::int32_t k = 0; k < n; ++k) ids.push_back({first + k, 1, 0, 0});
    return ids;
}

struct Maps {
    Sim_Battle sim;  // the engine, the demo's definitions and the map's hooks
    bool ready = false;
    std::string longTeam = "Map/LONGTEAM.MAP";
    std::string wide = "Map/WIDE.MAP";
};

Maps& The_Maps() {
    static Maps* m = [] {
        auto* maps = new Maps;
        mapfile::MapFile demo = Demo_Map_File();
        if (!Begin_Demo_Battle(maps->sim, demo, "DEMO.MAP")) return maps;
        mapfile::MapFile longTeam = demo;
        longTeam.triggers.pairsA.teams[0] = Ids(1, 62000);
        mapfile::MapFile wide = demo;
        for (mapfile::IdSection* s : {&wide.triggers.pairsA, &wide.triggers.pairsB,
                                      &wide.triggers.quadsA, &wide.triggers.quadsB})
            for (auto& team : s->teams) team = Ids(1001, WIDE_BLOCK_IDS);
        maps->ready = mapfile::Build(longTeam).save(maps->longTeam) &&
                      mapfile::Build(wide).save(maps->wide) &&
                      Check_Map_File(maps->longTeam.c_str()) == 1 &&
                      Check_Map_File(maps->wide.c_str()) == 1;
        return maps;
    }();
    return *m;
}

// The plain reference: the file's bytes read into memory.
long Read_Bytes(const std::string& path, std::vector<char>& buffer) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    buffer.resize(static_cast<std::size_t>(size));
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    return static_cast<long>(read);
}

void Check_Against_Read(benchmark::State& state, const std::string& path, i32 expected) {
    if (!The_Maps().ready) {
        state.SkipWithError("the demo installation or the maps could not be made");
        return;
    }
    std::vector<char> buffer;
    Run_With_Ratio(
        state,
        [&] {
            if (Check_Map_File(path.c_str()) != expected) state.SkipWithError("wrong answer");
        },
        [&] { benchmark::DoNotOptimize(Read_Bytes(path, buffer)); });
    state.counters["file_bytes"] = static_cast<double>(Read_Bytes(path, buffer));
}

void BM_CheckLongTeamSection(benchmark::State& state) {
    Check_Against_Read(state, The_Maps().longTeam, 1);
}
BENCHMARK(BM_CheckLongTeamSection)->Unit(benchmark::kMicrosecond);

void BM_CheckEveryListWide(benchmark::State& state) {
    Check_Against_Read(state, The_Maps().wide, 1);
}
BENCHMARK(BM_CheckEveryListWide)->Unit(benchmark::kMicrosecond);

}  // namespace
