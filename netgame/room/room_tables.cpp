/*
 * Holds the choice texts in fixed-width rows, so that a value is the index of its text, and two
 * tables filled at run time. Until their fill functions run, the faction list has a count of 0 and
 * the room colours are all 0.
 */
#include "netgame/room/room_tables.h"

#include <cstring>

#include "ui/pictures/picture.h"

const char Faction_Names[SLOT_FACTION_COUNT][VALUE_TEXT_SIZE] = {
    "Random", "POWER1", "POWER2", "TECH1", "TECH2", "MAGIC1", "MAGIC2"};
// The order is the team value: 0 is blank, "TA" is 1. "Obsrv" comes last, at 9, so a list of the
// first nine leaves it out.
const char Team_Names[TEAM_NAME_COUNT][VALUE_TEXT_SIZE] = {"",   "TA", "TB", "TC", "TD",
                                                           "TE", "TF", "TG", "TH", "Obsrv"};
const char Game_Type_Names[GAME_TYPE_COUNT][VALUE_TEXT_SIZE] = {"NORMAL", "HERO WARS",
                                                                "SHARE(예정)", "MAP SETTING(예정)"};

FactionList Faction_List{};

i32 Fill_Faction_List() {
    std::memset(&Faction_List, 0, sizeof Faction_List);
    for (i32 i = 0; i < FACTION_LIST_MAX; ++i) {
        std::memcpy(Faction_List.names[i], Faction_Names[i], VALUE_TEXT_SIZE);
        Faction_List.values[i] = i;
    }
    Faction_List.count = FACTION_LIST_MAX;
    return 1;
}

// Red, blue, green, yellow, cyan, magenta, orange, violet; white for none.
const u32 Player_Colors[PLAYER_COLOR_COUNT] = {
    0x000000FF, 0x00FF0000, 0x0000C000, 0x0000FFFF, 0x00FFFF00,
    0x00FF00FF, 0x000080FF, 0x00C04080, 0x00FFFFFF,
};
u32 Room_Colours[ROOM_COLOUR_COUNT] = {};

void Fill_Room_Colours() {
    for (i32 i = 0; i < ROOM_COLOUR_COUNT; ++i) {
        // Red is the lowest byte: 0x000080FF splits into red 255, green 128, blue 0.
        const u32 bgr = Player_Colors[i];
        Room_Colours[i] = UI_Color(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255);
    }
}
