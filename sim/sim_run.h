// A battle without a window, started the way the game starts one: the
// installation's definitions, the map world, the teams and the map's units,
// then one scheduler pass per tick with the scripted orders delivered on
// their ticks. Each tick prints "TICK DIGEST".
#pragma once

#include <cstdio>
#include <string>

#include "sim/sim_options.h"

// The process's exit status: 0 when every tick ran, 1 when the run could
// not start or a save failed (the reason on err).
int Run_Sim(const SimOptions& options, std::FILE* out, std::FILE* err);

// The generator's state and the run's seed, kept beside a saved game (the
// save itself holds neither): FILE.rng, two little-endian u32.
std::string Sim_Rng_Path(const std::string& save);
bool Write_Sim_Rng(const std::string& save, u32 state, u32 seed);
bool Read_Sim_Rng(const std::string& save, u32* state, u32* seed);
