/*
 * Fills the lobby's user, game, channel and guild lists from the online snapshots. Each fill
 * copies its snapshot into a Shown vector, adds a row per entry through FillRun and stores the
 * row's control id in the copy, which links a row back to its entry. FillRun also carries the
 * checked row and the search result over the rebuild. Refresh_Lobby_Tab forces the fill for the
 * current tab, while unforced fills do nothing unless the snapshot has changed.
 */
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "control/text/text_tables.h"
#include "engine/files/file_layer.h"
#include "online/lists/list_snapshots.h"
#include "online/lists/lobby_lists.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr u16 USER_FLAG_SPECIAL = 0x2;
constexpr u16 USER_FLAG_SECOND_SPECIAL = 0x1;
constexpr u8 GAME_FLAG_SPECIAL = 0x2;
// The create button of a tab heading.
constexpr i32 CREATE_BUTTON_WIDTH = 120;
constexpr i32 CREATE_BUTTON_HEIGHT = 17;

// These copies match the rows on screen, not the newest snapshot. Their control ids go out of date
// when the list is emptied.
std::vector<LobbyUserEntry> Shown_Users;
std::vector<LobbyGameEntry> Shown_Games;
std::vector<LobbyChannelEntry> Shown_Channels;
std::vector<LobbyGuildEntry> Shown_Guilds;

// What one fill works on: the list, the text of its checked row, the
// search row. Begin empties the list; a null list means no fill.
struct FillRun {
    Control* list = nullptr;
    char remembered[MAX_LABEL + 1] = {};
    Control* searchRow = nullptr;
    i32 force = 0;

    // Returns false before touching any row when the list is missing or when the fill is neither
    // forced nor needed.
    bool Begin(Control* board, u16 listId, i32 forced, i32 changed) {
        Control* main = Lobby_Find(board, LOBBY_CTRL_MAIN);
        list = main ? FindCtrl(main, listId) : nullptr;
        if (list == nullptr || list->type != CT_CONTAINER) return false;
        if (!forced && !changed) return false;
        force = forced;
        // The checked row's text must be read before the list is emptied, since the row goes with
        // it. Text is used because the new rows are new controls.
        std::snprintf(remembered, sizeof remembered, "%s",
                      Lobby_Control_Text(Find_Checked_Item(list)));
        Lobby_Empty(list);
        return true;
    }
    Control* Row(const char* text, i32 colours, ControlCallback callback, bool searched) {
        Control* row = List_AddTextLine(list, text, 0, 0, MenuFont, Lobby_Colours(colours),
                                        LOBBY_ROW_STATE_MAP, callback, CT_RADIO_BUTTON);
        if (row == nullptr) return nullptr;
        // The old choice is found again by exact text. If that entry has left the list, nothing is
        // restored.
        if (remembered[0] && std::strcmp(text, remembered) == 0) Lobby_Check_Row(row);
        if (searched) {
            searchRow = row;
            // Only a forced fill moves the check to the search result. This comes after the
            // restored choice, so on the same row order the searched row is checked last.
            if (force) Lobby_Check_Row(row);
        }
        return row;
    }
    i32 End() {
        // The scroll bar is matched to the new rows first, then the list is scrolled to the search
        // result.
        Lobby_Sync_Scroll_Bar(list);
        if (force && searchRow) Lobby_Scroll_To_Row(list, searchRow);
        list->Invalidate();
        return 1;
    }
};

// The search text, taken once: the next fill consumes it.
bool Take_Search_Text(char* out) {
    // The buffer must hold LOBBY_TEXT_SIZE bytes. An empty text returns false, and the fill then
    // searches for nothing.
    std::snprintf(out, LOBBY_TEXT_SIZE, "%s", LobbySearchText);
    LobbySearchText[0] = 0;
    return out[0] != 0;
}

// A special host's marker replaces the one for his code page.
const LobbyMarker* Host_Marker(bool special, i32 codePage) {
    return special ? Lobby_Special_Marker(0) : Get_Codepage_Font(codePage);
}

