#include "platform/sync.h"

// The mutex lives inside the record, so initialising and deleting have nothing
// left to do; they stay so that callers keep their lifecycle calls.
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* cs) {
    cs->mutex.lock();
}
void LeaveCriticalSection(CRITICAL_SECTION* cs) {
    cs->mutex.unlock();
}
BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs) {
    return cs->mutex.try_lock() ? 1 : 0;
}
