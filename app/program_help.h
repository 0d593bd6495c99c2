// Every program answers --help with its usage on standard output and ends
// with 0; a command line it cannot take gets the usage on standard error.
#pragma once

#include <cstdio>
#include <cstring>

// True when --help was asked for: the usage is printed then.
inline bool Help_Asked(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}
