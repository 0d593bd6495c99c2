/*
 * Reports physical memory as page count times page size, or 0 if either is unknown.
 */
#include <unistd.h>

#include "platform/sysmem.h"

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (!status) return;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    status->dwTotalPhys =
        pages > 0 && size > 0 ? static_cast<u64>(pages) * static_cast<u64>(size) : 0;
}
