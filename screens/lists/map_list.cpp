#include <strings.h>

#include <cstring>
#include <new>
#include <string>

#include "core/shell/fatal_error.h"
#include "platform/find_file.h"
#include "platform/lowio.h"
#include "platform/user_folders.h"
#include "screens/lists/setup_lists.h"

namespace {

constexpr char MAP_PATTERN[] = "\\*.map";

char (*Map_Names)[SETUP_TEXT_BYTES] = nullptr;
i32 Map_Count = 0;

// A map whose path would pass the limit cannot be opened later: the lists
// leave it out rather than offer it.
bool Path_Fits(const char* name) {
    return std::strlen(Current_Folder) + 1 + std::strlen(name) <= SETUP_PATH_MAX;
}

void Upper_Case(char* text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

bool Listed(char (*out)[SETUP_TEXT_BYTES], i32 n, const char* name) {
    for (i32 i = 0; i < n; ++i)
        if (strcasecmp(out[i], name) == 0) return true;
    return false;
}

// The files of the pattern the scan offers, after the first `n` already
// in `out` (a name listed there is left out); at most `limit` in all into
// `out` when it is given, else only counted. The new count.
i32 Walk_Maps(const char* pattern, char (*out)[SETUP_TEXT_BYTES], i32 n, i32 limit) {
    WIN32_FIND_DATAA found;
    FIND_HANDLE walk = FindFirstFileA(pattern, &found);
    if (walk == INVALID_FIND_HANDLE) return n;
    const i32 before = n;
    do {
        if (!Path_Fits(found.cFileName)) continue;
        if (out) {
            if (n >= limit) break;
            if (Listed(out, before, found.cFileName)) continue;
            std::memcpy(out[n], found.cFileName, std::strlen(found.cFileName) + 1);
            Upper_Case(out[n]);
        }
        ++n;
    } while (FindNextFileA(walk, &found));
    FindClose(walk);
    return n;
}

// The maps received from other machines are listed after the
// installation's map folder's own, where names resolve to them.
std::string Received_Maps_Pattern() {
    if (!Maps_In_User_Data_Enabled()) return {};
    const char* cut = std::strrchr(Current_Folder, '\\');
    const char* last = cut ? cut + 1 : Current_Folder;
    if (strcasecmp(last, "Map") != 0) return {};
    return User_Data_Folder() + "/Map/*.map";
}

}  // namespace

i32 MapList_Scan() {
    if (std::strlen(Current_Folder) + std::strlen(MAP_PATTERN) > SETUP_PATH_MAX)
        System_Error(698869);
    char pattern[SETUP_TEXT_BYTES];
    std::memcpy(pattern, Current_Folder, std::strlen(Current_Folder) + 1);
    std::strcat(pattern, MAP_PATTERN);
    const std::string received = Received_Maps_Pattern();
    i32 count = Walk_Maps(pattern, nullptr, 0, 0);
    if (!received.empty()) count = Walk_Maps(received.c_str(), nullptr, count, 0);
    if (count == 0) {
        Map_Count = 0;
        return 1;
    }
    delete[] Map_Names;
    Map_Names = new (std::nothrow) char[count][SETUP_TEXT_BYTES];
    if (!Map_Names) {
        Map_Count = 0;
        System_Error(2053174);
    }
    // Files removed since the count leave the list shorter, never with
    // entries nobody wrote.
    Map_Count = Walk_Maps(pattern, Map_Names, 0, count);
    if (!received.empty()) Map_Count = Walk_Maps(received.c_str(), Map_Names, Map_Count, count);
    return 1;
}

i32 MapList_Count() {
    return Map_Count;
}

const char* MapList_Get(i32 i) {
    return i >= 0 && i < Map_Count ? Map_Names[i] : nullptr;
}

void MapList_Free() {
    delete[] Map_Names;
    Map_Names = nullptr;
    Map_Count = 0;
}
