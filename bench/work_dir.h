// Benchmarks that read files write them into a fresh folder of their own and
// work there; a folder that cannot be made stops the program.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

inline void Enter_Bench_Dir(const char* name) {
    std::string folder = std::string("/tmp/torv-bench-") + name + "-XXXXXX";
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
}
