#include "ai/teamai/ai_values.h"

#include "core/save/save_load_manager.h"

i32 AI_DistantExpansionBudget = 0;
i32 AI_OneOnOne = 0;

// A loaded budget below 0 or a flag other than 0 and 1 is no state a battle
// reaches: the load fails and the values stay as they were.
i32 AI_SaveLoad(SaveLoadManager* s) {
    i32 budget = AI_DistantExpansionBudget;
    i32 oneOnOne = AI_OneOnOne;
    if (!s->SL4(&budget) || !s->SL4(&oneOnOne)) return 0;
    if (!s->IsLoading()) return 1;
    if (budget < 0 || (oneOnOne != 0 && oneOnOne != 1)) return 0;
    AI_DistantExpansionBudget = budget;
    AI_OneOnOne = oneOnOne;
    return 1;
}
