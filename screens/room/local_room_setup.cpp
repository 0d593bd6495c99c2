/*
 * Manages the local room's slot table and game settings from opening the room to starting the
 * game. LocalRoom_Prepare has to run first: it clears both, reads the map and seats the local
 * player. LocalRoom_ChangeGameType then moves the rows in and out of the map's own setting, and
 * either LocalRoom_HandOver or LocalRoom_Leave ends the room. The game info's subType follows the
 * game type throughout: 1 for the map setting, 0 for the rest.
 */
#include <cstring>

#include "core/shell/game_info.h"
#include "core/shell/net_calls.h"
#include "engine/base/game_services.h"
#include "netgame/room/room_map.h"
#include "screens/options/option_records.h"
#include "screens/room/local_room.h"
#include "world/map/map_file.h"

namespace {

constexpr i32 NET_START_FAILED = 3600;

void Set_Sub_Type(i32 subType) {
    if (GameInfoManager* gim = GetGameInfoManager()) gim->subType = subType;
}

// A computer row whose player control shows "COM".
void Make_Computer(NetSlot* s) {
    Reset_Net_Slot(s, SLOT_COMPUTER);
    // The choice goes into the first bytes of the name as a raw integer, not as text, so the name
    // of such a slot must not be read as a string.
    const i32 com = SLOT_CHOICE_COM;
    std::memcpy(s->name, &com, sizeof com);
}

void Show_Row(i32 row, i32 gameType) {
    // Both display hooks are optional; with a null hook the slots still change and only the
    // drawing is skipped.
    if (LocalRoom_Display.showRow) LocalRoom_Display.showRow(row);
    if (LocalRoom_Display.enableRow) LocalRoom_Display.enableRow(row, gameType);
}

i32 Start_Kind(i32 i) {
    const MapStart* s = Get_Local_Map_Starts()->UsedStart(i);
    // A missing start gives the unused kind, so callers can compare kinds without a null check.
    return s ? s->kind : MAP_START_UNUSED_KIND;
}

// The map start rows the game type change walks: below the count and row 8.
i32 Start_Rows() {
    const i32 n = Get_Local_Map_Starts()->count;
    return n < LOCAL_ROOM_ROWS ? n : LOCAL_ROOM_ROWS;
}

bool Map_Setting_Allowed() {
    const MapStart* first = Get_Local_Map_Starts()->UsedStart(0);
    return first && first->kind == MAP_START_PLAYER &&
           Map_SupportsMapSetting(Get_Local_Game_Settings()->mapPath);
}

// Rebuilds the rows from the map's starts. On a player start a human stays and any other slot
// becomes a computer; a computer start becomes a computer whatever the slot held before.
void Enter_Map_Setting() {
    NetGameSettings* g = Get_Local_Game_Settings();
    g->gameType = GAMETYPE_MAP_SETTING;
    Set_Sub_Type(1);
    NetSlot* slots = Get_Local_Slot_Table();
    for (i32 i = 0; i < Start_Rows(); ++i) {
        const i32 kind = Start_Kind(i);
        if ((kind == MAP_START_PLAYER && slots[i].state != SLOT_HUMAN) ||
            kind == MAP_START_COMPUTER)
            Make_Computer(&slots[i]);
        // Tested after the conversion above, so computers made in this pass get their map start as
        // well.
        if (slots[i].state == SLOT_HUMAN || slots[i].state == SLOT_COMPUTER)
            LocalRoom_ApplyMapStart(i);
        Show_Row(i, g->gameType);
    }
}

void Leave_Map_Setting(i32 v) {
    NetGameSettings* g = Get_Local_Game_Settings();
    g->gameType = v;
    Set_Sub_Type(0);
    NetSlot* slots = Get_Local_Slot_Table();
    for (i32 i = 0; i < Start_Rows(); ++i) {
        // Only computer starts are reset, and human or open slots on them are left alone. Every
        // walked row still gets enableRow, because what may be edited depends on the new type.
        if (Start_Kind(i) == MAP_START_COMPUTER && slots[i].state != SLOT_HUMAN &&
            slots[i].state != SLOT_OPEN) {
            Make_Computer(&slots[i]);
            if (LocalRoom_Display.showRow) LocalRoom_Display.showRow(i);
        }
        if (LocalRoom_Display.enableRow) LocalRoom_Display.enableRow(i, g->gameType);
    }
}

}  // namespace

