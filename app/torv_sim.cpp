// torv-sim --data DIR (--map NAME | --load FILE) --ticks N [--seed S]
// [--orders FILE] [--save-at T FILE]: a battle without a window, one state
// digest per tick; with --net SETUP --machine K, one machine of a network
// game.
#include <cstdio>
#include <string>

#include "app/program_help.h"
#include "sim/sim_net.h"
#include "sim/sim_options.h"
#include "sim/sim_run.h"

int main(int argc, char** argv) {
    if (Help_Asked(argc, argv, SIM_USAGE)) return 0;
    SimOptions options;
    std::string error;
    if (!Parse_Sim_Options(argc, argv, &options, &error)) {
        std::fprintf(stderr, "torv-sim: %s\n%s", error.c_str(), SIM_USAGE);
        return 2;
    }
    if (!options.net.empty()) return Run_Sim_Net(options, stdout, stderr);
    return Run_Sim(options, stdout, stderr);
}
