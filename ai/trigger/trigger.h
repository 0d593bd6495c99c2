// The mission triggers at work: one game-event hook per trigger of the map,
// its condition, its action, and the script state a saved game keeps.
#pragma once

#include "ai/trigger/trigger_codes.h"
#include "platform/types.h"

class SaveLoadManager;

// What the actions ask of the sound system; empty, nothing plays.
struct TriggerHooks {
    i32 (*playSound)(i32 id) = nullptr;
};
extern TriggerHooks Trigger_Hooks;

// One hook per loaded trigger, in order. 1.
i32 Triggers_Register();
// The event kinds a condition code listens to; 0 for an unknown code.
u32 Trigger_KindMask(i32 code);
// Whether the code acts on its player selector, which must then be valid.
bool Trigger_ConditionReadsPlayer(i32 code);
bool Trigger_ActionReadsPlayer(i32 code);
// 1 when every selector the triggers read is one the battle can act on.
i32 Triggers_SelectorsValid();

// The script variables, each trigger's reinforcement count and the
// countdown. A save without them loads with the map's counts and an idle
// countdown.
i32 SLMissionScript(SaveLoadManager* s);
