/*
 * Reads a map's mission block into global tables that the trigger code then works from.
 * LoadTriggerData hands over to Read_Block, which clears the counts, the team lists and the set-up
 * table, then takes the sections in one fixed order: triggers, locations, messages, team set-up,
 * reserved bytes, team lists. Triggers_Free finds the hooks to delete through Trigger_Count, so it
 * has to run before a reset or another load sets that count to 0.
 */
#include "ai/trigger/trigger_data.h"

#include <cstring>

#include "ai/trigger/mission_script.h"
#include "ai/trigger/trigger.h"
#include "core/object/k2object.h"
#include "engine/memory/game_alloc.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_read.h"
#include "world/map/msg_table.h"
#include "world/map/team_id_list.h"

TriggerRecord Trigger_Table[MAX_TRIGGERS];
i32 Trigger_Count;
LocationRecord Location_Table[MAX_LOCATIONS];
i32 Location_Count;
TeamSetupEntry Team_Setup_Table[MAP_TEAM_SETUP_ENTRIES];
i32 Trigger_Variables[TRIGGER_VARIABLES];
// Slot i belongs to Trigger_Table[i]; Triggers_Register fills it and Triggers_Free deletes what it
// holds.
void* Trigger_Hook_Table[MAX_TRIGGERS];

