// The hooks in a saved game: for each list in kind order a presence word,
// then each hook behind a 1 and the list closed by a 0. A hook that stood in
// several lists is written in each; loading finds it again in every list
// after the first, so that it stays one hook: its fires, its enabled flag
// and its due tick go on as in the game that was saved.
#include <vector>

#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/gmai/ai_tables.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/teamai/ai_values.h"
#include "core/save/save_load_manager.h"

namespace {

// A callback as 0 (none) or 1 and its table id; a loaded id must name an
// entry.
template <typename Fn, typename Lookup, typename ById>
i32 SL_Callback(SaveLoadManager* s, Fn* fn, Lookup lookup, ById byId) {
    i32 present = *fn ? 1 : 0;
    if (!s->SL4(&present)) return 0;
    if (s->IsLoading() && present != 0 && present != 1) return 0;
    if (!present) {
        *fn = nullptr;
        return 1;
    }
    i32 id = s->IsLoading() ? 0 : lookup(*fn);
    if (!s->SL4(&id)) return 0;
    if (!s->IsLoading()) return 1;
    *fn = byId(id);
    return *fn ? 1 : 0;
}

i32 SL_Hook(SaveLoadManager* s, GmAI* h) {
    return s->SL4(&h->kindMask) && s->SL1(&h->priority) && s->SL4(&h->enabled) &&
           s->SL2(&h->firesLeft) && s->SL4(&h->period) && s->SL4(&h->nextDue) &&
           s->SL4(&h->parameter1) && s->SL4(&h->parameter2) && s->SL1(&h->comparisonKind) &&
           s->SL4(&h->comparisonValue) && SL_Callback(s, &h->condition, LookupAITrue, AITrueById) &&
           SL_Callback(s, &h->run, LookupAIRun, AIRunById);
}

i32 Save_List(SaveLoadManager* s, GmAINode* head) {
    i32 present = head ? 1 : 0;
    if (!s->SL4(&present)) return 0;
    if (!head) return 1;
    for (GmAINode* n = head; n; n = n->next) {
        i32 more = 1;
        if (!s->SL4(&more) || !SL_Hook(s, n->hook)) return 0;
    }
    i32 end = 0;
    return s->SL4(&end);
}

bool Same_Hook(const GmAI& a, const GmAI& b) {
    return a.kindMask == b.kindMask && a.priority == b.priority && a.condition == b.condition &&
           a.run == b.run && a.enabled == b.enabled && a.firesLeft == b.firesLeft &&
           a.period == b.period && a.nextDue == b.nextDue && a.parameter1 == b.parameter1 &&
           a.parameter2 == b.parameter2 && a.comparisonKind == b.comparisonKind &&
           a.comparisonValue == b.comparisonValue;
}

// The hook read from an earlier list that this record of list k repeats;
// null when the record names no earlier list or none matches it (it then
// stands on its own).
GmAI* Take_Owed(std::vector<GmAI*>& owed, const GmAI& record, i32 k) {
    if (!(record.kindMask & ((1u << (k - 1)) - 1))) return nullptr;
    for (auto it = owed.begin(); it != owed.end(); ++it)
        if (Same_Hook(**it, record)) {
            GmAI* hook = *it;
            owed.erase(it);
            return hook;
        }
    return nullptr;
}

}  // namespace

i32 GmAIManager::SL(SaveLoadManager* s) {
    if (!s->IsLoading()) {
        for (GmAINode* head : lists)
            if (!Save_List(s, head)) return 0;
        return 1;
    }
    FreeAll();
    std::vector<GmAI*> owed[GM_AI_LISTS];
    for (i32 k = 0; k < GM_AI_LISTS; ++k) {
        i32 present = 0;
        if (!s->SL4(&present) || (present != 0 && present != 1)) return 0;
        if (!present) continue;
        for (;;) {
            i32 more = 0;
            if (!s->SL4(&more) || (more != 0 && more != 1)) return 0;
            if (!more) break;
            GmAI record;
            if (!SL_Hook(s, &record)) return 0;
            GmAI* hook = k > 0 ? Take_Owed(owed[k], record, k) : nullptr;
            if (!hook) {
                hook = new GmAI(record);
                for (i32 j = k + 1; j < GM_AI_LISTS; ++j)
                    if (record.kindMask & (1u << (j - 1))) owed[j].push_back(hook);
            }
            Append(k, hook);
        }
    }
    return 1;
}

i32 GmAIManager_SL(SaveLoadManager* s) {
    if (!GmAI_Manager) return 0;
    return GmAI_Manager->SL(s) && CmdGroup_SLTables(s) && AI_SaveLoad(s);
}
