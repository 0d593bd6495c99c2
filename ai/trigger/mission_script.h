// The small operations through which the mission triggers read and change
// the game: the countdown, the mission's end, team queries and gifts,
// reinforcements, landings, waking dormant units, the view and markers, and
// the map's own allow and preset lists.
#pragma once

#include "platform/types.h"

struct GmAI;
struct GmEvent;

// The mission countdown: one unit per periodic event (60 game ticks).
extern i32 Countdown_Value;
extern i32 Countdown_Active;
// This module's record of the countdown's hook; the manager keeps a copy.
extern GmAI* Countdown_Hook;

// The first call makes and registers the hook (0 when it cannot be made).
i32 Countdown_Start(i32 value);
// 0 without a hook. The value keeps counting while hidden.
i32 Countdown_Stop();
// The value while active, else 0.
i32 Countdown_Get();
// Makes this module's record of the hook when there is none, without
// registering it (a loaded game's manager brings its own copy back); 0 when
// it cannot be made.
i32 Countdown_Keep_Record();
void Countdown_Reset();
void Countdown_Free();

// The outer loop's end states.
i32 Mission_SetVictory();
i32 Mission_SetDefeat();

// A team index below the team count with a team, else 0.
i32 Team_GetResourceA(i32 team);
i32 Team_GetResourceB(i32 team);
i32 Team_GetResourceC(i32 team);
// Over the neutral team's units: ki left in the deposits, and the second
// resource value; 0 without a neutral team.
i32 Team_SumUnitValueA();
i32 Team_SumUnitValueB();
i32 Teams_SumMethod(i32 team, i32 definitionId);
// Units of the id (0 any) with every bit of the mask (0 any) inside the
// rectangle, or anywhere when the corners are equal.
i32 Teams_Apply(i32 team, i32 definitionId, i32 flagMask, u32 corner1, u32 corner2);

// 1 given, 0 for a missing team or one out of play.
i32 Team_AddKiScript(i32 team, i32 amount);
i32 Team_AddOreScript(i32 team, i32 amount);
// Wakes the team's dormant units with the mask inside the rectangle (edges
// included); the id does not restrict them. 1.
i32 Team_ApplyInRect(i32 team, i32 definitionId, i32 flagMask, u32 corner1, u32 corner2);
// Each computer team still in play asks for the campaign mission's build
// order and starts planning. 1.
i32 AI_SetCampaignBuildOrders(i32 unused1, i32 unused2);

i32 ViewCenterOnPoint(i32 x, i32 y);
// The plain marker, made and removed on every machine alike; shown marks
// whether this machine's fog lights its place.
i32 MarkerCreateInRect(u32 corner1, u32 corner2, i32 shown);
i32 MarkerRemoveInRect(u32 corner1, u32 corner2);

// One unit of the id (1000..1500) for the team near the arrival area's
// middle, in a command group of its own sent to the destination's middle.
// 0 when nothing could be done; 1 when handled.
i32 Reinforce(i32 team, i32 definitionId, u32 arrival1, u32 arrival2, u32 destination1,
              u32 destination2);
// The team's armed units inside the assembly area attack the target area
// and come back; 0 outside games on the map's own settings.
i32 LandingAttack(i32 team, i32 unused, u32 assembly1, u32 assembly2, u32 target1, u32 target2);

// What the map's own settings allow a team and give it from the start; in
// other games everything is allowed and nothing preset.
i32 IsAllowedByMapSettings(i32 team, i32 id);
i32 IsPresetByMapSettings(i32 team, i32 id);
// Whether a map-settings state is one the checks know for the id.
bool MapSettings_StateKnown(i32 id, i32 state);
