// The hooks in a saved game: for each list in kind order a presence word,
// then each hook behind a 1 and the list closed by a 0. A hook that stood in
// several lists is written in each and comes back as one copy per list.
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

// Only the periodic list consults a hook's due tick. A hook shared by
// several lists comes back from a load as one copy per list, and only the
// periodic copy's due tick moves on; the state digest reads the others' as 0
// so that a loaded battle hashes as the unbroken one.
i32 SL_Due(SaveLoadManager* s, GmAI* h, i32 list) {
    if (!s->IsDigest() || list == 1) return s->SL4(&h->nextDue);
    u32 unused = 0;
    return s->SL4(&unused);
}

i32 SL_Hook(SaveLoadManager* s, GmAI* h, i32 list) {
    return s->SL4(&h->kindMask) && s->SL1(&h->priority) && s->SL4(&h->enabled) &&
           s->SL2(&h->firesLeft) && s->SL4(&h->period) && SL_Due(s, h, list) &&
           s->SL4(&h->parameter1) && s->SL4(&h->parameter2) && s->SL1(&h->comparisonKind) &&
           s->SL4(&h->comparisonValue) && SL_Callback(s, &h->condition, LookupAITrue, AITrueById) &&
           SL_Callback(s, &h->run, LookupAIRun, AIRunById);
}

i32 Save_List(SaveLoadManager* s, GmAINode* head, i32 list) {
    i32 present = head ? 1 : 0;
    if (!s->SL4(&present)) return 0;
    if (!head) return 1;
    for (GmAINode* n = head; n; n = n->next) {
        i32 more = 1;
        if (!s->SL4(&more) || !SL_Hook(s, n->hook, list)) return 0;
    }
    i32 end = 0;
    return s->SL4(&end);
}

}  // namespace

i32 GmAIManager::SL(SaveLoadManager* s) {
    if (!s->IsLoading()) {
        for (i32 k = 0; k < GM_AI_LISTS; ++k)
            if (!Save_List(s, lists[k], k)) return 0;
        return 1;
    }
    FreeAll();
    for (i32 k = 0; k < GM_AI_LISTS; ++k) {
        i32 present = 0;
        if (!s->SL4(&present) || (present != 0 && present != 1)) return 0;
        if (!present) continue;
        for (;;) {
            i32 more = 0;
            if (!s->SL4(&more) || (more != 0 && more != 1)) return 0;
            if (!more) break;
            auto* hook = new GmAI();
            Append(k, hook);
            if (!SL_Hook(s, hook, k)) return 0;
        }
    }
    return 1;
}

i32 GmAIManager_SL(SaveLoadManager* s) {
    if (!GmAI_Manager) return 0;
    return GmAI_Manager->SL(s) && CmdGroup_SLTables(s) && AI_SaveLoad(s);
}