namespace {

constexpr i32 TRIGGER_RECORD_SIZE = 120;
constexpr i32 OLD_LOCATION_SIZE = 52;
constexpr i32 LOCATION_SIZE = 20;
constexpr i32 TEAM_SETUP_BYTES = 96;
constexpr i32 RESERVED_BYTES = 192;
constexpr i32 MARKER = MAP_SECTION_MARKER;

struct TribeNation {
    i32 tribe;
    i32 nation;
};
// Indexed by TeamSetupEntry::kind: kind 3 gives tribe 2 and nation 5.
constexpr TribeNation KIND_TRIBES[] = {{2, 4}, {1, 2}, {0, 0}, {2, 5}, {1, 3}, {0, 1}};

i32 Read_Words(FileHandle file, i32* words, i32 n) {
    for (i32 i = 0; i < n; ++i)
        if (!Read_I32(file, &words[i])) return 0;
    return 1;
}

// A count of records of the given size that fits the table and the file.
i32 Read_Count(FileHandle file, i32 limit, i32 recordSize, i32* count) {
    // Checked before a record is read, so a bad count cannot run past a table. Ten triggers of 120
    // bytes need 1200 bytes left after the count; the product is made in 64 bits so that it cannot
    // overflow.
    return Read_I32(file, count) && *count >= 0 && *count <= limit &&
           static_cast<i64>(*count) * recordSize <= Bytes_Left(file);
}

i32 Read_Triggers(FileHandle file) {
    i32 count = 0;
    if (!Read_Count(file, MAX_TRIGGERS, TRIGGER_RECORD_SIZE, &count)) return 0;
    for (i32 i = 0; i < count; ++i) {
        i32 words[TRIGGER_RECORD_SIZE / 4];
        if (!Read_Words(file, words, TRIGGER_RECORD_SIZE / 4)) return 0;
        TriggerRecord& t = Trigger_Table[i];
        // The copy relies on TriggerRecord being exactly these 30 words, its name included, so a
        // changed field layout changes what is read from the map.
        std::memcpy(&t, words, sizeof t);
        // Two stored codes are replaced on loading, so code that reads the table does not meet 303
        // or 11002 from a map.
        if (t.conditionCode == 303) t.conditionCode = 901;
        if (t.actionCode == 11002) t.actionCode = 14001;
    }
    // Set only when every record is in: after a short read the count is still the 0 from
    // Read_Block, whatever the table holds by then.
    Trigger_Count = count;
    return 1;
}

i32 Read_Locations(FileHandle file, i32 version) {
    // Version 0 keeps a 32-byte name between the id and the corners, 4 + 32 + 16 = 52 bytes. Later
    // versions store 4 + 16 = 20, and the name stays empty.
    const i32 size = version == 0 ? OLD_LOCATION_SIZE : LOCATION_SIZE;
    i32 count = 0;
    if (!Read_Count(file, MAX_LOCATIONS, size, &count)) return 0;
    for (i32 i = 0; i < count; ++i) {
        LocationRecord& l = Location_Table[i];
        std::memset(&l, 0, sizeof l);
        if (!Read_I32(file, &l.id)) return 0;
        if (version == 0 && Read_File(file, l.name, sizeof l.name) != 1) return 0;
        if (!Read_I32(file, &l.x1) || !Read_I32(file, &l.y1) || !Read_I32(file, &l.x2) ||
            !Read_I32(file, &l.y2))
            return 0;
        // A stored name may fill all 32 bytes without a terminator, so it is cut to 31 characters.
        l.name[sizeof l.name - 1] = '\0';
    }
    Location_Count = count;
    return 1;
}

void Apply_Team_Setup(MakeTeamInfo* records) {
    for (i32 i = 0; i < MAP_TEAM_SETUP_ENTRIES; ++i) {
        const TeamSetupEntry& e = Team_Setup_Table[i];
        MakeTeamInfo& r = records[i];
        std::memset(&r, 0, sizeof r);
        r.computer = e.controller == 0 || e.controller == 2 ? 0 : 1;
        // A kind outside 0..5 does not fail the load; it gets tribe 2 with nation 0, a pair the
        // table does not contain.
        const bool known = e.kind >= 0 && e.kind < 6;
        r.tribe = known ? KIND_TRIBES[e.kind].tribe : 2;
        r.nation = known ? KIND_TRIBES[e.kind].nation : 0;
    }
}

i32 Read_Team_Setup(FileHandle file, MakeTeamInfo* records) {
    i32 present = 0;
    if (!Read_I32(file, &present)) return 0;
    // Without set-up data the records keep the defaults that Read_Block gave them.
    if (!present) return 1;
    i32 words[TEAM_SETUP_BYTES / 4];
    if (!Read_Words(file, words, TEAM_SETUP_BYTES / 4)) return 0;
    std::memcpy(Team_Setup_Table, words, sizeof Team_Setup_Table);
    Apply_Team_Setup(records);
    return 1;
}

i32 Skip_Reserved(FileHandle file) {
    i32 present = 0;
    if (!Read_I32(file, &present)) return 0;
    return !present || Skip_Bytes(file, RESERVED_BYTES);
}

// 1 when the next marker opens a section; `ok` is 0 when it could not be read.
i32 Section_Opens(FileHandle file, i32* ok) {
    i32 marker = 0;
    *ok = Read_I32(file, &marker);
    // A marker that does not match is not put back, so an absent section still takes up one word
    // of the file.
    return *ok && marker == MARKER;
}

// Every state of the map's lists is one the map-settings checks know.
i32 States_Known() {
    for (i32 slot = 0; slot < TeamIdList::SLOTS; ++slot)
        for (const TeamIdNode* n = Team_Id_List.Head(slot); n; n = n->next)
            if (!MapSettings_StateKnown(n->id, n->kind)) return 0;
    return 1;
}

i32 Read_Block(FileHandle file, MakeTeamInfo* setupRecords, i32 checking) {
    Trigger_Count = 0;
    Location_Count = 0;
    // The lists are this block's: a map read before leaves none behind.
    Team_Id_List.FreeAll();
    std::memset(Team_Setup_Table, 0, sizeof Team_Setup_Table);
    // Defaults for a map without team set-up: slot 0 is no computer and the other slots are. Of
    // those others only the computer field is written; the rest stays as the caller left it.
    std::memset(&setupRecords[0], 0, sizeof setupRecords[0]);
    for (i32 i = 1; i < TEAM_SLOTS; ++i) setupRecords[i].computer = 1;

    i32 ok = 1;
    // Section_Opens gives 0 both for another marker and for a failed read, so ok has to be tested
    // afterwards. An absent section is no error and leaves its count at 0.
    if (Section_Opens(file, &ok) && !Read_Triggers(file)) return 0;
    if (!ok) return 0;
    if (Section_Opens(file, &ok) && !Read_Locations(file, Map_Version)) return 0;
    if (!ok) return 0;
    // The messages have no marker in front: from version 2 on they are always read, and a missing
    // message table fails the load.
    if (Map_Version >= 2) {
        if (!Map_Msg_Table || !MsgTable_ReadRecords(Map_Msg_Table, file, checking)) return 0;
    }
    // From here on the first section that does not open ends the block. Returning ok makes that 1
    // for a different marker and 0 for a failed read.
    if (!Section_Opens(file, &ok)) return ok;
    if (!Read_Team_Setup(file, setupRecords)) return 0;
    if (!Section_Opens(file, &ok)) return ok;
    if (!Skip_Reserved(file)) return 0;
    // Two pair lists come first and, from version 4 on, two quad lists after them.
    const i32 sections = Map_Version >= 4 ? 4 : 2;
    for (i32 i = 0; i < sections; ++i) {
        if (!Section_Opens(file, &ok)) return ok;
        const i32 read =
            i < 2 ? Team_Id_List.ReadPairs(file, checking) : Team_Id_List.ReadQuads(file, checking);
        if (!read) return 0;
    }
    return 1;
}

}  // namespace

