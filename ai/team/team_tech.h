// The technology table's surroundings: the fixed upgrade and unit-research
// tables, the anti-stealth detectors some researches grant, and the checks
// the battle panel makes when a research or upgrade finishes.
#pragma once

#include "platform/types.h"

class TeamRecord;
struct GmEvent;

// Game events that move a team's technology table.
constexpr i32 GM_EVENT_TECH_FINISHED = 4;
constexpr i32 GM_EVENT_TECH_STARTED = 20;
constexpr i32 GM_EVENT_TECH_ENDED = 21;

// Columns of an upgrade row.
enum UpgradeColumn : i32 { UPGRADE_DAMAGE = 0, UPGRADE_HIT_POINTS = 1, UPGRADE_MANA = 2 };

// 1 with the unit kind and column of the first row naming the upgrade id;
// 0 for id 0 or an id no row names.
i32 FindUpgradeRow(i32 id, i32* unitId, i32* column);
// The team's speed factor of a unit kind: the same for every kind.
float UnitFactorOne(i32 team, i32 unitId);
// 1 when the first selected unit's kind has an upgrade row naming the id.
i32 IsUpgradeOfSelectedUnit(i32 id);
// 1 when the first unit-research pair of the research names the first
// selected unit's kind.
i32 IsResearchOfSelectedUnit(i32 id);
// Researches 20001, 20022 and 20043 make the team's live units of certain
// kinds anti-stealth detectors; other ids do nothing.
void Team_UpdateDetectors(i32 teamNumber, i32 researchId);
// What a research or upgrade event does to the team's table: started sets
// the running mark, ended clears it, finished counts it, raises the units
// already on the field and clears the mark. Other kinds: nothing.
void Team_ProcessTechEvent(TeamRecord* team, const GmEvent* event);
// 1 when the first upgrade row of the unit kind names the id in any column.
i32 Upgrade_Row_Names(i32 unitId, i32 id);