void User_Pictures(Control* list, Control* row, const LobbyUserEntry& u) {
    // The round trip picture gives way to a text when the user's connection is marked as not
    // measured.
    if (u.noMeasure == 1) {
        Lobby_Add_Row_Text(list, row, ROW_PICTURE_NOT_MEASURED, GetErrorMsg(TEXT_NOT_MEASURED));
    } else {
        Lobby_Add_Row_Picture(list, row, ROW_PICTURE_ROUND_TRIP, Round_Trip_Frame(u.roundTripMs),
                              0);
    }
    Lobby_Add_Row_Picture(list, row, ROW_PICTURE_GRADE, Grade_Frame(u.grade),
                          u.grade < GRADE_ENABLED_FROM);
    const LobbyMarker* marker = nullptr;
    // The order decides when both bits are set: flags 3 give special marker 0, flags 1 give marker
    // 1, and flags 0 give the code page's marker.
    if (u.flags & USER_FLAG_SPECIAL)
        marker = Lobby_Special_Marker(0);
    else if (u.flags & USER_FLAG_SECOND_SPECIAL)
        marker = Lobby_Special_Marker(1);
    else
        marker = Get_Codepage_Font(u.codePage);
    Lobby_Add_Row_Marker(list, row, marker);
}

// Without the hook nobody counts as ignored.
i32 Is_Ignored_User(const LobbyUserEntry& u) {
    return Lobby_List_Hooks.isIgnored ? Lobby_List_Hooks.isIgnored(u.account, u.userId) : 0;
}

void Put_Create_Button(Control* board, u16 id) {
    Control* heading = Lobby_Find(board, LOBBY_CTRL_TAB_HEADING);
    if (heading == nullptr || heading->type != CT_CONTAINER) return;
    // The heading holds one create button at a time, so the last tab's button is removed first.
    Lobby_Empty(heading);
    const char* shape = id == LOBBY_BTN_CREATE_GAME      ? "mjsgam"
                        : id == LOBBY_BTN_CREATE_CHANNEL ? "mjschat"
                                                         : "mjsgld";
    const char* help = id == LOBBY_BTN_CREATE_GAME      ? "GAME"
                       : id == LOBBY_BTN_CREATE_CHANNEL ? "CHANNEL"
                                                        : "GUILD";
    ControlDesc d =
        Plain_Desc(id, CT_PUSH_BUTTON, PT_COLOR, 0, 0, CREATE_BUTTON_WIDTH, CREATE_BUTTON_HEIGHT);
    const std::string file = std::string(shape) + ".SHP";
    // Without the art file the button stays a coloured rectangle, which then needs a colour set.
    if (File_Exist(file.c_str(), "SHP")) {
        d.picType = PT_SHAPE;
        d.fNameToLoad = shape;
        d.param = -1;
    } else {
        d.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
    }
    d.label = help;
    // The handler tells the create buttons apart by control id, so the id given here decides which
    // form opens.
    d.callback = On_Lobby_Button;
    heading->CreateChild(0, &d);
    heading->Invalidate();
}

}  // namespace

// These give the vectors themselves, so a caller can change them; LobbyLists_Reset empties the
// lists this way.
std::vector<LobbyUserEntry>& Lobby_Users_Shown() {
    return Shown_Users;
}
std::vector<LobbyGameEntry>& Lobby_Games_Shown() {
    return Shown_Games;
}
std::vector<LobbyChannelEntry>& Lobby_Channels_Shown() {
    return Shown_Channels;
}
std::vector<LobbyGuildEntry>& Lobby_Guilds_Shown() {
    return Shown_Guilds;
}

// The pointer holds until the next fill or reset changes the vector. Check the count first, as an
// empty vector may give null.
const LobbyUserEntry* Lobby_Shown_Users(i32* count) {
    *count = static_cast<i32>(Shown_Users.size());
    return Shown_Users.data();
}
const LobbyGameEntry* Lobby_Shown_Games(i32* count) {
    *count = static_cast<i32>(Shown_Games.size());
    return Shown_Games.data();
}
const LobbyChannelEntry* Lobby_Shown_Channels(i32* count) {
    *count = static_cast<i32>(Shown_Channels.size());
    return Shown_Channels.data();
}
const LobbyGuildEntry* Lobby_Shown_Guilds(i32* count) {
    *count = static_cast<i32>(Shown_Guilds.size());
    return Shown_Guilds.data();
}

