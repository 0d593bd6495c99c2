// Kernel events and the wait the input threads block in. Events are records
// guarded by one process-wide lock; a wait blocks on a condition variable
// until one of its events is signalled or the time runs out.
#pragma once

#include "platform/types.h"

using HANDLE = void*;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD QS_ALLINPUT = 0x04FF;

// An event, signalled or not; an auto-reset event is cleared again by the wait
// it releases. The name is not used (events are not shared between processes).
HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Frees an event; no wait may still be using it.
BOOL CloseHandle(HANDLE event);

// Waits until one of the events is signalled (WAIT_OBJECT_0 + its index) or
// ms milliseconds have passed (WAIT_TIMEOUT; INFINITE waits for ever). With
// waitAll set, until all are signalled. The program's threads own no message
// queues, so the wake mask adds nothing.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                                DWORD wakeMask);
