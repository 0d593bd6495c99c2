// The mission trigger data a map carries after its start section: triggers,
// named locations, the map's team set-up and, through the map's own tables,
// its messages and per-team lists. Read by the map validator and loader.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"
#include "world/map/team_setup.h"

constexpr i32 MAX_TRIGGERS = 300;
constexpr i32 MAX_LOCATIONS = 300;
constexpr i32 MAP_TEAM_SETUP_ENTRIES = 8;
constexpr i32 TRIGGER_VARIABLES = 10;

struct TriggerRecord {
    i32 unused0;
    char name[32];
    i32 unused36;
    i32 unused40;
    i32 fireCount;
    i32 unused48;
    i32 conditionCode;
    i32 conditionPlayer;
    i32 conditionUnitClass;
    i32 conditionLocation;
    i32 comparisonKind;
    i32 comparisonValue;
    i32 actionCode;
    i32 actionPlayer;
    i32 actionLocation;
    i32 actionValue;
    i32 actionLocation2;
    i32 actionCount;
    i32 unused100[5];
};
static_assert(sizeof(TriggerRecord) == 120);

struct LocationRecord {
    i32 id;
    char name[32];
    i32 x1, y1, x2, y2;
};
static_assert(sizeof(LocationRecord) == 52);

struct TeamSetupEntry {
    i32 controller;  // 0 or 2: a human player
    i32 allianceGroup;
    i32 kind;  // 0..5
};

extern TriggerRecord Trigger_Table[MAX_TRIGGERS];
extern i32 Trigger_Count;
extern LocationRecord Location_Table[MAX_LOCATIONS];
extern i32 Location_Count;
extern TeamSetupEntry Team_Setup_Table[MAP_TEAM_SETUP_ENTRIES];
extern i32 Trigger_Variables[TRIGGER_VARIABLES];
extern void* Trigger_Hook_Table[MAX_TRIGGERS];

// Reads the block at the file's position. 1, or 0 on a short read or a
// count beyond the tables; when checking, also 0 on anything the battle's
// reader would stop on (a message count of 0, per-team blocks out of order,
// an unknown list kind, a player selector or list state the battle cannot
// act on).
i32 LoadTriggerData(FileHandle file, MakeTeamInfo* setupRecords, i32 checking = 0);

// The first location with the id; a missing one covers the whole map.
i32 Trigger_LocationRect(i32 locationId, u32* corner1, u32* corner2);
void Trigger_UnitClassFilter(i32 unitClass, i32* definitionId, i32* flagMask);
void Triggers_Reset();
void Triggers_Free();

// Lets the map read its trigger blocks through this module, and the outer
// loop reset and free the tables.
void Install_Trigger_Hooks();
