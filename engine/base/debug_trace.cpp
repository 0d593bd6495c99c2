/*
 * Prints trace lines while TORV_TRACE exists in the environment, even empty.
 */
#include "engine/base/debug_trace.h"

#include <cstdio>
#include <cstdlib>

void Debug_Trace(const char* line) {
    if (!std::getenv("TORV_TRACE")) return;
    std::fputs(line, stderr);
    std::fflush(nullptr);
}
