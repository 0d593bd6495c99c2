// Benchmarks of a battle run on the demo installation, written into a fresh
// folder that is removed when the program ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_view.h"
#include "tools/demo/demo_data.h"
#include "tools/formats/map_writer.h"

// The folder with the demo installation in it; empty when either cannot be
// made.
inline std::string Demo_Bench_Folder() {
    static char folder[] = "/tmp/torv-bench-XXXXXX";
    if (!mkdtemp(folder)) return {};
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    std::string error;
    return Demo_Write_Installation(folder, &error) ? std::string(folder) : std::string();
}

// A battle begun on the demo installation with the map written as
// Map/<name>, as a skirmish against the computer when asked: false when any
// step fails.
inline bool Begin_Demo_Battle(Sim_Battle& sim, const mapfile::MapFile& map, const std::string& name,
                              bool skirmish = false) {
    const std::string folder = Demo_Bench_Folder();
    if (folder.empty()) return false;
    if (!mapfile::Build(map).save(folder + "/Map/" + name)) return false;
    SimOptions options;
    options.data = folder;
    options.map = name;
    options.skirmish = skirmish;
    return sim.Begin(options, stderr);
}

// The demo battle on torv-sim's view without a window, under the software 3D
// driver, run tick by tick with the orders up to the tick: false when any
// step fails.
inline bool Begin_Viewed_Demo_Battle(Sim_Battle& sim, u32 ticks, const std::vector<Cmd>& orders) {
    const std::string folder = Demo_Bench_Folder();
    if (folder.empty()) return false;
    setenv("RENDER3D", "SOFTWARE", 0);
    SimOptions options;
    options.data = folder;
    options.map = "DEMO.MAP";
    options.view = true;
    options.pngAt = ticks;
    options.pngFile = "unused.png";
    if (!sim.Begin(options, stderr)) return false;
    Sim_View_Start();
    std::size_t next = 0;
    while (GameTick < ticks) sim.Tick(orders, &next);
    return true;
}
