/*
 * Holds the hook table, whose pointers stay null until filled.
 */
#include "online/lobbygame/lobby_front_hooks.h"

LobbyGameFrontHooks Lobby_Game_Front_Hooks;
