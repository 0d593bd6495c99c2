/*
 * Connects the trigger code to the map, shell, team AI, tech tree, panel and saved game by filling
 * in their hook tables, so that those parts reach it through pointers. No trigger function runs
 * during the installation itself.
 */
#include "ai/teamai/team_ai.h"
#include "ai/trigger/mission_script.h"
#include "ai/trigger/trigger.h"
#include "ai/trigger/trigger_data.h"
#include "control/panel/panel_hooks.h"
#include "control/tech/tech_tree.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "world/map/map_file.h"

void Install_Trigger_Hooks() {
    Map_Trigger_Hooks.loadTriggerData = LoadTriggerData;
    Map_Trigger_Hooks.triggerCount = [] { return Trigger_Count; };
    // An index outside 0..7 gives group 0 instead of reading past the table.
    Map_Trigger_Hooks.teamGroup = [](i32 i) {
        return i >= 0 && i < MAP_TEAM_SETUP_ENTRIES ? Team_Setup_Table[i].allianceGroup : 0;
    };
    // The shell's hooks take an argument and return a result; the wrappers here ignore the one and
    // report 1, as the wrapped calls give no result to pass on.
    Shell_Hooks.Triggers_Reset = [](i32) {
        Triggers_Reset();
        return 1;
    };
    Shell_Hooks.Triggers_Free = [](i32) {
        Triggers_Free();
        return 1;
    };
    Shell_Hooks.Countdown_Reset = [](i32) {
        Countdown_Reset();
        return 1;
    };
    Shell_Hooks.Countdown_Free = [](i32) {
        Countdown_Free();
        return 1;
    };
    TeamAI_Hooks.triggersRegister = Triggers_Register;
    Tech_Tree_Hooks.isAllowedByMapSettings = IsAllowedByMapSettings;
    Tech_Tree_Hooks.isPresetByMapSettings = IsPresetByMapSettings;
    Panel_Hooks.isAllowedByMapSettings = IsAllowedByMapSettings;
    Panel_Hooks.isPresetByMapSettings = IsPresetByMapSettings;
    Save_Game_Hooks.SLMissionScript = SLMissionScript;
}
