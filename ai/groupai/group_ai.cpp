#include "ai/groupai/group_ai.h"

#include "ai/gmai/ai_callbacks.h"

// Stand-ins until the group AI lands: no group is made.
i32 RegisterGroupAI(Base*, const i32*, i32, u8) {
    return 0;
}
i32 GroupAI_SetMode(Group*, u8 mode) {
    return mode == GROUP_AI_NONE || mode == GROUP_AI_HELD ? 1 : 0;
}
i32 GroupAI_Init(Group*) {
    return 1;
}
i32 GroupAI_UnitIdle(K2Object*) {
    return 1;
}
i32 GroupAI_Condition(const GmEvent*, GmAI*) {
    return 0;
}
void GroupAI_OnEvent(const GmEvent*, GmAI*) {}
