/*
 * Answers questions about a map file without building the map, and holds the global state that the
 * map readers share. The world type and the messages are each read by opening the file afresh and
 * taking its leading 32-bit values. The question about map settings goes by the globals of the
 * last file read, and has the named file checked only when they hold no player start.
 */
#include "world/map/map_file.h"

#include <cstdio>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "world/map/map_read.h"
#include "world/map/msg_table.h"

i32 Map_Version;
i32 Map_ObjectCount;
i32 Map_TileCount;
i32 Map_WorldType;
MakeTeamInfo Map_Team_Setup[TEAM_SLOTS];
MapTriggerHooks Map_Trigger_Hooks;

i32 Map_ReadWorldType(const char* name) {
    const FileHandle file = Open_File(name, "MAP");
    if (file == -1) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "!File_Read_Handle map = [%s]\n",
                      name);
        System_Error_Msg(7776502);
    }
    i32 head[6] = {};
    i32 ok = 1;
    for (i32 i = 0; i < 6 && ok; ++i) ok = Read_I32(file, &head[i]);
    Close_File(file);
    if (!ok) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "!Read_Binary map = [%s]\n", name);
        System_Error_Msg(7776503);
    }
    // A file that begins with the magic number has two more values in front, the magic and the
    // version, which moves the world type from index 3 to 3 + 2 = 5.
    return head[0] == MAP_MAGIC ? head[5] : head[3];
}

// A result of 0 means the file could not be opened or is too new. A file without the magic number,
// with a short header or below version 2 still gives 1, with the message table not replaced.
i32 Load_Map_Messages(const char* name) {
    const FileHandle file = Open_File(name, "MAP");
    if (file == -1) return 0;
    i32 first = 0;
    i32 version = 0;
    if (Read_I32(file, &first) && first == MAP_MAGIC && Read_I32(file, &version)) {
        // A map from a newer version of the game is refused, not fatal: the
        // player may have put any file into the map folder.
        if (version > MAP_MAX_VERSION) {
            Close_File(file);
            return 0;
        }
        i32 skipped[4];
        i32 ok = 1;
        // The magic, the version and these four values make up the six header values; reading them
        // leaves the file where the messages start.
        for (i32& v : skipped) ok = ok && Read_I32(file, &v);
        if (ok && version >= 2) MsgTable_Replace(file);
    }
    Close_File(file);
    return 1;
}

i32 Map_SupportsMapSetting(const char* name) {
    if (!name) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "ERROR : File[%s], Line[%d]", "map",
                      1693);
        System_Error_Msg(346656);
    }
    auto triggers = [] {
        return Map_Trigger_Hooks.triggerCount && Map_Trigger_Hooks.triggerCount() > 0 ? 1 : 0;
    };
    if (Map_Version < 3) return 0;
    if (!Map_Start_Section || Map_Start_Section->playerCount == 0) {
        if (!Check_Map_File(name)) return triggers();
        // The check may have put another version into the globals, so the version is tested again.
        if (Map_Version < 3) return 0;
        if (!Map_Start_Section || Map_Start_Section->playerCount == 0) return triggers();
    }
    // The stored count may exceed the records kept: with 12 stored only 9 may be visited.
    const i32 kept = Map_Start_Section->playerCount < MAX_PLAYER_STARTS
                         ? Map_Start_Section->playerCount
                         : MAX_PLAYER_STARTS;
    for (i32 i = 0; i < kept; ++i)
        if (Map_Start_Section->players[i]->mapSettings > 0) return 1;
    return triggers();
}

MakeTeamInfo* Map_GetPlayerSetup(i32* count) {
    if (!Map_Start_Section || !count) return nullptr;
    *count = Map_Start_Section->playerCount;
    return Map_Team_Setup;
}
