/*
 * Sizes over 32 bits are refused, because narrowing them would request a smaller block.
 */
#include "engine/input/input_memory.h"

#include "engine/memory/heap.h"

void* Input_New(std::size_t n) {
    if (n > 0xFFFFFFFFu) return nullptr;
    return New_Mem(static_cast<u32>(n));
}

void Input_Delete(void* record) {
    if (record) Free_Mem(record);
}
