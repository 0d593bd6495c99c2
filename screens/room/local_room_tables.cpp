/*
 * Holds the texts offered in a row's player kind list.
 */
#include "screens/room/local_room.h"

const char Player_Kind_Names[PLAYER_KIND_COUNT][VALUE_TEXT_SIZE] = {"CLOSED", "COM"};
