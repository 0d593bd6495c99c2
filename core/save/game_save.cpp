#include "core/save/game_save.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/save/save_hooks.h"
#include "core/save/save_load_manager.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "platform/lowio.h"

namespace {
// The game name of the file a save is first written to, beside the target.
std::string Temporary_Name(const std::string& target) {
    return target + "_";
}

void Remove_File(const std::string& name) {
    std::remove(Platform_Resolve_Path(name.c_str()).c_str());
}

// The new file replaces the old only once its bytes are on the disk, and the
// rename is put on the disk too: a crash or power loss then leaves the old
// save or the new one, never a file cut short under the old name.
bool Replace_File(const std::string& from, const std::string& to) {
    if (Low_Commit(from.c_str()) != 0) return false;
    std::string source = Platform_Resolve_Path(from.c_str());
    if (std::rename(source.c_str(), Platform_Resolve_Path(to.c_str()).c_str()) != 0) return false;
    return Low_Commit_Folder(to.c_str()) == 0;
}
}  // namespace

i32 Format_Save_Path(const char* typed, char* out, u32 capacity) {
    const std::size_t length = std::strlen(typed);
    if (length > MAX_SAVE_NAME) System_Error(83753659);
    if (typed[0] == '\0' || std::strpbrk(typed, "\\/") || std::strstr(typed, "..")) return 0;
    // A dot in a typed name ("v1.2") would pass for an extension and keep
    // the file out of the saved games: the extension is always given.
    const bool hasSaveExtension = length > 4 && strcasecmp(typed + length - 4, ".SAV") == 0;
    return std::snprintf(out, capacity, ".\\SAVE\\%s%s", typed, hasSaveExtension ? "" : ".SAV") <
           static_cast<int>(capacity);
}

i32 GameSave(const char* name) {
    const char* normalized = Normalize_File_Name(name, "SAV");
    if (!normalized) return 0;
    const std::string target = normalized;
    const std::string temporary = Temporary_Name(target);

    SaveLoadManager s;
    s.HoldWriteErrors(true);
    if (!s.Open4Save(temporary.c_str())) return 0;
    GameSaveInstanceTable(&s);
    if (!Run_SL_Part(Save_Game_Hooks.SLSFXTable, &s))
        Report_System_Error(8978, "SLGlobalVariables ERROR11");
    GameSaveTaskList(&s);
    GameSaveGlobalVariables(&s);
    GameSaveMap(&s);
    GameSaveMissionScript(&s);
    s.Close();
    if (s.Error() != SL_ERROR_NONE || !Replace_File(temporary, target)) {
        Remove_File(temporary);
        return 0;
    }
    return 1;
}

i32 GameSaveTyped(const char* typed) {
    char path[MAX_SAVE_NAME + 16];
    return Format_Save_Path(typed, path, sizeof path) ? GameSave(path) : 0;
}
