#include "engine/input/input_memory.h"

#include <cstdint>

#include "engine/memory/heap.h"

namespace {
constexpr std::size_t ALIGNMENT = 16;
constexpr std::size_t SLACK = sizeof(void*) + ALIGNMENT - 1;
}  // namespace

void* Input_New(std::size_t n) {
    if (n > 0xFFFFFFFFu - SLACK) return nullptr;
    void* block = New_Mem(static_cast<u32>(n + SLACK));
    if (!block) return nullptr;
    auto start = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    auto record = (start + ALIGNMENT - 1) & ~(ALIGNMENT - 1);
    reinterpret_cast<void**>(record)[-1] = block;
    return reinterpret_cast<void*>(record);
}

void Input_Delete(void* record) {
    if (record) Free_Mem(static_cast<void**>(record)[-1]);
}
