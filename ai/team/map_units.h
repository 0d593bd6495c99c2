// The units a new battle starts with: the map's preset units or a random
// start per team with its tribe's first units, the neutral units, the heroes
// of hero games and the neutral horses. It lives with the teams because it
// reads them and creates units for them, both above the map.
#pragma once

#include "platform/types.h"

class Unit;
struct MapPos;
struct MapUnitExtra;

// Places the map's units, the heroes of a hero game and the neutral horses;
// any failure is fatal. 1.
i32 PlaceMapUnits();
// 1; 0 refuses the map: random starts need more starts than playing teams.
i32 Load_Map_Units();
i32 Place_All_Hero();
i32 Place_Neutral_Horse();
Unit* Map_CreateUnit(i32 id, const MapPos& position, i32 team, i32 placing, i32 dormant);
// 1 when the map (version 3 on) gave the unit an extra record and it was
// applied: hit and magic points in percent, and the site amount.
i32 Map_ApplyUnitExtra(Unit* unit, const MapUnitExtra* extra);
