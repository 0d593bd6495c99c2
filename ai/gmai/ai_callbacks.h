// The callbacks a hook may hold. Conditions answer an integer that the hook
// compares; runs act on the event. Each is a function of its own, so that a
// saved hook names the right one; the mission triggers' and countdown's are
// defined with the triggers (ai/trigger/).
#pragma once

#include "ai/gmai/gm_ai.h"

i32 AlwaysTrue(const GmEvent* event, GmAI* hook);
i32 AlwaysFalse(const GmEvent* event, GmAI* hook);
i32 AI_IsAttackEvent(const GmEvent* event, GmAI* hook);
i32 AI_IsEvent7Open(const GmEvent* event, GmAI* hook);
i32 BuildAI_HasSpareUnits(const GmEvent* event, GmAI* hook);
i32 GroupAI_Condition(const GmEvent* event, GmAI* hook);
i32 Trigger_Condition(const GmEvent* event, GmAI* hook);

// The run that does nothing.
void AlwaysTrue_Run(const GmEvent* event, GmAI* hook);
void AI_OnUnitAttacked(const GmEvent* event, GmAI* hook);
void AI_OnEvent7(const GmEvent* event, GmAI* hook);
void BuildAI_KeepUpgrades(const GmEvent* event, GmAI* hook);
void BuildAI_Reaction(const GmEvent* event, GmAI* hook);
void BuildAI_RegisterGroupAIs(const GmEvent* event, GmAI* hook);
void BuildAI_CounterAttack(const GmEvent* event, GmAI* hook);
void BuildAI_OnEvent(const GmEvent* event, GmAI* hook);
void GroupAI_OnEvent(const GmEvent* event, GmAI* hook);
void TeamAI_OnEvent(const GmEvent* event, GmAI* hook);
void Trigger_Action(const GmEvent* event, GmAI* hook);
void Countdown_Tick(const GmEvent* event, GmAI* hook);

// Registers the three built-in unit listeners: every periodic tick, a unit
// hit, a unit entering a watched area. The result of the last.
i32 AI_RegisterAttackListeners();
