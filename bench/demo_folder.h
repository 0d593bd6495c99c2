// Benchmarks of a battle run on the demo installation, written into a fresh
// folder that is removed when the program ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/demo_data.h"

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
