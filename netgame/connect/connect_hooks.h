// What the connection screens call of the front end, which is built above
// this library: the shared front-end board, the main-menu commands, the map
// folder and its file list, and the stored player names. The front end fills
// these at start-up. Empty, no board can be placed, no command is taken, the
// folder is empty and holds no maps, and names are not stored.
#pragma once

#include "platform/types.h"

struct ControlDesc;
struct SetupListEntry;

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
    // The network set-up record's connection kind (0 when no front end).
    i32 (*connectionKind)() = nullptr;
    void (*setConnectionKind)(i32 kind) = nullptr;
    // The hosting flag the game room reads: 1 host, 0 join.
    void (*setHosting)(i32 hosting) = nullptr;
    // The stored player names: count, name i (null outside), append (1).
    i32 (*nameCount)() = nullptr;
    const char* (*nameGet)(i32 i) = nullptr;
    i32 (*nameAdd)(const char* name) = nullptr;
    // The phone book: count, entry i into *entry (0 outside), append, replace
    // entry i, delete entry i closing the gap (1, 0 when refused).
    i32 (*phoneCount)() = nullptr;
    i32 (*phoneGet)(i32 i, SetupListEntry* entry) = nullptr;
    i32 (*phoneAdd)(const SetupListEntry* entry) = nullptr;
    i32 (*phoneSet)(i32 i, const SetupListEntry* entry) = nullptr;
    i32 (*phoneDelete)(i32 i) = nullptr;
    // The address book, as the phone book.
    i32 (*addressCount)() = nullptr;
    i32 (*addressGet)(i32 i, SetupListEntry* entry) = nullptr;
    i32 (*addressAdd)(const SetupListEntry* entry) = nullptr;
    i32 (*addressSet)(i32 i, const SetupListEntry* entry) = nullptr;
    i32 (*addressDelete)(i32 i) = nullptr;
    // The wait box over the screen while a connection is tried: start with
    // the caption's message id, stop.
    void (*waitStart)(i32 captionId) = nullptr;
    void (*waitStop)() = nullptr;
    // Fills the message popup (screen 50) with the message id's text and the
    // button text; the caller then requests the popup.
    void (*fillMessagePopup)(i32 messageId, const char* button) = nullptr;
};
extern ConnectFrontHooks Connect_Front_Hooks;
