/*
 * Loads the start section of a map into one heap-held MapStartSection and frees it again.
 * Read_Start_Section drops the section held before, reads a head of three numbers, then has
 * Read_Records load the player starts, the preset units and, from version 3 on, the extra records.
 * Versions 0 and 1 are read field by field, later ones straight into the structs. The readers give
 * 1 on success and 0 on failure.
 */
#include <cstring>

#include "engine/memory/game_alloc.h"
#include "world/map/map_file.h"
#include "world/map/map_read.h"

MapStartSection* Map_Start_Section;

namespace {

constexpr i32 OLD_PLAYER_SIZE = 328;
constexpr i32 OLD_UNIT_SIZE = 92;

template <class T>
T* New_Zeroed() {
    // The block is raw zeroed memory and no constructor runs, so T must be a plain struct for
    // which zero bytes are a valid state.
    void* block = Game_New(sizeof(T));
    if (block) std::memset(block, 0, sizeof(T));
    return static_cast<T*>(block);
}

template <class T>
T** New_Table(i32 n) {
    // Null also stands for an empty table, so a caller whose count may be 0 tests it before taking
    // null as a failure.
    if (n <= 0) return nullptr;
    void* block = Game_New(static_cast<u32>(n) * sizeof(T*));
    // Zeroed slots let Free_Table run on a table that a failed read left half filled.
    if (block) std::memset(block, 0, static_cast<std::size_t>(n) * sizeof(T*));
    return static_cast<T**>(block);
}

template <class T>
void Free_Table(T** table, i32 n) {
    if (!table) return;
    for (i32 i = 0; i < n; ++i) Game_Delete(table[i]);
    Game_Delete(table);
}

i32 Read_Raw(FileHandle file, void* record, u32 size) {
    return Read_File(file, record, size) == 1;
}

i32 Read_Values(FileHandle file, i32* values, i32 n) {
    for (i32 i = 0; i < n; ++i)
        if (!Read_I32(file, &values[i])) return 0;
    return 1;
}

// The wide records of versions 0 and 1: 32-bit coordinates, narrowed.
i32 Read_Old_Player(FileHandle file, MapPlayerStart* p) {
    i32 v[12];
    if (!Read_Values(file, v, 12)) return 0;
    p->team = v[0];
    p->value4 = v[1];
    p->mapSettings = v[2];
    p->value12 = v[3];
    p->value16 = v[4];
    p->value20 = v[5];
    p->x = static_cast<i16>(v[6]);
    p->y = static_cast<i16>(v[7]);
    p->z = static_cast<i16>(v[8]);
    p->value30 = v[9];
    p->value34 = v[10];
    p->value38 = v[11];
    return Read_Raw(file, p->data42, sizeof p->data42) &&
           Read_Raw(file, p->data218, sizeof p->data218);
}

i32 Read_Old_Unit(FileHandle file, MapPresetUnit* u) {
    i32 v[11];
    if (!Read_Values(file, v, 11)) return 0;
    u->team = v[0];
    u->value4 = v[1];
    u->id = v[2];
    u->value12 = v[3];
    u->x = static_cast<i16>(v[4]);
    u->y = static_cast<i16>(v[5]);
    u->z = static_cast<i16>(v[6]);
    std::memcpy(u->value22, &v[7], sizeof u->value22);
    return Read_Raw(file, u->data38, sizeof u->data38) &&
           Read_Raw(file, u->data58, sizeof u->data58);
}

i32 Read_Records(FileHandle file, i32 version, MapStartSection* s) {
    const bool wide = version < 2;
    const i64 playerSize = wide ? OLD_PLAYER_SIZE : sizeof(MapPlayerStart);
    const i64 unitSize =
        (wide ? OLD_UNIT_SIZE : sizeof(MapPresetUnit)) + (version >= 3 ? sizeof(MapUnitExtra) : 0);
    // The counts are checked against the bytes left before anything is allocated: version 1 with 2
    // players and 3 units needs 2 * 328 + 3 * 92 = 932 bytes. The 64-bit sizes keep the products
    // from overflowing.
    if (s->playerCount < 0 || s->unitCount < 0 || s->unitCount > MAX_PRESET_UNITS ||
        s->playerCount * playerSize + s->unitCount * unitSize > Bytes_Left(file))
        return 0;
    if (s->playerCount > 0) {
        // The table has MAX_PLAYER_STARTS slots whatever the count, and Free_Start_Section relies
        // on that size; playerCount itself may be larger.
        if (!(s->players = New_Table<MapPlayerStart>(MAX_PLAYER_STARTS))) return 0;
        // Starts past the table's nine are read and dropped, so the preset
        // units that follow are read from their own place.
        for (i32 i = 0; i < s->playerCount; ++i) {
            MapPlayerStart scratch;
            MapPlayerStart* p = &scratch;
            if (i < MAX_PLAYER_STARTS && !(p = s->players[i] = New_Zeroed<MapPlayerStart>()))
                return 0;
            if (!(wide ? Read_Old_Player(file, p) : Read_Raw(file, p, sizeof *p))) return 0;
        }
    }
    if (!(s->units = New_Table<MapPresetUnit>(s->unitCount)) && s->unitCount > 0) return 0;
    for (i32 i = 0; i < s->unitCount; ++i) {
        MapPresetUnit* u = s->units[i] = New_Zeroed<MapPresetUnit>();
        if (!u || !(wide ? Read_Old_Unit(file, u) : Read_Raw(file, u, sizeof *u))) return 0;
    }
    // The extras follow as a block of their own after the last unit, as many as there are units.
    if (version < 3) return 1;
    if (!(s->extras = New_Table<MapUnitExtra>(s->unitCount)) && s->unitCount > 0) return 0;
    for (i32 i = 0; i < s->unitCount; ++i) {
        MapUnitExtra* e = s->extras[i] = New_Zeroed<MapUnitExtra>();
        if (!e || !Read_Raw(file, e, sizeof *e)) return 0;
    }
    return 1;
}

}  // namespace

void Free_Start_Section() {
    MapStartSection* s = Map_Start_Section;
    if (!s) return;
    Free_Table(s->players, s->players ? MAX_PLAYER_STARTS : 0);
    Free_Table(s->units, s->unitCount);
    Free_Table(s->extras, s->unitCount);
    Game_Delete(s);
    Map_Start_Section = nullptr;
}

i32 Read_Start_Section(FileHandle file, i32 version) {
    Free_Start_Section();
    MapStartSection* s = New_Zeroed<MapStartSection>();
    if (!s) return 0;
    // Set before the records are read, so that Free_Start_Section can find a half-read section.
    Map_Start_Section = s;
    i32 head[3];
    // A short head leaves the zeroed section in place, with counts of 0 and no tables.
    if (!Read_Values(file, head, 3)) return 0;
    s->playerCount = head[0];
    s->unitCount = head[1];
    s->reserved = head[2];
    if (Read_Records(file, version, s)) return 1;
    // A failed section keeps no counts beyond what its tables hold.
    Free_Start_Section();
    return 0;
}
