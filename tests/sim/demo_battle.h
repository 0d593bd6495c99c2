// The demo map's battle on an installation, begun the way torv-sim begins
// it: the start most sim tests share, each in a child process of its own.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/sim_run.h"

// The options of the demo map's battle on the installation in data.
inline SimOptions Demo_Battle_Options(const std::string& data) {
    SimOptions options;
    options.data = data;
    options.map = "DEMO.MAP";
    return options;
}

// Begins the demo battle; a child that cannot ends with status 2.
inline void Begin_Demo_Battle(Sim_Battle& battle, const std::string& data) {
    if (!battle.Begin(Demo_Battle_Options(data), stderr)) std::_Exit(2);
}
