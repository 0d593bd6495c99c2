// One folder's entries, sorted by name as unsigned bytes (capitals first).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct DirEntry {
    std::string name;
    DWORD attributes;  // FILE_ATTRIBUTE_DIRECTORY for a folder (not a link to one)
    u64 size;
};

struct DirList {
    std::vector<DirEntry> entries;
    u32 count = 0;
};

// Lists the folder (links are not followed); false, with errno set, when it
// cannot be read.
bool DirList_Build(DirList* list, const std::string& folder);
void DirList_Free(DirList* list);
