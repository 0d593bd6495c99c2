// Block 4000: the global variables of every subsystem, in a fixed order. The
// task references come first: they resolve against the ring loaded before.
#include "core/instance/instance_table.h"
#include "core/save/game_save.h"
#include "core/save/save_hooks.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/base/engine_clock.h"
#include "engine/base/game_services.h"

namespace {
struct GlobalPart {
    SLPartFn SaveGameHooks::*hook;
    const char* text;
    i32 code;
};

// The parts of other libraries around the shell's own, in their saved order.
const GlobalPart EARLY_PARTS[] = {
    {&SaveGameHooks::SLBattlePanelVar, "SLGlobalVariables ERROR0", 8967},
    {&SaveGameHooks::SLDeAttackRegions, "SLGlobalVariables ERROR1", 8968},
    {&SaveGameHooks::SLDeStealthUnits, "SLGlobalVariables ERROR2", 8969},
    {&SaveGameHooks::SLGameInfoManager, "SLGlobalVariables ERROR4", 8971},
    {&SaveGameHooks::GmAIManager_SL, "SLGlobalVariables ERROR3", 8970},
};
const GlobalPart LATE_PARTS[] = {
    {&SaveGameHooks::SLGameGmMouseVar, "SLGlobalVariables ERROR6", 8973},
    {&SaveGameHooks::SLDragSelectVar, "SLGlobalVariables ERROR8", 8975},
};
const GlobalPart LAST_PARTS[] = {
    {&SaveGameHooks::SDI_DoSL, "SLGlobalVariables ERROR10", 8977},
    {&SaveGameHooks::SLCommandQueue, "SLGlobalVariables ERROR12", 8979},
    {&SaveGameHooks::SLMessageLineVar, "SLGlobalVariables ERROR13", 8980},
    {&SaveGameHooks::SLUnitControlVar, "SLGlobalVariables ERROR14", 8981},
    {&SaveGameHooks::HeroInProduction_SL, "SLGlobalVariables ERROR15", 8982},
    {&SaveGameHooks::SLGameCampaignVar, "SLGlobalVariables ERROR17", 8984},
};

// A part that fails on load read a damaged file: the load fails. A running
// game that cannot save a part of its own state is the part's fatal report.
i32 Part_Done(i32 done, SaveLoadManager* s, i32 code, const char* text) {
    if (done) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(code, "%s", text);
}

template <std::size_t N>
i32 Run_Parts(const GlobalPart (&parts)[N], SaveLoadManager* s) {
    for (const GlobalPart& part : parts)
        if (!Part_Done(Run_SL_Part(Save_Game_Hooks.*part.hook, s), s, part.code, part.text))
            return 0;
    return 1;
}
}  // namespace

i32 SLShellVars(SaveLoadManager* s) {
    u32 count = static_cast<u32>(_InstCount);
    if (!s->SL4(&count) || !s->SL2(&GameMouseX) || !s->SL2(&GameMouseY)) return 0;
    // The count was restored with the table; a different one is a damaged save.
    return !s->IsLoading() || count == static_cast<u32>(_InstCount);
}

i32 SL_Frame_Counter(SaveLoadManager* s) {
    return s->SL4(&GameTick) && s->SL4(&EngineClock.stamp.seconds) &&
           s->SL4(&EngineClock.stamp.frame);
}

i32 SLGlobalVariables(SaveLoadManager* s) {
    return Part_Done(SLGlobalTasks(s), s, 899967, "SLGlobalTasks ERROR0") &&
           Run_Parts(EARLY_PARTS, s) &&
           Part_Done(SLShellVars(s), s, 8972, "SLGlobalVariables ERROR5") &&
           Run_Parts(LATE_PARTS, s) &&
           Part_Done(SL_Frame_Counter(s), s, 8976, "SLGlobalVariables ERROR9") &&
           Run_Parts(LAST_PARTS, s);
}
