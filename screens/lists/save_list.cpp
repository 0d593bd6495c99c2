// The saved games of the SAVE folder, and saving and loading by file name.
#include <cstdio>
#include <cstring>
#include <new>

#include "core/save/game_save.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_state.h"
#include "platform/find_file.h"
#include "screens/lists/setup_lists.h"

namespace {

constexpr char SAVE_FOLDER[] = ".\\SAVE";
constexpr char SAVE_PATTERN[] = ".\\SAVE\\*.SAV";

char (*Save_Names)[SETUP_TEXT_BYTES] = nullptr;
i32 Save_Count = 0;

constexpr const char* SAVE_MENU_LABEL_TEXTS[SAVE_MENU_LABELS] = {
    "[MENU_ID_QUICKSAVE]", "[MENU_ID_SAVE]", "[MENU_ID_DELETE]", "[MENU_ID_CANCEL]"};

// Looks at no more than 226 characters: a length of 225 passes, 226 or more is refused.
bool Name_Allowed(const char* name) {
    return name && strnlen(name, SAVE_NAME_MAX + 1) <= SAVE_NAME_MAX;
}

}  // namespace

i32 SaveList_Scan() {
    // The array is allocated once at full size and reused by later scans until SaveList_Free.
    if (!Save_Names) {
        Save_Names = new (std::nothrow) char[SAVE_LIST_MAX][SETUP_TEXT_BYTES];
        if (!Save_Names) System_Error(8375335);
    }
    Save_Count = 0;
    // Changes the folder shared with the map list, even when the scan finds nothing, so the map
    // folder must be set again before maps are scanned.
    std::strcpy(Current_Folder, SAVE_FOLDER);
    // A folder that cannot be created counts as an empty list, not as a failure.
    if (!Folder_Exists(SAVE_FOLDER) && !CreateDirectoryA(SAVE_FOLDER, nullptr)) return 1;
    WIN32_FIND_DATAA found;
    FIND_HANDLE walk = FindFirstFileA(SAVE_PATTERN, &found);
    if (walk == INVALID_FIND_HANDLE) return 1;
    // A skipped name still advances the search, because continue jumps to the loop's condition. At
    // SAVE_LIST_MAX names the walk stops before asking for another file.
    do {
        // A name the load would refuse is not offered.
        if (!Name_Allowed(found.cFileName)) continue;
        std::snprintf(Save_Names[Save_Count], SETUP_TEXT_BYTES, "%s", found.cFileName);
        ++Save_Count;
    } while (Save_Count < SAVE_LIST_MAX && FindNextFileA(walk, &found));
    FindClose(walk);
    return 1;
}

i32 SaveList_Count() {
    return Save_Count;
}

const char* SaveList_Get(i32 i) {
    return i >= 0 && i < Save_Count ? Save_Names[i] : nullptr;
}

void SaveList_Free() {
    delete[] Save_Names;
    Save_Names = nullptr;
    Save_Count = 0;
}

i32 SaveGame_Save(const char* name) {
    if (!Name_Allowed(name)) return 0;
    return GameSaveTyped(name);
}

i32 SaveGame_Load(const char* name) {
    if (!Name_Allowed(name)) return 0;
    char path[SETUP_TEXT_BYTES];
    if (!Format_Save_Path(name, path, sizeof path)) return 0;
    const i32 result = GameLoad(path, 0);
    // Only a positive result moves the game loop on to the loaded game; otherwise its state stays
    // as it was.
    if (result > 0) GameLoopState = LOOP_LOAD_REMEMBERED;
    return result;
}

const char* SaveMenu_GetLabel(i32 i) {
    return i >= 0 && i < SAVE_MENU_LABELS ? SAVE_MENU_LABEL_TEXTS[i] : nullptr;
}
