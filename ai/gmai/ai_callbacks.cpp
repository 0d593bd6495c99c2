/*
 * Supplies constant callbacks and registers three enabled hooks without a fire limit, for event
 * kinds 1, 6 and 7. They can be locals because AddHook stores copies. Period 0 makes the first due
 * at every tick event.
 */
#include "ai/gmai/ai_callbacks.h"

#include "ai/gmai/gm_ai_manager.h"

i32 AlwaysTrue(const GmEvent*, GmAI*) {
    return 1;
}
i32 AlwaysFalse(const GmEvent*, GmAI*) {
    return 0;
}
void AlwaysTrue_Run(const GmEvent*, GmAI*) {}

i32 AI_RegisterAttackListeners() {
    const GmAI tick(1u << 0, GM_AI_PRIORITY, AlwaysTrue, AlwaysTrue_Run, 0, GM_AI_NONZERO, 1, -1, 1,
                    0, 0);
    const GmAI hit(1u << 5, GM_AI_PRIORITY, AI_IsAttackEvent, AI_OnUnitAttacked, 0, GM_AI_NONZERO,
                   1, -1, 1, 0, 0);
    const GmAI watch(1u << 6, GM_AI_PRIORITY, AI_IsEvent7Open, AI_OnEvent7, 0, GM_AI_NONZERO, 1, -1,
                     1, 0, 0);
    RegisterGmAI(&tick);
    RegisterGmAI(&hit);
    return RegisterGmAI(&watch);
}
