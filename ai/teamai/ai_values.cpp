#include "ai/teamai/ai_values.h"

#include "core/save/save_load_manager.h"

i32 AI_DistantExpansionBudget = 0;
i32 AI_OneOnOne = 0;

i32 AI_SaveLoad(SaveLoadManager* s) {
    return s->SL4(&AI_DistantExpansionBudget) && s->SL4(&AI_OneOnOne);
}
