#include "ai/buildai/map_settings_gate.h"

#include "control/tech/tech_tree.h"

// The tech tree asks the same question of the same hook.
i32 IsAllowedByMapSettings(i32 teamIndex, i32 id) {
    const auto allowed = Tech_Tree_Hooks.isAllowedByMapSettings;
    return allowed ? allowed(teamIndex, id) : 1;
}
