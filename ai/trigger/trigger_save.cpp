// The mission script's state in a saved game: the variables, each
// trigger's reinforcement count and the countdown. Without it a loaded
// mission would send its reinforcements again, read its variables as 0 and
// find a running countdown at 0.

#include "ai/trigger/mission_script.h"
#include "ai/trigger/trigger.h"
#include "ai/trigger/trigger_data.h"
#include "core/save/save_load_manager.h"

i32 SLMissionScript(SaveLoadManager* s) {
    i32 variables[TRIGGER_VARIABLES];
    for (i32 i = 0; i < TRIGGER_VARIABLES; ++i) variables[i] = Trigger_Variables[i];
    for (i32& v : variables)
        if (!s->SL4(&v)) return 0;
    i32 count = Trigger_Count;
    if (!s->SL4(&count)) return 0;
    // The triggers are the map's: a save of another map's cannot fit them.
    if (s->IsLoading() && count != Trigger_Count) return 0;
    i32 counts[MAX_TRIGGERS];
    for (i32 i = 0; i < count; ++i) {
        counts[i] = Trigger_Table[i].actionCount;
        if (!s->SL4(&counts[i])) return 0;
    }
    i32 value = Countdown_Value;
    i32 active = Countdown_Active;
    i32 hooked = Countdown_Hook ? 1 : 0;
    if (!s->SL4(&value) || !s->SL4(&active) || !s->SL4(&hooked)) return 0;
    if (!s->IsLoading()) return 1;
    if (active < 0 || active > 1 || hooked < 0 || hooked > 1 || (active && !hooked)) return 0;
    // The manager brought the countdown's hook back with the others; this
    // module only needs its own record, so that the next start registers none.
    if (hooked && !Countdown_Keep_Record()) return 0;
    for (i32 i = 0; i < TRIGGER_VARIABLES; ++i) Trigger_Variables[i] = variables[i];
    for (i32 i = 0; i < count; ++i) Trigger_Table[i].actionCount = counts[i];
    Countdown_Value = value;
    Countdown_Active = active;
    return 1;
}
