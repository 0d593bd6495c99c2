/*
 * Copies bytes between blocks, either all of them or only where the destination is empty.
 */
#include "engine/base/mem_bytes.h"

#include <cstring>

u32 Mem_Move(void* destination, const void* source, u32 count) {
    std::memmove(destination, source, count);
    return count;
}

u32 Copy_Bytes_If_Zero(void* destination, const void* source, u32 count) {
    auto* d = static_cast<u8*>(destination);
    const auto* s = static_cast<const u8*>(source);
    for (u32 i = 0; i < count; ++i) {
        // Destination 0, 5 with source 7, 9 becomes 7, 5.
        if (d[i] == 0) d[i] = s[i];
    }
    return count;
}
