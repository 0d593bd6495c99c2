// The game rooms' choice tables (32-byte text entries whose value is their
// index) and the local player's faction list, shared by the skirmish room
// and the network game room.
#pragma once

#include "netgame/setup/net_setup_records.h"

constexpr i32 VALUE_TEXT_SIZE = 32;
constexpr i32 PLAYER_KIND_COUNT = 2;
constexpr i32 TEAM_NAME_COUNT = 10;
// The team drop-down offers all but "Obsrv" on other players' rows.
constexpr i32 TEAM_CHOICE_COUNT = 9;
constexpr i32 GAME_TYPE_COUNT = 4;
extern const char Faction_Names[SLOT_FACTION_COUNT][VALUE_TEXT_SIZE];
extern const char Team_Names[TEAM_NAME_COUNT][VALUE_TEXT_SIZE];
extern const char Game_Type_Names[GAME_TYPE_COUNT][VALUE_TEXT_SIZE];

// The local player's faction choice list: names, the faction value of each
// entry, count.
constexpr i32 FACTION_LIST_MAX = 7;
struct FactionList {
    char names[FACTION_LIST_MAX][VALUE_TEXT_SIZE];
    i32 values[FACTION_LIST_MAX];
    i32 count;
};
extern FactionList Faction_List;
// Every faction ("Random" first) is in the list: the rooms offer all sides.
i32 Fill_Faction_List();

// The nine player colours (0x00BBGGRR; entry 8 white, for none chosen) and
// the same in the display's form, filled by Fill_Room_Colours once the
// display's pixel format is known.
constexpr i32 PLAYER_COLOR_COUNT = 9;
constexpr i32 ROOM_COLOUR_COUNT = PLAYER_COLOR_COUNT;
extern const u32 Player_Colors[PLAYER_COLOR_COUNT];
extern u32 Room_Colours[ROOM_COLOUR_COUNT];
void Fill_Room_Colours();
