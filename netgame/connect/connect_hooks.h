// What the connection screens call of the front end, which is built above
// this library: the shared front-end board, the main-menu commands, the map
// folder and its file list, and the stored player names. The front end fills
// these at start-up. Empty, no board can be placed, no command is taken, the
// folder is empty and holds no maps, and names are not stored.
#pragma once

#include "platform/types.h"

struct ControlDesc;

struct ConnectFrontHooks {
    // Resets the shared front-end board, makes panel the side frame's only
    // child and returns the board's root descriptor.
    const ControlDesc* (*placePanel)(const ControlDesc* panel) = nullptr;
    // 1 when the id was a main-menu command (it requested its screen).
    i32 (*mainMenuCommand)(i32 id) = nullptr;
    // The map folder's buffer (SETUP_BUFFER_SIZE bytes), or null.
    char* (*mapFolder)() = nullptr;
    // The map files of the map folder, upper-cased: scan (0 on failure),
    // count, name i (null outside), free.
    i32 (*mapListScan)() = nullptr;
    i32 (*mapListCount)() = nullptr;
    const char* (*mapListGet)(i32 i) = nullptr;
    void (*mapListFree)() = nullptr;
    // Replaces stored name 0 by name and makes it the selected name.
    void (*storePlayerName)(const char* name) = nullptr;
};
extern ConnectFrontHooks Connect_Front_Hooks;
