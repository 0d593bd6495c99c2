// The set-up state the connection screens share with the game rooms: the
// player's name, the chosen map's path and file name, the game name, the
// second typed text and the list line a selection last handled. The map
// folder itself is the network set-up record's, which the main menu sets;
// the screens reach it through their front-end hooks.
#pragma once

#include "netgame/link/link_records.h"
#include "platform/types.h"

class Control;

// Each buffer holds at most 256 characters and its terminator.
constexpr i32 SETUP_BUFFER_SIZE = 257;
constexpr i32 SETUP_BUFFER_MAX = SETUP_BUFFER_SIZE - 1;
// The name the session and the game room use.
constexpr i32 PLAYER_NAME_MAX = 19;
// The custom game's session name: the player's name, cut to this.
constexpr i32 CUSTOM_GAME_NAME_MAX = 20;

// A phone book or address book entry as the list screens hand it to their
// edit and delete dialogs: its name and its number or address.
struct SetupListEntry {
    char name[SETUP_BUFFER_SIZE];
    char value[SETUP_BUFFER_SIZE];
};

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
    // The session a session list chose for the join.
    NetSessionDesc selectedSession;
    // The entries the phone and address screens chose, and the index of the
    // chosen line (one index for every list).
    SetupListEntry workingPhone;
    SetupListEntry workingAddress;
    i32 selectedIndex;
};
extern SetupBuffers Setup_Buffers;

// Copies at most max characters of text (null: none) into the buffer of
// max + 1 bytes (max at most SETUP_BUFFER_MAX), without splitting a
// double-byte character.
void Setup_Copy(char* buffer, i32 max, const char* text);

// Sets the text the error box shows for the next failure (a message id).
void Set_Setup_Status(i32 messageId);

// A name committed in the screen's name field becomes the player's name
// (its first PLAYER_NAME_MAX characters), stored name 0 and the selected
// name.
void Setup_Take_Typed_Name();

// Back to program start: every buffer empty (tests).
void SetupBuffers_Reset();
