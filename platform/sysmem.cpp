#include "platform/sysmem.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define TORV_SYSMEM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORV_SYSMEM_ASAN 1
#endif
#endif
#ifdef TORV_SYSMEM_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {
std::atomic<std::size_t> g_limit{0};

// A block this large gets pages of its own, as the system's large
// allocations do: one mapping, handed back whole, with an inaccessible page
// after it so that a run past its end faults. The sanitizer's allocator,
// given such a block, wrote the whole of its shadow when it made the block
// and again when it was freed; a 32 MB heap cost more than most tests.
constexpr std::size_t MAPPED_FROM = std::size_t{1} << 20;

std::mutex g_mappedLock;
std::map<void*, std::size_t> g_mapped;  // block -> bytes mapped, guard page included

std::size_t Page_Size() {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

void* Map_Block(std::size_t bytes) {
    const std::size_t page = Page_Size();
    const std::size_t body = (bytes + page - 1) / page * page;
    const std::size_t mapped = body + page;
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    if (::mprotect(static_cast<char*>(p) + body, page, PROT_NONE) != 0) {
        ::munmap(p, mapped);
        return nullptr;
    }
#ifdef TORV_SYSMEM_ASAN
    // Objects the game keeps pointers to from its heap are not leaks.
    __lsan_register_root_region(p, body);
#endif
    std::lock_guard<std::mutex> lock(g_mappedLock);
    g_mapped[p] = mapped;
    return p;
}

// True when the block was mapped (and is now unmapped).
bool Unmap_Block(void* block) {
    std::size_t mapped = 0;
    {
        std::lock_guard<std::mutex> lock(g_mappedLock);
        auto it = g_mapped.find(block);
        if (it == g_mapped.end()) return false;
        mapped = it->second;
        g_mapped.erase(it);
    }
#ifdef TORV_SYSMEM_ASAN
    const std::size_t body = mapped - Page_Size();
    __lsan_unregister_root_region(block, body);
    // The pages may come back at this address for anyone: none of their
    // shadow stays poisoned.
    ASAN_UNPOISON_MEMORY_REGION(block, body);
#endif
    ::munmap(block, mapped);
    return true;
}
}  // namespace

void* GlobalAlloc(UINT, std::size_t bytes) {
    std::size_t limit = g_limit.load();
    if (bytes == 0 || (limit != 0 && bytes > limit)) return nullptr;
    if (bytes >= MAPPED_FROM) return Map_Block(bytes);
    return std::aligned_alloc(16, (bytes + 15) & ~std::size_t{15});
}

void GlobalFree(void* block) {
    if (block && Unmap_Block(block)) return;
    std::free(block);
}

void Platform_Set_Global_Alloc_Limit(std::size_t maxBytes) {
    g_limit.store(maxBytes);
}
