/*
 * Flushes open C output streams, then ends the process through _Exit.
 */
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

void Flush_All_Streams() {
    std::fflush(nullptr);
}

[[noreturn]] void ExitProcess(u32 code) {
    Flush_All_Streams();
    std::_Exit(static_cast<int>(code));
}
