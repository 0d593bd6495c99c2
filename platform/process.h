// Ending the process.
#pragma once

#include "platform/types.h"

// Every fatal report ends the process with this status, so that a shell or a
// launcher sees the crash as a failure.
constexpr u32 FATAL_EXIT_CODE = 3;

// Flushes the runtime's output streams.
void Flush_All_Streams();
// Flushes the output streams and ends the process at once with the code:
// no destructors or exit handlers run, since the caller may hold locks.
[[noreturn]] void ExitProcess(u32 code);