// Ignores case and treats null as an empty name, which sorts first.
i32 Compare_Names(const char* a, const char* b) {
    return strcasecmp(a ? a : "", b ? b : "");
}

i32 Fill_User_List(Control* board, i32 force) {
    FillRun run;
    // The changed test is an argument, so it is called on forced fills too, and before the list is
    // even looked up.
    if (!run.Begin(board, LOBBY_CTRL_USER_LIST, force, Lobby_UsersChanged())) return 0;
    i32 count = 0;
    const LobbyUserEntry* users = Online_TakeList2(&count);
    // The copy is needed because control ids are written into the entries below.
    Shown_Users.assign(users, users + count);
    char search[LOBBY_TEXT_SIZE] = {};
    // The flag is tested first, so without a user search the text is not consumed and waits for
    // another list's fill.
    const bool searching = UserSearchFlag && Take_Search_Text(search);
    for (LobbyUserEntry& u : Shown_Users) {
        // The extra zero byte ends a name that fills its whole field.
        char name[LOBBY_USER_ID_FIELD + 1] = {};
        std::memcpy(name, u.userId, LOBBY_USER_ID_FIELD);
        // The first name containing the text wins, and case counts: "an" passes over "Anna" and
        // finds "Dan".
        const bool found =
            searching && run.searchRow == nullptr && std::strstr(name, search) != nullptr;
        Control* row =
            run.Row(name, Is_Ignored_User(u) ? LOBBY_COLOURS_SECOND : LOBBY_COLOURS_NORMAL,
                    Online_List_Item_Callback, found);
        // An entry whose row could not be made stays in the copy but gets no new control id.
        if (row == nullptr) continue;
        u.controlId = row->id;
        User_Pictures(run.list, row, u);
    }
    return run.End();
}

i32 Fill_Game_Room_List(Control* board, i32 force) {
    FillRun run;
    if (!run.Begin(board, LOBBY_CTRL_TAB_LIST, force, Lobby_GamesChanged())) return 0;
    i32 count = 0;
    const LobbyGameEntry* games = Online_TakeList1(&count);
    Shown_Games.assign(games, games + count);
    char search[LOBBY_TEXT_SIZE] = {};
    // Here any waiting search text is taken, with no flag to ask for it.
    const bool searching = Take_Search_Text(search);
    for (LobbyGameEntry& g : Shown_Games) {
        char name[sizeof g.record.name + 1] = {};
        std::memcpy(name, g.record.name, sizeof g.record.name);
        const bool found = searching && run.searchRow == nullptr && std::strstr(name, search);
        Control* row = run.Row(name, LOBBY_COLOURS_NORMAL, Game_List_Item_Callback, found);
        if (row == nullptr) continue;
        g.controlId = row->id;
        // A game with a state other than 0 gets the started picture; one with state 0 shows its
        // places instead, such as "3/8".
        if (g.record.state != 0) {
            Lobby_Add_Row_Picture(run.list, row, ROW_PICTURE_STARTED, 0, 0);
        } else {
            char players[16];
            std::snprintf(players, sizeof players, "%d/%d", g.record.players, g.record.maxPlayers);
            Lobby_Add_Row_Text(run.list, row, ROW_PICTURE_PLAYERS, players);
        }
        Lobby_Add_Row_Marker(run.list, row,
                             Host_Marker(g.record.flags & GAME_FLAG_SPECIAL, g.record.codePage));
    }
    return run.End();
}

i32 Fill_Channel_List(Control* board, i32 force) {
    FillRun run;
    if (!run.Begin(board, LOBBY_CTRL_TAB_LIST, force, Lobby_ChannelsChanged())) return 0;
    i32 count = 0;
    const LobbyChannelEntry* channels = Online_TakeList3(&count);
    // Copied before the rows are made, because each entry then receives its own row's id.
    Shown_Channels.assign(channels, channels + count);
    char search[LOBBY_TEXT_SIZE] = {};
    const bool searching = Take_Search_Text(search);
    for (LobbyChannelEntry& c : Shown_Channels) {
        char name[LOBBY_NAME_FIELD + 1] = {};
        std::memcpy(name, c.record.name, LOBBY_NAME_FIELD);
        const bool found = searching && run.searchRow == nullptr && std::strstr(name, search);
        Control* row = run.Row(name, LOBBY_COLOURS_NORMAL, Channel_Row_Callback, found);
        if (row == nullptr) continue;
        c.controlId = row->id;
        Lobby_Add_Row_Marker(run.list, row, Get_Codepage_Font(c.record.codePage));
    }
    return run.End();
}

