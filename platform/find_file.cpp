/*
 * Lists the regular files of a folder that match a wildcard pattern, and makes or tests folders.
 * The first call reads the whole folder, keeps the matching names sorted in a heap-allocated walk
 * and hands out the first; later calls only step through that list. The caller owns the walk and
 * must end it with FindClose.
 */
#include "platform/find_file.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/lowio.h"

struct FindWalk {
    std::vector<std::string> names;
    std::size_t next = 0;
};

namespace {

bool Matches(const char* pattern, const char* name) {
    for (;; ++pattern, ++name) {
        if (*pattern == '*') {
            while (*pattern == '*') ++pattern;
            if (*pattern == 0) return true;
            // The rest of the pattern is tried at each position of the name: for "*.TXT" and
            // "a.txt", ".TXT" fails at "a.txt" and matches at ".txt". An empty remainder need not
            // be tried, since the rest starts with something that takes a character.
            for (; *name; ++name)
                if (Matches(pattern, name)) return true;
            return false;
        }
        if (*name == 0) return *pattern == 0;
        if (*pattern == 0) return false;
        if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                                   std::tolower(static_cast<unsigned char>(*name)))
            return false;
    }
}

void Take(FindWalk* walk, WIN32_FIND_DATAA* data) {
    const std::string& name = walk->names[walk->next++];
    data->dwFileAttributes = 0;
    // The terminator fits because FindFirstFileA leaves out names of FIND_NAME_SIZE or more bytes.
    std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
}

}  // namespace

FIND_HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) return INVALID_FIND_HANDLE;
    const std::string text(pattern);
    const std::size_t cut = text.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? "." : text.substr(0, cut);
    const std::string leaf = cut == std::string::npos ? text : text.substr(cut + 1);
    const std::string host = Platform_Resolve_Path(folder.empty() ? "/" : folder.c_str());
    DIR* d = ::opendir(host.empty() ? "." : host.c_str());
    if (!d) return INVALID_FIND_HANDLE;
    auto* walk = new FindWalk;
    while (const dirent* e = ::readdir(d)) {
        if (std::strlen(e->d_name) >= FIND_NAME_SIZE || !Matches(leaf.c_str(), e->d_name)) continue;
        struct stat st {};
        const std::string path = host + "/" + e->d_name;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        walk->names.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (walk->names.empty()) {
        delete walk;
        return INVALID_FIND_HANDLE;
    }
    std::sort(walk->names.begin(), walk->names.end(),
              [](const std::string& a, const std::string& b) {
                  const int folded = ::strcasecmp(a.c_str(), b.c_str());
                  // Names that differ only in case fall back to byte order, "Save" before "save",
                  // so the result does not depend on the order of readdir.
                  return folded != 0 ? folded < 0 : a < b;
              });
    Take(walk, data);
    return walk;
}

BOOL FindNextFileA(FIND_HANDLE walk, WIN32_FIND_DATAA* data) {
    if (!walk || !data || walk->next >= walk->names.size()) return 0;
    Take(walk, data);
    return 1;
}

BOOL FindClose(FIND_HANDLE walk) {
    delete walk;
    return walk != nullptr;
}

BOOL CreateDirectoryA(const char* path, void*) {
    if (!path || !*path) return 0;
    // Only the last folder of the path is made; its parents must exist.
    return ::mkdir(Platform_Resolve_Path(path).c_str(), 0755) == 0;
}

BOOL Folder_Exists(const char* path) {
    struct stat st {};
    return path && ::stat(Platform_Resolve_Path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
