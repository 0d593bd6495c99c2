// The team AI of computer players: their start with the battle, and the
// hook that puts workers to work, defends bases, sends detectors and
// notices when transports are needed.
#pragma once

#include "platform/types.h"

class Base;
class K2Object;
class TeamRecord;
struct GmEvent;

// Job of TeamAI_AssignWorker: the team AI decides.
constexpr i32 TEAM_AI_JOB_DECIDE = -1;
// The most bases a team has, and so the most regions TeamAI_BaseRegions
// writes.
constexpr i32 TEAM_AI_BASE_REGIONS = 8;

// The mission triggers' registration, which the team AI asks for in games
// on the map's own settings; empty, nothing is registered.
struct TeamAIHooks {
    i32 (*triggersRegister)() = nullptr;
};
extern TeamAIHooks TeamAI_Hooks;

// Once when a battle is built, after its teams exist: the distant-expansion
// budget, the one-on-one flag, each computer team's first build order.
void AI_Init();
// When a new battle (not a loaded one) starts.
void AI_StartNewGame();
// Both global values to 0.
void AI_Reset();
i32 AI_IsOneOnOne();
// The team-AI hook, registered on first use.
void TeamAI_Init();
// 1 for a team that exists, is led by the computer and is not neutral.
i32 TeamAI_IsComputerTeam(const TeamRecord* team);
// The hook's work on one event: 1 when it acted on it, 0 when the event is
// not the team AI's.
i32 TeamAI_HandleEvent(const GmEvent* event);
// Puts a worker to work: job -1 lets the team AI decide.
void TeamAI_AssignWorker(TeamRecord* team, K2Object* worker, i32 job);
void TeamAI_OnAttacked(TeamRecord* team, K2Object* victim, K2Object* attacker);
// 1 when the team should have transports to reach the base (or any enemy
// base, for null) from its own bases.
i32 TeamAI_NeedsTransport(TeamRecord* team, Base* base);
void TeamAI_OnBaseCreated(Base* base);
// The connectivity regions of the team's bases: their count.
i32 TeamAI_BaseRegions(TeamRecord* team, i32* out);

// The steps of the reaction to an attack.
// The free detector of the team or its allied computer teams nearest to
// the victim; null when none.
K2Object* TeamAI_FindNearestDetector(TeamRecord* team, K2Object* victim);
void TeamAI_SendDetector(TeamRecord* team, K2Object* victim, K2Object* attacker);
// The team's base the attacker is inside and near by path; null when none.
Base* TeamAI_BaseUnderAttack(TeamRecord* team, K2Object* attacker);
// The length of the path from the middle of the base area to the point; 0
// without a path of two waypoints.
i32 TeamAI_PathLength(Base* base, u32 xy);
i32 TeamAI_CountEnemiesInBase(TeamRecord* team, Base* base);
i32 TeamAI_CountDefendersInBase(TeamRecord* team, Base* base);
void TeamAI_DefendBase(TeamRecord* team, K2Object* victim, K2Object* attacker);
// 0 when the attacker is missing, dead or cloaked, else 1.
i32 TeamAI_RallyDefenders(TeamRecord* team, K2Object* victim, K2Object* attacker);
