// Critical sections: re-entrant locks with the Win32 call shape.
#pragma once

#include <mutex>

#include "platform/types.h"

struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
// Enters only when no other thread holds the section; nonzero when entered.
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs);
