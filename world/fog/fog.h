// What the game asks of the fog of war. Points are packed map pixels (x low,
// y high), fog cells packed the same way. Without a grid every query
// answers visible (12, 18 or 1).
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
class Shape;
class Team;
struct Task;

constexpr i32 JOB_FOG_RECOMPUTE = 9004;

// The "fog" shape, loaded at game-data start-up; null before.
extern Shape* Fog_Shape;
i32 Fog_LoadShape();
void Fog_FreeShape();

// The grid of w x h fog cells (plus a row and a column), the fog switched
// on; unless noTask, the recompute task starts 768 ticks on. Failures are
// fatal.
void Fog_Create(i32 w, i32 h, i32 noTask);
void Fog_Free();

// Stamps sight template `index` (0..11) into the local fog at a point,
// posting first-sight events and remembering structures in core sight; 1.
i32 Fog_MarkSight(u32 xy, i32 index);
// The recompute: everything seen falls back to explored, then every unit
// giving sight stamps again.
void Fog_Recompute();
// The recompute's job: runs Fog_Recompute every 768 ticks, staying scheduled.
i32 Fog_RecomputeTask(Task* task);
// Puts the recompute's job under its id; 1.
i32 Register_Fog_Job();

// Sight sum of the 2 x 2 cells from a fog cell, 0..12; a cell outside the
// grid is fatal.
i32 Fog_GetCellSight(u32 cell);
// The same at a pixel point; reads the grid even while the fog is off.
i32 Fog_GetPointSight(u32 xy);
// Sight sum of the six fog cells under a terrain cell, 0..18.
i32 Fog_CellSum(i32 column, i32 row);
i32 Fog_IsVisible(u32 xy);
// A 64-pixel map cell: any of its 3 x 3 fog cells in sight.
i32 Fog_IsMapCellVisible(i32 column, i32 row);
i32 Fog_IsObjectVisible(K2Object* object);
i32 IsPointInMap(u32 xy);

// Draws remembered structures, then the fog pieces, clipped to the screen
// rectangle clipUL..clipLR with fog cell (0, 0) at screen point origin.
void Fog_Draw(u32 clipUL, u32 clipLR, u32 origin);
// A remembered structure: its definition id in the low bits; only ids of
// FOG_STRUCTURE_FIRST..FOG_STRUCTURE_LAST have a picture.
constexpr i32 FOG_STRUCTURE_ID_MASK = 0xFFF;
constexpr i32 FOG_STRUCTURE_FIRST = 1001;
constexpr i32 FOG_STRUCTURE_LAST = 1999;

// The picture of a structure remembered in the fog, or null for ids
// outside 1001..1999.
Shape* GetStructureFogShape(i32 id);

// The grid's cells with the saved game.
i32 Fog_SL(SaveLoadManager* s);

// Wakes the dormant units in the core of sight template `index` at a point
// when the unit's sight is stamped by its own team (OwnTeam_CanSeeUnit).
// Every machine wakes them alike, whatever its local team: it reads the map's
// object grid, never the local fog.
void Fog_WakeInSight(K2Object* unit, u32 xy, i32 index);

// 1 when the unit shares its sight with the team (with its own team too);
// 0 for no team.
i32 Team_CanSeeUnit(Team* viewer, K2Object* unit);
// 1 when the unit shares its sight with the local player.
i32 LocalTeam_CanSeeUnit(K2Object* unit);
// 1 when the unit shares its sight with its own team's player: its sight
// is stamped on that player's machine.
i32 OwnTeam_CanSeeUnit(K2Object* unit);

// Points the world's, the units' and the shell's fog hooks here.
void Install_Fog_Hooks();
