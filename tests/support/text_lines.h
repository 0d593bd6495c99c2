// A child's printed output, line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> Text_Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
