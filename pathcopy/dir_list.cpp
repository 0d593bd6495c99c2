#include "pathcopy/dir_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "pathcopy/pathcopy.h"

bool DirList_Build(DirList* list, const std::string& folder) {
    DirList_Free(list);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (const dirent* found = readdir(dir)) {
        DirEntry entry{found->d_name, FILE_ATTRIBUTE_NORMAL, 0};
        struct stat info {};
        // An entry that vanished or cannot be examined stays a file entry:
        // its copy then fails with the reason.
        if (lstat((folder + "/" + entry.name).c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) entry.attributes = FILE_ATTRIBUTE_DIRECTORY;
            if (!(info.st_mode & 0222)) entry.attributes |= FILE_ATTRIBUTE_READONLY;
            entry.size = static_cast<u64>(info.st_size);
        }
        list->entries.push_back(std::move(entry));
    }
    closedir(dir);
    // std::string compares its characters as unsigned bytes.
    std::sort(list->entries.begin(), list->entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    list->count = static_cast<u32>(list->entries.size());
    return true;
}

void DirList_Free(DirList* list) {
    list->entries.clear();
    list->count = 0;
}