void LocalRoom_Prepare(const char* mapPath, const char* mapFile, const char* playerName) {
    LocalSetup_Clear();
    Set_Sub_Type(0);
    NetSlot* slots = Get_Local_Slot_Table();
    // All slots are closed before the map is read, so nothing from an earlier room remains.
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Reset_Net_Slot(&slots[i], SLOT_CLOSED);

    NetGameSettings* g = Get_Local_Game_Settings();
    Copy_Upper_Text(g->mapName, mapFile, NET_MAP_TEXT_SIZE);
    Strip_Extension(g->mapName);
    Copy_Upper_Text(g->mapPath, mapPath, NET_MAP_TEXT_SIZE);
    g->gameSpeed = Remembered_Game_Speed;
    // A map that does not open leaves every row closed.
    Read_Room_Map(g, Get_Local_Map_Starts());
    g->JoinStatus = 1;

    // Row 0 is opened whatever the map read gave, so that the local player can be placed there
    // next.
    Reset_Net_Slot(&slots[0], SLOT_OPEN);
    NetSlot local{};
    local.colour = SLOT_COLOUR_NONE;
    local.state = SLOT_HUMAN;
    local.playerId = LOCAL_PLAYER_ID;
    // A null player name leaves the name empty, since the slot starts zeroed.
    if (playerName) std::strncpy(local.name, playerName, NET_SLOT_NAME_LENGTH);
    local.sidesMask = SIDES_ALL;
    local.version = NETSLOT_VERSION;
    LocalRoom_PlacePlayer(&local, 0);
    g->gameType = GAMETYPE_NORMAL;
}

void LocalRoom_Leave() {
    LocalSetup_Clear();
    NetSlot* slots = Get_Local_Slot_Table();
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Reset_Net_Slot(&slots[i], SLOT_CLOSED);
}

// Any value other than hero wars and map setting is taken as normal. Returns 0 only when the map
// does not allow its own setting, and the stored type then stays unchanged.
i32 LocalRoom_ChangeGameType(i32 v) {
    if (v != GAMETYPE_HERO_WARS && v != GAMETYPE_MAP_SETTING) v = GAMETYPE_NORMAL;
    NetGameSettings* g = Get_Local_Game_Settings();
    if (v == GAMETYPE_MAP_SETTING && g->gameType != GAMETYPE_MAP_SETTING) {
        if (!Map_Setting_Allowed()) return 0;
        Enter_Map_Setting();
        return 1;
    }
    if (v != GAMETYPE_MAP_SETTING && g->gameType == GAMETYPE_MAP_SETTING) {
        Leave_Map_Setting(v);
        return 1;
    }
    g->gameType = v;
    // Reached only when the old and new types are both the map setting or both something else, so
    // no row needs rebuilding.
    Set_Sub_Type(v == GAMETYPE_MAP_SETTING ? 1 : 0);
    return 1;
}

void LocalRoom_HandOver() {
    if (GameInfoManager* gim = GetGameInfoManager()) {
        gim->gameType = GAME_SKIRMISH;
        if (gim->subType != 1) gim->subType = 0;
    }
    NetSlot* slots = Get_Local_Slot_Table();
    const i32 n = Get_Local_Game_Settings()->players;
    // Fills the unused slots within the map's player count with observing computers. With 4
    // players and slots human, computer, closed, open, the last two are converted; slots from 4 on
    // are not touched.
    for (i32 i = 0; i < n && i < NET_SLOT_COUNT; ++i) {
        if (slots[i].state != SLOT_CLOSED && slots[i].state != SLOT_OPEN) continue;
        Reset_Net_Slot(&slots[i], SLOT_COMPUTER);
        slots[i].team = SLOT_TEAM_OBSERVER;
    }
    // Comes last because the game should begin with the completed slot table.
    if (!BeginNetGame()) Report_System_Error(NET_START_FAILED, "Can't start Net game\n");
}
