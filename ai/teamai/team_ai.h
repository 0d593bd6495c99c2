// The team AI of computer players: their start with the battle, and the
// hook that puts workers to work, defends bases, sends detectors and
// notices when transports are needed.
#pragma once

#include "platform/types.h"

class Base;
class K2Object;
class TeamRecord;

// Job of TeamAI_AssignWorker: the team AI decides.
constexpr i32 TEAM_AI_JOB_DECIDE = -1;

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
// Puts a worker to work: job -1 lets the team AI decide.
void TeamAI_AssignWorker(TeamRecord* team, K2Object* worker, i32 job);
void TeamAI_OnAttacked(TeamRecord* team, K2Object* victim, K2Object* attacker);
void TeamAI_NeedsTransport(TeamRecord* team, Base* base);
void TeamAI_OnBaseCreated(Base* base);
// The connectivity regions of the team's bases: their count.
i32 TeamAI_BaseRegions(TeamRecord* team, i32* out);
