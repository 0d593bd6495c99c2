// The game's debug trace: developer lines that the original sent to a
// console nobody saw. They go to standard error only when TORV_TRACE is set,
// so a player's terminal and the simulator's standard output stay clean.
#pragma once

// Writes `line` as it stands and flushes every stream, when tracing is on.
void Debug_Trace(const char* line);
