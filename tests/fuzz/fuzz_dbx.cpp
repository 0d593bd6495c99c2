// Loads arbitrary bytes as the definitions database with the motion cache
// and the battle panel's button table hooked in, then reads every definition
// and every button text that came out of it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/panel/panel_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/definitions.h"
#include "core/defs/skeleton.h"
#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_shapes.h"
#include "units/motion/motion_cache.h"

namespace {
std::string g_dir;
PanelButtonDef g_builtInButtons[BUTTON_COUNT];

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("dbx");
    fuzz::Reject_On_Fatal_Report();
    fuzz::Reject_On_System_Error();
    Install_Motion_Hooks();
    LoadShape_Hook = fuzz::Load_Pool_Shape;
    Install_Panel_Table_Hooks();
    InitButtonTextLengths();
    std::memcpy(g_builtInButtons, ButtonList, sizeof g_builtInButtons);
    return Init_Mem(100 << 20, 100 << 20, 60000) != 0;
}

// Definitions named by the input's first bytes, through a few operations;
// asking for a missing one is a fatal report like any other.
void Read_Definitions(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 8; at + 2 <= size && at < 40; at += 2) {
        try {
            const ObjectDef* d = Load_Definition(static_cast<u16>(data[at] | data[at + 1] << 8));
            const char* name = d->GetName();
            if (name) std::snprintf(nullptr, 0, "%s", name);
            d->GetLevelValue(1);
            d->GetWeaponId(6);
            d->GetValueByKind(7);
        } catch (const fuzz::Rejected&) {
        }
    }
    // The button rows point at texts that outlive the database's entries.
    std::size_t total = 0;
    for (const PanelButtonDef& row : ButtonList) {
        const std::size_t label = std::strlen(row.label);
        if (label >= 80 || row.labelLength != (label ? label + 1 : 0)) std::abort();
        if (row.image < 0 || row.image >= IMAGE_COUNT) std::abort();
        total += label + std::strlen(row.help);
    }
    std::snprintf(nullptr, 0, "%zu", total);
    i32 slot;
    FindSkeletonIndex(size > 4 ? data[4] : 0, &slot);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    FILE* f = std::fopen(DATA_FILE_NAME, "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    Arena_Create(0, 64 << 20);
    Arena_Enable(1);
    try {
        if (LoadDataFile()) Read_Definitions(data, size);
    } catch (const fuzz::Rejected&) {
    }
    // Everything the load made lies in the arena.
    FreeDataFile();
    Clear_Definitions();
    Clear_Motion_Tables();
    Arena_Free_All();
    fuzz::PoolShape::Reset_Pool();
    std::memcpy(ButtonList, g_builtInButtons, sizeof g_builtInButtons);
    return 0;
}