i32 Fill_Guild_List(Control* board, i32 force) {
    FillRun run;
    if (!run.Begin(board, LOBBY_CTRL_TAB_LIST, force, Lobby_GuildsChanged())) return 0;
    i32 count = 0;
    const LobbyGuildEntry* guilds = Online_TakeList4(&count);
    Shown_Guilds.assign(guilds, guilds + count);
    // Sorted before the rows are built, so rows and copies share one order. Names that differ only
    // in case keep the order in which they came.
    std::stable_sort(Shown_Guilds.begin(), Shown_Guilds.end(),
                     [](const LobbyGuildEntry& a, const LobbyGuildEntry& b) {
                         return Compare_Names(a.name, b.name) < 0;
                     });
    char search[LOBBY_TEXT_SIZE] = {};
    const bool searching = Take_Search_Text(search);
    for (LobbyGuildEntry& g : Shown_Guilds) {
        char name[LOBBY_NAME_FIELD + 1] = {};
        std::memcpy(name, g.name, LOBBY_NAME_FIELD);
        // Guilds are found by their full name in any case: "red" finds "RED" but not "Redwood".
        const bool found =
            searching && run.searchRow == nullptr && Compare_Names(name, search) == 0;
        Control* row = run.Row(name, LOBBY_COLOURS_SECOND, Guild_Row_Callback, found);
        if (row == nullptr) continue;
        g.controlId = row->id;
    }
    return run.End();
}

i32 Refresh_Lobby_Tab(Control* board) {
    // Emptying the form area removes an open creation form when the tab is refreshed.
    Lobby_Empty(Lobby_Find(board, LOBBY_CTRL_FORM_AREA));
    switch (CurrentLobbyTab) {
        case LOBBY_TAB_GAMES:
            Fill_Game_Room_List(board, 1);
            Put_Create_Button(board, LOBBY_BTN_CREATE_GAME);
            return 1;
        case LOBBY_TAB_CHANNELS:
            Fill_Channel_List(board, 1);
            Put_Create_Button(board, LOBBY_BTN_CREATE_CHANNEL);
            return 1;
        case LOBBY_TAB_GUILDS:
            Fill_Guild_List(board, 1);
            Put_Create_Button(board, LOBBY_BTN_CREATE_GUILD);
            return 1;
        default:
            // Any other tab value fills the user list and leaves the heading as it was. Unlike the
            // cases above, this passes on the fill's result, 0 when the list is missing.
            return Fill_User_List(board, 1);
    }
}

// Gives one user's row the normal colours back in place, without a refill, so the checked row and
// scroll position stay. Returns 0 if the user or his row is not found.
i32 Unmark_Ignored_User_Row(Control* board, i32 account, const char* name) {
    Control* list = Lobby_Find(Lobby_Find(board, LOBBY_CTRL_MAIN), LOBBY_CTRL_USER_LIST);
    if (list == nullptr || name == nullptr) return 0;
    for (const LobbyUserEntry& u : Shown_Users) {
        // Both account and name must match; the name is compared without case.
        if (u.account != account || strcasecmp(u.userId, name) != 0) continue;
        Control* row = FindCtrl(list, static_cast<u16>(u.controlId));
        // The cast below needs a text picture, so a row with any other picture is left alone.
        if (row == nullptr || row->picture == nullptr || row->picture->type != PT_TEXT) return 0;
        // The whole colour set is copied into the row's picture, replacing the one used for
        // ignored users.
        std::memcpy(static_cast<TextPicture*>(row->picture)->colours,
                    Lobby_Colours(LOBBY_COLOURS_NORMAL), sizeof(u32) * COLOR_COUNT);
        row->Invalidate();
        return 1;
    }
    return 0;
}
