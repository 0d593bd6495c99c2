// The set-up state the connection screens share with the game rooms: the
// player's name, the chosen map's path and file name, the game name, the
// second typed text and the list line a selection last handled. The map
// folder itself is the network set-up record's, which the main menu sets;
// the screens reach it through their front-end hooks.
#pragma once

#include "platform/types.h"

class Control;

// Each buffer holds at most 256 characters and its terminator.
constexpr i32 SETUP_BUFFER_SIZE = 257;
constexpr i32 SETUP_BUFFER_MAX = SETUP_BUFFER_SIZE - 1;
// The name the session and the game room use.
constexpr i32 PLAYER_NAME_MAX = 19;
// The custom game's session name: the player's name, cut to this.
constexpr i32 CUSTOM_GAME_NAME_MAX = 20;

struct SetupBuffers {
    // Folder, "\" and file name of the chosen map.
    char mapPath[SETUP_BUFFER_SIZE];
    // The chosen map's file name (with its extension once the start button
    // set it).
    char mapName[SETUP_BUFFER_SIZE];
    char gameName[SETUP_BUFFER_SIZE];
    char secondText[SETUP_BUFFER_SIZE];
    char playerName[PLAYER_NAME_MAX + 1];
    // The line of the open board a selection last handled; null when none.
    Control* lastLine;
};
extern SetupBuffers Setup_Buffers;

// Copies at most max characters of text (null: none) into the buffer of
// max + 1 bytes (max at most SETUP_BUFFER_MAX), without splitting a
// double-byte character.
void Setup_Copy(char* buffer, i32 max, const char* text);

// Sets the text the error box shows for the next failure (a message id).
void Set_Setup_Status(i32 messageId);

// Back to program start: every buffer empty (tests).
void SetupBuffers_Reset();
