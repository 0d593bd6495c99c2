// Memory arenas: pointer-bump allocation inside large heap blocks.
#include "engine/memory/arena.h"

#include <cstdint>

#include "engine/base/lib_error.h"
#include "engine/memory/heap.h"
#include "engine/memory/heap_poison.h"

namespace {
constexpr i32 FATAL_ARENA_NO_BLOCK = 2000003;
constexpr i32 FATAL_ARENA_FULL = 2000004;
constexpr i64 ARENA_STEP = 16;
constexpr MemHandle kNoArena = -1;

struct Arena {
    MemHandle handle = kNoArena;
    i32 size = 0;
    i32 used = 0;
    i32 free = 0;
    u8* next = nullptr;
    u8* base = nullptr;
    u8* end = nullptr;
};

Arena g_arenas[MAX_ARENAS];
i32 g_count = 0;
i32 g_current = 0;
i32 g_enabled = 0;

bool Valid_Index(i32 n) {
    return n >= 0 && n < MAX_ARENAS;
}
bool Exists(i32 n) {
    return g_arenas[n].handle != kNoArena;
}
}  // namespace

// An index outside the table is refused (result 0); an empty or negative size
// cannot be had from the heap. The size is rounded up to whole steps so that
// the arena can be filled to the last byte asked for.
i32 Arena_Create(i32 n, i32 requested) {
    if (!Valid_Index(n)) return 0;
    if (Exists(n)) return 1;
    i64 rounded = (i64{requested} + ARENA_STEP - 1) / ARENA_STEP * ARENA_STEP;
    MemHandle handle =
        requested > 0 && rounded <= INT32_MAX ? Alloc_Mem(static_cast<u32>(rounded)) : 0;
    if (handle == 0) Abort_With_Lib(FATAL_ARENA_NO_BLOCK);
    i32 size = static_cast<i32>(rounded);
    Arena& a = g_arenas[n];
    a.handle = handle;
    a.size = size;
    a.used = 0;
    a.free = size;
    a.base = a.next = static_cast<u8*>(Handle2Ptr(handle));
    a.end = a.base + size;
    // Only what Arena_Alloc hands out may be touched.
    Heap_Poison(a.base, static_cast<std::size_t>(size));
    g_current = n;
    ++g_count;
    return 1;
}

// Steps of 16 bytes rather than 4, so that every object built in an arena is
// aligned like one from the heap (any C++ object may live there on 64-bit).
// A freed current arena holds nothing, so every request that needs room
// fails like a full one.
void* Arena_Alloc(u32 bytes) {
    Arena& a = g_arenas[g_current];
    u64 rounded = (u64{bytes} + ARENA_STEP - 1) / ARENA_STEP * ARENA_STEP;
    if (!Exists(g_current) || rounded > static_cast<u64>(a.free)) Abort_With_Lib(FATAL_ARENA_FULL);
    u8* p = a.next;
    Heap_Unpoison(p, bytes);
    a.used += static_cast<i32>(rounded);
    a.free -= static_cast<i32>(rounded);
    a.next += rounded;
    return p;
}

i32 Arena_Free(i32 n) {
    if (!Valid_Index(n)) return 0;
    if (Exists(n)) {
        --g_count;
        Free_Handle(g_arenas[n].handle);
        g_arenas[n] = Arena{};
    }
    return 1;
}

i32 Arena_Free_All() {
    for (i32 n = 0; n < MAX_ARENAS; ++n) Arena_Free(n);
    g_enabled = 0;
    return 1;
}

i32 Arena_Enable(i32 flag) {
    g_enabled = flag;
    return 1;
}

i32 Arena_Select(i32 n) {
    if (!Valid_Index(n) || !Exists(n)) return 0;
    g_current = n;
    return 1;
}

i32 Arena_Count() {
    return g_count;
}
i32 Arena_Get_Current() {
    return g_current;
}
i32 Arena_Is_Enabled() {
    return g_enabled;
}

i32 Arena_Contains(i32, const void* pointer) {
    auto at = reinterpret_cast<std::uintptr_t>(pointer);
    for (i32 n = 0; n < MAX_ARENAS; ++n) {
        if (!Exists(n)) continue;
        const Arena& a = g_arenas[n];
        if (at >= reinterpret_cast<std::uintptr_t>(a.base) &&
            at < reinterpret_cast<std::uintptr_t>(a.end))
            return 1;
    }
    return 0;
}
