// The demo map's battle on an installation, begun the way torv-sim begins
// it: the start most sim tests share, each in a child process of its own.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/shell/fatal_error.h"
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

// A fatal report in a child prints its code and text and ends the child with
// status 98, so the parent's check names the report.
inline void Print_Fatal_Reports_And_Exit() {
    Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char* text) {
        std::printf("fatal %d %s\n", code, text ? text : "");
        std::fflush(stdout);
        std::_Exit(98);
    };
}
