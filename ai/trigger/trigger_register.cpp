// Each trigger of the map becomes a game-event hook listening to the event
// kinds its condition reads.
#include <new>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/trigger/trigger.h"
#include "ai/trigger/trigger_data.h"
#include "ai/trigger/trigger_select.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"

namespace {
constexpr i32 REGISTER_FAILED = 816101;
}  // namespace

i32 Triggers_Register() {
    for (i32 i = 0; i < Trigger_Count; ++i) {
        const TriggerRecord& t = Trigger_Table[i];
        auto* hook = static_cast<GmAI*>(Game_New(sizeof(GmAI)));
        // A trigger whose hook cannot be allocated is left out; the others are still registered
        // and the result stays 1.
        if (!hook) continue;
        // Only the low byte of comparisonKind and the low 16 bits of fireCount reach the hook: a
        // fireCount of 65537 arrives as 1.
        new (hook) GmAI(Trigger_KindMask(t.conditionCode), GM_AI_PRIORITY, Trigger_Condition,
                        Trigger_Action, 0, static_cast<u8>(t.comparisonKind & 0xff),
                        t.comparisonValue, static_cast<i16>(t.fireCount & 0xffff), 1, i, 0);
        // Recorded before registration, so that Triggers_Free deletes the hook even if registering
        // it fails.
        Trigger_Hook_Table[i] = hook;
        if (!RegisterGmAI(hook))
            Report_System_Error(REGISTER_FAILED, "Can't Register GmAI( %d )\n", i);
    }
    return 1;
}

i32 Triggers_SelectorsValid() {
    for (i32 i = 0; i < Trigger_Count; ++i) {
        const TriggerRecord& t = Trigger_Table[i];
        // A player field is checked only when its code reads it, so odd values in unread fields do
        // not refuse a map.
        if (Trigger_ConditionReadsPlayer(t.conditionCode) && !Selector_Valid(t.conditionPlayer))
            return 0;
        if (Trigger_ActionReadsPlayer(t.actionCode) && !Selector_Valid(t.actionPlayer)) return 0;
    }
    return 1;
}
