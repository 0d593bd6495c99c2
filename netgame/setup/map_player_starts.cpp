/*
 * Fills the list of a map's player starts and turns a start's side into a faction or a mask of
 * allowed sides. Loading copies the map's team records in order, so start i comes from record i.
 * The lookups by start go through UsedStart, and a bad index or unused entry gives the random
 * faction or all sides.
 */
#include <cstring>

#include "netgame/setup/net_setup_records.h"
#include "world/map/map_file.h"

void MapPlayerStarts::Clear() {
    std::memset(this, 0, sizeof *this);
}

i32 MapPlayerStarts::Add(const MapStart& entry) {
    if (count < 0 || count >= MAP_START_MAX) return 0;
    entries[count] = entry;
    entries[count++].used = 1;
    return 1;
}

i32 MapPlayerStarts::CountByKind(i32 kind) const {
    // A full list is valid here though Add refuses it; -1 marks a broken count, unlike 0 for no
    // match.
    if (count < 0 || count > MAP_START_MAX) return -1;
    i32 n = 0;
    for (i32 i = 0; i < count; ++i)
        if (entries[i].kind == kind) ++n;
    return n;
}

const MapStart* MapPlayerStarts::UsedStart(i32 i) const {
    if (i < 0 || i >= count || i >= MAP_START_MAX) return nullptr;
    return entries[i].used ? &entries[i] : nullptr;
}

i32 Load_Map_Player_Starts(const char* mapPath, MapPlayerStarts* list) {
    if (!list) return 0;
    i32 records = 0;
    // Records already loaded are used as they are; the path matters only when there are none.
    if (!Map_GetPlayerSetup(&records)) {
        if (!mapPath || !Check_Map_File(mapPath)) return 0;
        if (!Map_GetPlayerSetup(&records)) return 0;
    }
    // Cleared only after the records were found, so a failed load keeps the old list.
    list->Clear();
    const MakeTeamInfo* setup = Map_Team_Setup;
    // The last record is the neutral team's; a section holds at most nine.
    const i32 kept = records < MAX_PLAYER_STARTS ? records : MAX_PLAYER_STARTS;
    // Five records give starts 0 to 3; one record gives an empty list and still returns 1.
    for (i32 i = 0; i + 1 < kept; ++i) {
        MapStart e{};
        e.kind = setup[i].computer;
        e.side = setup[i].nation;
        e.team = Map_Trigger_Hooks.teamGroup ? Map_Trigger_Hooks.teamGroup(i) : 0;
        list->Add(e);
    }
    return 1;
}

i32 Faction_For_Side(i32 side) {
    static const i32 FACTIONS[] = {FACTION_TECH1,  FACTION_TECH2,  FACTION_POWER1,
                                   FACTION_POWER2, FACTION_MAGIC1, FACTION_MAGIC2};
    return side >= 0 && side < 6 ? FACTIONS[side] : FACTION_RANDOM;
}

u8 Allowed_Sides_For_Start(const MapPlayerStarts& list, i32 i) {
    const MapStart* s = list.UsedStart(i);
    if (!s) return SIDES_ALL;
    static const u8 SIDES[] = {SIDE_TECH,  SIDE_TECH,  SIDE_POWER,
                               SIDE_POWER, SIDE_MAGIC, SIDE_MAGIC};
    return s->side >= 0 && s->side < 6 ? SIDES[s->side] : SIDES_ALL;
}

i32 Faction_For_Start(const MapPlayerStarts& list, i32 i) {
    const MapStart* s = list.UsedStart(i);
    return s ? Faction_For_Side(s->side) : FACTION_RANDOM;
}
