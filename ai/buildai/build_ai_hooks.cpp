#include "ai/buildai/build_ai.h"
#include "ai/gmai/ai_callbacks.h"

// Stand-ins until the planner's hooks land: no hook, no garrisons.
i32 BuildAI_Init() {
    return 1;
}
const GarrisonList* GarrisonTable_Get(i32) {
    return nullptr;
}
i32 BuildAI_HasSpareUnits(const GmEvent*, GmAI*) {
    return 0;
}
void BuildAI_KeepUpgrades(const GmEvent*, GmAI*) {}
void BuildAI_Reaction(const GmEvent*, GmAI*) {}
void BuildAI_RegisterGroupAIs(const GmEvent*, GmAI*) {}
void BuildAI_CounterAttack(const GmEvent*, GmAI*) {}
void BuildAI_OnEvent(const GmEvent*, GmAI*) {}
