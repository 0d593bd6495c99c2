/*
 * Prints each failure with its reason and flushes it at once.
 */
#include "pathcopy/copy_report.h"

#include <cstdio>

void Report_Copy_Failure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "pathcopy: %s: %s\n", path.c_str(), reason.c_str());
    std::fflush(stderr);
}
