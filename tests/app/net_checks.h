// What the tests of torv-sim's network runs read in the machines' output:
// the lines that hold a text, and that every machine ended by itself with
// no fatal report and its outgoing ring never full.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/net_machines.h"

namespace net_machines {

// How often the fragment occurs in the text.
inline int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1))
        ++n;
    return n;
}

// The lines of the text that hold the fragment, in order.
inline std::vector<std::string> Lines_With(const std::string& text, const std::string& fragment) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
}

inline std::vector<const Printed*> Pointers(const std::vector<Printed>& printed,
                                            const std::vector<int>& which) {
    std::vector<const Printed*> p;
    for (int k : which) p.push_back(&printed[static_cast<std::size_t>(k)]);
    return p;
}

// Every machine ended by itself, without a fatal report, its ring never
// full; what each printed.
inline std::vector<Printed> Check_Ended(const std::vector<ChildResult>& runs) {
    std::vector<Printed> printed;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE("machine " + std::to_string(k));
        EXPECT_TRUE(runs[k].exited && runs[k].status == 0) << runs[k].status << "\n" << runs[k].err;
        EXPECT_EQ(Count(runs[k].err, "fatal"), 0) << runs[k].err;
        printed.push_back(Read_Printed(runs[k].out));
        int peak = -1;
        for (const std::string& line : printed.back().report)
            std::sscanf(line.c_str(), "ring peak %d", &peak);
        EXPECT_GE(peak, 0) << "no ring peak reported";
        EXPECT_LT(peak, 99);
    }
    return printed;
}

}  // namespace net_machines
