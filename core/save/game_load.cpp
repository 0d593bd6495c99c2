#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/object/ref_census.h"
#include "core/save/game_save.h"
#include "core/save/save_hooks.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "engine/files/pack.h"

namespace {
constexpr u32 REMEMBERED_NAME_SIZE = 256;
char g_remembered[REMEMBERED_NAME_SIZE];
std::vector<GameLoadCheck> g_checks;

// The links between objects first, then the reference counts their holders
// rely on: every object is whole once the links hold.
i32 Whole_Game_Checks() {
    for (GameLoadCheck check : g_checks)
        if (!check()) return 0;
    return Held_References_Covered();
}

// The whole file as a one-entry pack for the length of a load; the slot is
// closed on every way out, a fatal report's included.
class FilePackSlot {
  public:
    explicit FilePackSlot(const char* name) {
        const char* normalized = Normalize_File_Name(name, "SAV");
        if (normalized) number_ = Open_File_As_Pack(std::string(normalized).c_str());
    }
    ~FilePackSlot() {
        if (number_ > 0) Close_Pack_Slot(number_);
    }
    FilePackSlot(const FilePackSlot&) = delete;
    FilePackSlot& operator=(const FilePackSlot&) = delete;

  private:
    i32 number_ = 0;
};

// Stops at the first part that fails: what follows would read a world that
// is not all there.
i32 Load_Opened(SaveLoadManager* s) {
    return GameLoadInstanceTable(s) && Run_SL_Part(Save_Game_Hooks.SLSFXTable, s) &&
           GameLoadTaskList(s) && GameSaveLoadVariables(s) && GameLoadMap(s) &&
           GameLoadMissionScript(s) && Whole_Game_Checks();
}
}  // namespace

void Add_Game_Load_Check(GameLoadCheck check) {
    if (std::find(g_checks.begin(), g_checks.end(), check) == g_checks.end())
        g_checks.push_back(check);
}

i32 GameLoadFile(const char* name) {
    FilePackSlot pack(name);
    SaveLoadManager s;
    i32 opened = s.Open4Load(name);
    if (opened != 1) return opened;
    return Load_Opened(&s);
}

i32 GameLoad(const char* name, i32 load) {
    SaveLoadManager s;
    i32 opened = s.Open4Load(name);
    if (opened != 1) return opened;
    if (load) return Load_Opened(&s);
    std::strncpy(g_remembered, name, REMEMBERED_NAME_SIZE - 1);
    g_remembered[REMEMBERED_NAME_SIZE - 1] = '\0';
    return 1;
}

i32 GameLoadRemembered() {
    return GameLoadFile(g_remembered);
}

const char* GameLoadRememberedName() {
    return g_remembered;
}
