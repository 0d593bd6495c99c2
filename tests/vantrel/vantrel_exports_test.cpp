// The library as the programs meet it: it exports the three build-order
// functions and nothing else, and torv and torv-sim need it by its name and
// look for it beside themselves first.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

std::string Output_Of(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

TEST(VantrelExports, OnlyTheThreeFunctions) {
    std::istringstream lines(Output_Of(std::string("nm -D --defined-only ") + VANTREL_LIBRARY));
    std::set<std::string> names;
    std::string address, type, name;
    while (lines >> address >> type >> name) {
        EXPECT_EQ(type, "T") << name;
        names.insert(name);
    }
    const std::set<std::string> want = {"DLL_Get_ARN_Build_Order", "DLL_Get_MIRA_Build_Order",
                                        "DLL_Get_TESK_Build_Order"};
    EXPECT_EQ(names, want);
}

TEST(VantrelExports, TheProgramsLoadItFromBesideThemselves) {
    for (const char* program : {TORV_PROGRAM, TORV_SIM_PROGRAM}) {
        const std::string dynamic = Output_Of(std::string("readelf -d ") + program);
        EXPECT_NE(dynamic.find("Shared library: [libvantrel.so]"), std::string::npos) << program;
        EXPECT_NE(dynamic.find("$ORIGIN"), std::string::npos) << program;
    }
    const std::string library = VANTREL_LIBRARY;
    const std::string folder = library.substr(0, library.rfind('/'));
    const std::string sim = TORV_SIM_PROGRAM;
    EXPECT_EQ(sim.substr(0, sim.rfind('/')), folder);
}

// Copied elsewhere with a library of that name beside it, a program loads
// that one, not the build's.
TEST(VantrelExports, AReplacementBesideTheProgramIsTheOneLoaded) {
    TempDir dir;
    const std::string copy = dir.file("torv-sim");
    Output_Of("cp " + std::string(TORV_SIM_PROGRAM) + " " + copy + " && cp " + VANTREL_LIBRARY +
              " " + dir.file("libvantrel.so"));
    const std::string loaded = Output_Of("ldd " + copy);
    EXPECT_NE(loaded.find("libvantrel.so => " + dir.file("libvantrel.so")), std::string::npos)
        << loaded;
}

}  // namespace
