// A battle of the demo installation saved mid-run, then that save loaded and
// saved again at once: both runs go on and print what they saw, so a test
// compares the loaded battle with the unbroken one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tools/demo_data.h"

namespace sim_test {

// One run in a child process: a new battle (load empty) or the saved one,
// saved as saveAs, going on; its printed output.
using SaveRun = std::string (*)(const std::string& data, const std::string& load,
                                const std::string& saveAs);

struct SaveRoundTrip {
    std::string first;   // the new battle's output
    std::string second;  // the loaded battle's output
    std::string saved;   // the new battle's save
    bool sameBytes = false;
};

// Writes the demo installation into dir and runs run twice: first.sav, then
// second.sav from it.
inline SaveRoundTrip Run_Save_Round_Trip(const TempDir& dir, SaveRun run) {
    SaveRoundTrip trip;
    std::string error;
    EXPECT_TRUE(Demo_Write_Installation(dir.file("demo"), &error)) << error;
    trip.first = run(dir.file("demo"), "", dir.file("first.sav"));
    trip.second = run(dir.file("demo"), dir.file("first.sav"), dir.file("second.sav"));
    trip.saved = dir.read("first.sav");
    trip.sameBytes = dir.read("second.sav") == trip.saved;
    return trip;
}

}  // namespace sim_test
