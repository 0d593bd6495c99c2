#include "platform/sysmem.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<std::size_t> g_limit{0};
}

void* GlobalAlloc(UINT, std::size_t bytes) {
    std::size_t limit = g_limit.load();
    if (bytes == 0 || (limit != 0 && bytes > limit)) return nullptr;
    return std::aligned_alloc(16, (bytes + 15) & ~std::size_t{15});
}

void GlobalFree(void* block) {
    std::free(block);
}

void Platform_Set_Global_Alloc_Limit(std::size_t maxBytes) {
    g_limit.store(maxBytes);
}