i32 LoadTriggerData(FileHandle file, MakeTeamInfo* setupRecords, i32 checking) {
    if (!Read_Block(file, setupRecords, checking)) return 0;
    // A selector or state the battle cannot act on would stop it later.
    return !checking || (Triggers_SelectorsValid() && States_Known());
}

i32 Trigger_LocationRect(i32 locationId, u32* corner1, u32* corner2) {
    for (i32 i = 0; i < Location_Count; ++i) {
        const LocationRecord& l = Location_Table[i];
        if (l.id != locationId) continue;
        *corner1 = Pack_XY(l.x1, l.y1);
        *corner2 = Pack_XY(l.x2, l.y2);
        return 1;
    }
    *corner1 = Pack_XY(0, 0);
    // One terrain cell spans 64 units, so 100 columns by 80 rows put the far corner at 6400, 5120.
    // Without a current map both corners are 0, 0.
    const i32 columns = CurrentMap ? CurrentMap->terrainColumns : 0;
    const i32 rows = CurrentMap ? CurrentMap->terrainRows : 0;
    *corner2 = Pack_XY(columns * 64, rows * 64);
    return 1;
}

// Classes 0 to 4 become a flag mask with definition 0; any other value is itself the definition
// id, with mask 0. Class 2 gives mask 0x800, class 7 gives definition 7.
void Trigger_UnitClassFilter(i32 unitClass, i32* definitionId, i32* flagMask) {
    static constexpr i32 MASKS[] = {2, 1, 0x800, 8, 4};
    if (unitClass >= 0 && unitClass < 5) {
        *definitionId = 0;
        *flagMask = MASKS[unitClass];
        return;
    }
    *definitionId = unitClass;
    *flagMask = 0;
}

void Triggers_Reset() {
    std::memset(Trigger_Table, 0, sizeof Trigger_Table);
    std::memset(Location_Table, 0, sizeof Location_Table);
    // Clears the pointers without deleting the hooks, so Triggers_Free must come first when
    // triggers are registered.
    std::memset(Trigger_Hook_Table, 0, sizeof Trigger_Hook_Table);
    std::memset(Trigger_Variables, 0, sizeof Trigger_Variables);
    std::memset(Team_Setup_Table, 0, sizeof Team_Setup_Table);
    Team_Id_List.FreeAll();
    Trigger_Count = 0;
    Location_Count = 0;
}

void Triggers_Free() {
    for (i32 i = 0; i < Trigger_Count; ++i) {
        Game_Delete(Trigger_Hook_Table[i]);
        Trigger_Hook_Table[i] = nullptr;
    }
    // With the count at 0 a second call walks no slots. The trigger, location and variable tables
    // keep their contents until the next reset.
    Trigger_Count = 0;
    Team_Id_List.FreeAll();
    MsgTable_Release();
}
