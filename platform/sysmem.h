// Large blocks from the system (the heap's chunks and slot table).
#pragma once

#include <cstddef>

#include "platform/types.h"

constexpr UINT GMEM_FIXED = 0;

// A block of bytes aligned to 16, or null.
void* GlobalAlloc(UINT flags, std::size_t bytes);
void GlobalFree(void* block);

// Tests: refuse requests above maxBytes (0 = no limit), as a system short of
// memory would.
void Platform_Set_Global_Alloc_Limit(std::size_t maxBytes);

// The machine's memory, as far as the game asks.
struct MEMORYSTATUS {
    u64 dwTotalPhys;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);
