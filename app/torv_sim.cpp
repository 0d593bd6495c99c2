// torv-sim --data DIR (--map NAME | --load FILE) --ticks N [--seed S]
// [--orders FILE] [--save-at T FILE]: a battle without a window, one state
// digest per tick.
#include <cstdio>
#include <string>

#include "sim/sim_options.h"
#include "sim/sim_run.h"

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!Parse_Sim_Options(argc, argv, &options, &error)) {
        std::fprintf(stderr, "torv-sim: %s\n%s", error.c_str(), SIM_USAGE);
        return 2;
    }
    return Run_Sim(options, stdout, stderr);
}
