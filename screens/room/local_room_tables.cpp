#include "screens/room/local_room.h"

const char Player_Kind_Names[PLAYER_KIND_COUNT][VALUE_TEXT_SIZE] = {"CLOSED", "COM"};
const char Faction_Names[SLOT_FACTION_COUNT][VALUE_TEXT_SIZE] = {
    "Random", "POWER1", "POWER2", "TECH1", "TECH2", "MAGIC1", "MAGIC2"};
const char Team_Names[TEAM_NAME_COUNT][VALUE_TEXT_SIZE] = {"",   "TA", "TB", "TC", "TD",
                                                           "TE", "TF", "TG", "TH", "Obsrv"};
const char Game_Type_Names[GAME_TYPE_COUNT][VALUE_TEXT_SIZE] = {"NORMAL", "HERO WARS",
                                                                "SHARE(예정)", "MAP SETTING(예정)"};
