// The pointer interface of the heap, under the heap lock.
#include <cstdint>

#include "engine/base/lib_error.h"
#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "engine/memory/heap_poison.h"
#include "engine/memory/heap_state.h"

namespace {
// Holds HeapLock to the end of the scope. New_Mem enters it again through Handle2Ptr, which works
// because a critical section lets its owning thread re-enter.
class HeapGuard {
  public:
    HeapGuard() { EnterCriticalSection(&HeapLock); }
    ~HeapGuard() { LeaveCriticalSection(&HeapLock); }
    HeapGuard(const HeapGuard&) = delete;
    HeapGuard& operator=(const HeapGuard&) = delete;
};
}  // namespace

void* Handle2Ptr(MemHandle handle) {
    HeapGuard guard;
    if (!MemHeap.exists) {
        LibError = LIBERR_NO_HEAP;
        return nullptr;
    }
    if (handle < 1 || static_cast<u32>(handle) > MemHeap.highest) return nullptr;
    const HeapSlot& s = MemHeap.slots[handle];
    return s.state == SLOT_USED ? s.address + HEAP_HEADER : nullptr;
}

MemHandle Mem_Pointer_To_Handle(const void* pointer) {
    HeapGuard guard;
    if (!MemHeap.exists) {
        LibError = LIBERR_NO_HEAP;
        return 0;
    }
    if (!pointer) return 0;
    // Compared as addresses: the pointer may come from anywhere.
    auto at = reinterpret_cast<std::uintptr_t>(pointer);
    const u8* header = reinterpret_cast<const u8*>(at - HEAP_HEADER);
    // The subtraction above wraps for addresses 0 and 1; the first test drops them before the
    // header is read.
    if (at < HEAP_HEADER || !Heap_Chunk_Contains(header, HEAP_HEADER)) return 0;
    u16 handle = Heap_Read_Header(header);
    if (handle < HEAP_FIRST_BLOCK || handle > MemHeap.highest) return 0;
    // The two bytes may be plain data, so only a slot that starts exactly here proves them a
    // handle.
    if (MemHeap.slots[handle].address != header) return 0;
    return handle;
}

void* New_Mem(u32 n) {
    HeapGuard guard;
    if (Arena_Is_Enabled() && Arena_Count() > 0) return Arena_Alloc(n);
    return Handle2Ptr(Alloc_Mem(n));
}

void* New_Mem_Heap(u32 n) {
    HeapGuard guard;
    return Handle2Ptr(Alloc_Mem(n));
}

i32 Free_Mem(void* pointer) {
    HeapGuard guard;
    // Comes first because an arena block has no header; its bytes return only with the whole
    // arena.
    if (Arena_Contains(0, pointer)) return 1;
    // An unknown or null pointer becomes handle 0, which Free_Handle refuses.
    return Free_Handle(Mem_Pointer_To_Handle(pointer));
}
