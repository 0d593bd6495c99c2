// Lets AddressSanitizer see into the heap's chunks. The heap and the arenas
// carve their blocks out of a few large system allocations, so without help
// the sanitizer takes all of them for one valid object. In the sanitizer
// build, every byte of a chunk is poisoned except the bytes a caller asked
// for; the heap reads and writes its own block headers without a check.
// Elsewhere all of this compiles to nothing.
#pragma once

#include <cstddef>

#include "platform/types.h"

#if defined(__SANITIZE_ADDRESS__)
#define TORV_HEAP_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORV_HEAP_POISON 1
#endif
#endif

#ifdef TORV_HEAP_POISON
#include <sanitizer/asan_interface.h>

inline void Heap_Poison(const void* p, std::size_t bytes) {
    ASAN_POISON_MEMORY_REGION(p, bytes);
}
inline void Heap_Unpoison(const void* p, std::size_t bytes) {
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
}
#define HEAP_UNCHECKED __attribute__((no_sanitize_address, noinline))
#else
inline void Heap_Poison(const void*, std::size_t) {}
inline void Heap_Unpoison(const void*, std::size_t) {}
#define HEAP_UNCHECKED
#endif

// The 16-bit handle word in front of a block's data, read and written byte
// by byte (low byte first) so that no checked access touches it.
HEAP_UNCHECKED inline u16 Heap_Read_Header(const u8* header) {
    return static_cast<u16>(header[0] | header[1] << 8);
}
HEAP_UNCHECKED inline void Heap_Write_Header(u8* header, u16 value) {
    header[0] = static_cast<u8>(value);
    header[1] = static_cast<u8>(value >> 8);
}
