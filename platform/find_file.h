// Walking the files of a folder that match a pattern, and making a folder.
// Patterns take '*' and '?' and match without regard to ASCII case; the
// folder part resolves as every other game path does (lowio.h). A walk sees
// the folder as it was when the walk began, in name order without regard to
// case, so two walks of an unchanged folder agree.
#pragma once

#include "platform/types.h"

constexpr int FIND_NAME_SIZE = 260;

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    char cFileName[FIND_NAME_SIZE];
};

struct FindWalk;
using FIND_HANDLE = FindWalk*;
inline FIND_HANDLE const INVALID_FIND_HANDLE = nullptr;

// The first regular file matching the pattern, or INVALID_FIND_HANDLE when
// none does. Names too long for cFileName are left out.
FIND_HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
// 1 with the next match, 0 at the end of the walk.
BOOL FindNextFileA(FIND_HANDLE walk, WIN32_FIND_DATAA* data);
BOOL FindClose(FIND_HANDLE walk);

// 1 when the folder was made; 0 when it exists already or cannot be made.
BOOL CreateDirectoryA(const char* path, void* security);
// 1 when the path names an existing folder.
BOOL Folder_Exists(const char* path);
