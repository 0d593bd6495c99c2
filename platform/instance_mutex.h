// Named mutexes that tell whether another copy of the program runs: an
// advisory lock (flock) on a lock file in the runtime folder
// ($TORV_RUNTIME_DIR for tests, else $XDG_RUNTIME_DIR, else the user's own
// $XDG_CACHE_HOME/torv or ~/.cache/torv, made when missing). The lock goes
// with the process, so a killed copy never blocks the next start.
#pragma once

#include <string>

#include "platform/input_event.h"
#include "platform/types.h"

constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// A handle, or null when the lock file or its folder cannot be made. When another process
// holds the name, the handle holds nothing and GetLastError () gives
// ERROR_ALREADY_EXISTS; otherwise it holds the lock and the error is 0.
HANDLE CreateMutexA(void* attributes, BOOL initialOwner, const char* name);
// Gives the lock up and frees the handle.
BOOL ReleaseMutex(HANDLE mutex);

// The lock file of a name; empty when the user has no folder for it.
std::string Mutex_Lock_Path(const char* name);
