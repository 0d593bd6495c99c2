// The map browser: the list of the map folder's files on the screens where a
// game is made. It fills list 1200 with the files, marks the first map,
// shows a map's header data where the screen has an information list,
// follows folder entries, and on the start button turns the marked line into
// the chosen map and the typed texts into the game name before it closes the
// board.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Entries that stand for folders rather than maps.
inline constexpr char ENTRY_DIRECTORY_UP[] = "[Directory Up]";
inline constexpr char ENTRY_ROOT_OF_MAP[] = "[Root of Map]";

// Text ids of the information list.
constexpr i32 TEXT_MAP_SIZE = 4253;
constexpr i32 TEXT_MAP_PLAYERS = 4252;
constexpr i32 TEXT_WORLD_1 = 4256;
constexpr i32 TEXT_WORLD_2 = 4255;
constexpr i32 TEXT_WORLD_4 = 4257;
constexpr i32 TEXT_WORLD_OTHER = 4121;

// True when the name is longer than 4 characters and ends in ".MAP" in any
// letter case.
bool Is_Map_File_Name(const char* name);

// The board init of the custom game screen: the map folder's files as lines
// of list 1200 in container 1396, the first map marked as a click would mark
// it. 0 (no board) when either control is missing or the folder cannot be
// listed.
i32 MapBrowser_FillList(const ControlDesc* desc, Control* root);

// The board init of the host screens: the list as above, then the game
// name (the player name when it is empty) shown in field 1220.
i32 MapBrowser_Fill(const ControlDesc* desc, Control* root);

// The input handler of the IPX host screen: one event of the menu queue;
// mouse and key events go to the control holding the capture or to the
// board, everything else (a close request too) is dropped. 0 when the queue
// was empty.
i32 MapBrowser_OnIdle();

// The callback of every list line and of the start button; acts on a click
// (code 6).
i32 MapBrowser_OnSelect(const InputEvent* event, Control* control, i32 code);

// The text a list line shows.
const char* MapBrowser_LineText(const Control* line);
// The map folder the browser lists (empty when the front end has none).
char* MapBrowser_Folder();
// Folder, "\" and name into the map path; a path that would pass 256
// characters is a broken invariant of the lists (fatal).
void MapBrowser_SetMapPath(const char* name);
// Steps 2 to 5 of a selection: the information list and folder entries.
void MapBrowser_ShowSelection(Control* line);
