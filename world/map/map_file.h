// The map file: its header-level data left in global state by the validator
// and the loader, the terrain tile index, the start section, and the calls
// the set-up screens, game set-up and the battle make on map files.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"
#include "world/map/team_setup.h"

constexpr i32 MAP_MAGIC = 123456789;
constexpr i32 MAP_MAX_VERSION = 10;
constexpr i32 MAP_SECTION_MARKER = 9999;
constexpr i32 MAP_MAX_TILES = 65535;
constexpr i32 MAP_MAX_CELL_TILES = 24;
constexpr i32 MAX_PLAYER_STARTS = 9;
// Far more units than a map places; a start section of more is refused, so
// a file cannot fill the heap's handles with its records.
constexpr i32 MAX_PRESET_UNITS = 2000;

#pragma pack(push, 1)
struct MapPlayerStart {
    i32 team;
    i32 value4;
    i32 mapSettings;  // above 0: the map can be played with its own settings
    i32 value12;
    i32 value16;
    i32 value20;
    i16 x;
    i16 y;
    i16 z;
    i32 value30;
    i32 value34;
    i32 value38;
    u8 data42[176];
    u8 data218[104];
};
struct MapPresetUnit {
    i32 team;  // 0..8, 8 the neutral team
    i32 value4;
    i32 id;
    i32 value12;
    i16 x;
    i16 y;
    i16 z;
    i32 value22[4];
    u8 data38[20];
    u8 data58[28];
};
struct MapUnitExtra {
    i32 hpPercent;
    i32 mpPercent;
    i32 unused8;
    i32 sight;  // 4000: the default sight
    i32 dormant;
    i32 unused20[3];
};
#pragma pack(pop)
static_assert(sizeof(MapPlayerStart) == 322);
static_assert(sizeof(MapPresetUnit) == 86);
static_assert(sizeof(MapUnitExtra) == 32);

struct MapStartSection {
    i32 playerCount;  // as stored; at most 9 records are kept
    i32 unitCount;
    i32 reserved;
    MapPlayerStart** players;  // 9 entries, or null when the count is 0
    MapPresetUnit** units;
    MapUnitExtra** extras;  // null below version 3
};

// Header-level data of the last file read.
extern i32 Map_Version;
extern i32 Map_ObjectCount;
extern i32 Map_TileCount;
extern i32 Map_WorldType;
extern MapStartSection* Map_Start_Section;

// 1 when the file is a map this program can load; leaves its header-level
// data in the globals above.
i32 Check_Map_File(const char* name);
i32 Map_ReadWorldType(const char* name);
i32 Load_Map_Messages(const char* name);
i32 Map_SupportsMapSetting(const char* name);
// Builds the battle's map from the file: 1, or 0 (no map) when it cannot be
// built. A second map is fatal.
i32 Map_Create(const char* name);
// Frees the start section, the map, its terrain index and its tiles.
void Map_Free();
// The nine team set-up records and the player start count; null when no
// start section is loaded or count is null.
MakeTeamInfo* Map_GetPlayerSetup(i32* count);

// The start section readers; 0 on a short read or more than
// MAX_PRESET_UNITS preset units.
i32 Read_Start_Section(FileHandle file, i32 version);
void Free_Start_Section();

// The trigger block's reader, above this library. Empty: the block is not
// read and a map cannot be validated or loaded.
struct MapTriggerHooks {
    // Reads the trigger block at the file's position into the set-up
    // records; 0 on a short read, and when checking, on any value the
    // battle's reader would stop on.
    i32 (*loadTriggerData)(FileHandle file, MakeTeamInfo* records, i32 checking) = nullptr;
    // The trigger count of the block last read.
    i32 (*triggerCount)() = nullptr;
    // The alliance group of team i in the map's team set-up last read; empty:
    // 0, no group.
    i32 (*teamGroup)(i32 index) = nullptr;
};
extern MapTriggerHooks Map_Trigger_Hooks;
