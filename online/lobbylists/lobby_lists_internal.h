// What the lobby list files share among themselves: the rows' colour sets,
// the entries the last fills showed, and small helpers over the board.
#pragma once

#include <vector>

#include "online/lists/lobby_entries.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// The colour sets of the rows: normal, the second set (ignored users, the
// guild list) and the highlight (a guild's master).
enum LobbyColourSet : i32 {
    LOBBY_COLOURS_NORMAL = 0,
    LOBBY_COLOURS_SECOND = 1,
    LOBBY_COLOURS_HIGH = 2
};
const u32* Lobby_Colours(i32 set);
// A row shows frame 1 (its marked colour) while it is checked.
extern const u8 LOBBY_ROW_STATE_MAP[STATE_MAP_SIZE];

// The entries the last fill of each list showed, with their rows' ids.
std::vector<LobbyUserEntry>& Lobby_Users_Shown();
std::vector<LobbyGameEntry>& Lobby_Games_Shown();
std::vector<LobbyChannelEntry>& Lobby_Channels_Shown();
std::vector<LobbyGuildEntry>& Lobby_Guilds_Shown();

// The control of the lobby window; null when the board lacks it.
Control* Lobby_Find(Control* board, u16 id);
// The text a text row or entry shows ("" for none).
const char* Lobby_Control_Text(const Control* control);
void Lobby_Set_Control_Text(Control* control, const char* text);
// Sets the board's result and closes it.
void Lobby_Post(Control* control, i32 result);
// Empties a container; 0 without one.
i32 Lobby_Empty(Control* container);
// A line of the information pane, wrapped to its width.
void Lobby_Pane_Line(Control* pane, const char* text, i32 colourSet, ControlCallback callback);
// Brings the list's scroll bar to the rows it now holds.
void Lobby_Sync_Scroll_Bar(Control* list);
// Scrolls the list line by line until the row is in view.
void Lobby_Scroll_To_Row(Control* list, Control* row);
// Checks the row (and no other of its list) without running its callback.
void Lobby_Check_Row(Control* row);

// Adds the picture of the kind against the row's right edge (after the
// pictures already there) and narrows the row's text by its width.
Control* Lobby_Add_Row_Picture(Control* list, Control* row, i32 kind, i32 frame, i32 disabled);
Control* Lobby_Add_Row_Text(Control* list, Control* row, i32 kind, const char* text);
Control* Lobby_Add_Row_Marker(Control* list, Control* row, const struct LobbyMarker* marker);
// The pictures of a row, in the order they were added.
std::vector<Control*> Lobby_Row_Pictures(Control* list, const Control* row);

// The selected channel: nothing when it is the current one; a channel with
// a password posts the password prompt, one without is entered at once.
i32 Enter_Selected_Channel(Control* control);
