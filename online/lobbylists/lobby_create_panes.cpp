/*
 * Builds the forms for creating a game, guild or channel and checks what was typed into them.
 * Static descriptor tables describe the forms, and Build_Pane turns one table into controls in the
 * form area. The OK handlers copy the entries into Lobby_View and post a command only if the
 * required ones are filled. The game form also replaces the tab list's rows with map files, one of
 * which must be checked before a game can be posted.
 */
#include "online/lobbylists/lobby_create_panes.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/file_layer.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/map_browser.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"

namespace {

// The field backgrounds stretch to their width.
constexpr i32 PANE_SPLIT_STRETCH = 2 << 16;
constexpr i32 PANE_FIELD_WIDTH = 116;
constexpr i32 PANE_BACK_HEIGHT = 20;
constexpr i32 PANE_PASSWORD_DISPLAY = 3;
// The longest map path a game can be made with.
constexpr size_t MAP_PATH_MAX = 256;

// The descriptor tables hold this variable's address from start-up on. Build_Pane gives it the
// value of MenuFont before any control is created.
i32 Pane_Font;

// The picture type given here is provisional: Build_Pane settles it by whether the art is
// installed.
ControlDesc Back(i32 y) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_COLOR, 3, y, PANE_FIELD_WIDTH | PANE_SPLIT_STRETCH,
                               PANE_BACK_HEIGHT);
    d.param = -1;
    d.fNameToLoad = "mjmidb";
    return d;
}

ControlDesc Label(i32 y, i32 width, i32 height, const char* text) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_TEXT, 3, y, width, height);
    d.loaded = &Pane_Font;
    d.label = text;
    return d;
}

// The field sits 3 units inside its background: a background at y 12 with height 20 covers 12 to
// 32, and its entry at y 15 with height 14 covers 15 to 29. Move the two together.
ControlDesc Entry(u16 id, i32 y, bool password) {
    ControlDesc d = Plain_Desc(id, CT_EDIT, PT_TEXT, 6, y, 110, 14);
    d.loaded = &Pane_Font;
    d.callback = TextField_OnEvent;
    if (password) d.textFlags = PANE_PASSWORD_DISPLAY;
    return d;
}

ControlDesc Button(u16 id, i32 y, const char* text, ControlCallback callback) {
    ControlDesc d = Plain_Desc(id, CT_PUSH_BUTTON, PT_TEXT, 3, y, 100, 17);
    d.loaded = &Pane_Font;
    d.label = text;
    d.callback = callback;
    return d;
}

// Builds the pane's controls in the form area; a background whose art is
// not installed is a plain rectangle.
i32 Build_Pane(Control* board, ControlDesc* descs, i32 count) {
    Control* area = Lobby_Find(board, LOBBY_CTRL_FORM_AREA);
    if (area == nullptr || area->type != CT_CONTAINER) return 0;
    // The forms share the entry ids, so the old form must go before a new one is built, or a
    // lookup by id could find the wrong field.
    Lobby_Empty(area);
    Pane_Font = MenuFont;
    const std::string art = "mjmidb.SHP";
    const bool artInstalled = File_Exist(art.c_str(), "SHP") != 0;
    for (i32 i = 0; i < count; ++i) {
        // Changes are made to a copy. The shared table keeps its art name, so a later build can
        // test for the file again.
        ControlDesc d = descs[i];
        if (d.fNameToLoad) {
            d.picType = artInstalled ? PT_SHAPE : PT_COLOR;
            if (!artInstalled) d.fNameToLoad = nullptr;
        }
        // Shapes need no colours from here; a colour set already given by the descriptor is kept.
        if (d.picType != PT_SHAPE && d.colours == nullptr)
            d.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
        area->CreateChild(0, &d);
    }
    area->Invalidate();
    return 1;
}

// The buffer must hold LOBBY_TEXT_SIZE bytes; longer text is cut to leave room for the terminator.
void Take_Entry(Control* board, u16 id, char* out) {
    std::snprintf(out, LOBBY_TEXT_SIZE, "%s", Lobby_Control_Text(Lobby_Find(board, id)));
}

void Clear_Entry(Control* board, u16 id) {
    Lobby_Set_Control_Text(Lobby_Find(board, id), "");
}

// These rows stand for places in the map folders, so they can be neither the default choice nor
// the map of a game.
bool Is_Folder_Row(const char* text) {
    return std::strcmp(text, ENTRY_DIRECTORY_UP) == 0 || std::strcmp(text, ENTRY_ROOT_OF_MAP) == 0;
}

}  // namespace

// Controls are created in table order, so the backgrounds come before the labels and fields laid
// over them.
ControlDesc Create_Game_Pane_Desc[CREATE_GAME_PANE_COUNT] = {
    Back(12),
    Back(47),
    Label(1, 150, 17, "Game Name"),
    Label(34, 150, 17, "Password"),
    Entry(LOBBY_CTRL_ENTRY_1, 15, false),
    Entry(LOBBY_CTRL_ENTRY_2, 50, true),
    Button(LOBBY_BTN_HOST_GAME, 64, "Create Game", Create_Game_Pane_OK),
};

ControlDesc Create_Guild_Pane_Desc[CREATE_GUILD_PANE_COUNT] = {
    Back(12),
    Back(47),
    Back(82),
    Label(1, 100, 14, "Guild Name"),
    Label(34, 100, 14, "Password"),
    Label(69, 100, 14, "Repeat Password"),
    Entry(LOBBY_CTRL_ENTRY_1, 15, false),
    Entry(LOBBY_CTRL_ENTRY_2, 50, true),
    Entry(LOBBY_CTRL_ENTRY_3, 85, true),
    Button(LOBBY_BTN_MAKE_GUILD, 99, "Create Guild", Create_Guild_Pane_OK),
};

ControlDesc Create_Channel_Pane_Desc[CREATE_CHANNEL_PANE_COUNT] = {
    Back(12),
    Back(47),
    Label(1, 100, 14, "Channel Name"),
    Label(34, 100, 14, "Password"),
    Entry(LOBBY_CTRL_ENTRY_1, 15, false),
    Entry(LOBBY_CTRL_ENTRY_2, 50, true),
    Button(LOBBY_BTN_MAKE_CHANNEL, 64, "Create Chat", Create_Channel_Pane_OK),
};

// Takes over the tab list for the map rows, so the game rows are gone until the tab is refreshed.
// The list is filled before the form is built and stays changed even if the form fails and 0 is
// returned.
i32 Show_Create_Game_Pane(Control* board) {
    Control* list = Lobby_Find(Lobby_Find(board, LOBBY_CTRL_MAIN), LOBBY_CTRL_TAB_LIST);
    if (list == nullptr || list->type != CT_CONTAINER) return 0;
    Lobby_Empty(list);
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    if (h.mapListScan && h.mapListScan()) {
        const i32 count = h.mapListCount ? h.mapListCount() : 0;
        for (i32 i = 0; i < count; ++i) {
            const char* name = h.mapListGet ? h.mapListGet(i) : nullptr;
            if (name)
                List_AddTextLine(list, name, 0, 0, MenuFont, Lobby_Colours(LOBBY_COLOURS_NORMAL),
                                 LOBBY_ROW_STATE_MAP, Map_List_Item_Callback, CT_RADIO_BUTTON);
        }
        // The names belong to the scan, so it is released only after the last one was used.
        if (h.mapListFree) h.mapListFree();
    }
    // Checks the first real map file, so that the form can be confirmed without picking a row. If
    // there is none, no row is checked here.
    for (Control* row = list->FirstChild(); row; row = row->next) {
        const char* text = Lobby_Control_Text(row);
        if (!Is_Folder_Row(text) && Is_Map_File_Name(text)) {
            Lobby_Check_Row(row);
            break;
        }
    }
    Lobby_Sync_Scroll_Bar(list);
    list->Invalidate();
    if (!Build_Pane(board, Create_Game_Pane_Desc, CREATE_GAME_PANE_COUNT)) return 0;
    // The player's own id is offered as the game name.
    Lobby_Set_Control_Text(Lobby_Find(board, LOBBY_CTRL_ENTRY_1), LoginUserId);
    return 1;
}

i32 Show_Create_Guild_Pane(Control* board) {
    return Build_Pane(board, Create_Guild_Pane_Desc, CREATE_GUILD_PANE_COUNT);
}

i32 Show_Create_Channel_Pane(Control* board) {
    if (!Build_Pane(board, Create_Channel_Pane_Desc, CREATE_CHANNEL_PANE_COUNT)) return 0;
    Lobby_Set_Control_Text(Lobby_Find(board, LOBBY_CTRL_ENTRY_1), LoginUserId);
    return 1;
}

i32 Create_Game_Pane_OK(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    Control* board = control->GetRoot();
    Control* list = Lobby_Find(Lobby_Find(board, LOBBY_CTRL_MAIN), LOBBY_CTRL_TAB_LIST);
    const Control* row = Find_Checked_Item(list);
    // Cleared first, so that a path from an earlier try cannot be posted when no row is checked.
    Lobby_View.gameMapPath[0] = 0;
    if (row) {
        const char* name = Lobby_Control_Text(row);
        if (Is_Folder_Row(name)) return 1;
        const std::string path = std::string(MapBrowser_Folder()) + "\\" + name;
        // A path of exactly 256 characters passes and one of 257 is refused. Like a folder row, it
        // ends the call before the entries are read.
        if (path.size() > MAP_PATH_MAX) return 1;
        std::snprintf(Lobby_View.gameMapPath, sizeof Lobby_View.gameMapPath, "%s", path.c_str());
    }
    Take_Entry(board, LOBBY_CTRL_ENTRY_1, Lobby_View.gameName);
    Take_Entry(board, LOBBY_CTRL_ENTRY_2, Lobby_View.gamePassword);
    // The password may be empty; the name and the map may not.
    if (Lobby_View.gameName[0] && Lobby_View.gameMapPath[0])
        Lobby_Post(control, LOBBY_BTN_HOST_GAME);
    return 1;
}

// A double press on a map works like the create button. That button is passed on as the control,
// so nothing happens unless the game form is open.
i32 Map_List_Item_Callback(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_DOUBLE_PRESS) return 1;
    Control* button = Lobby_Find(control->GetRoot(), LOBBY_BTN_HOST_GAME);
    if (button && !Is_Folder_Row(Lobby_Control_Text(control)))
        Create_Game_Pane_OK(nullptr, button, CODE_ACTIVATED);
    return 1;
}

i32 Create_Guild_Pane_OK(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    Control* board = control->GetRoot();
    LobbyViewState& v = Lobby_View;
    Take_Entry(board, LOBBY_CTRL_ENTRY_1, v.guildName);
    Take_Entry(board, LOBBY_CTRL_ENTRY_2, v.guildPassword);
    Take_Entry(board, LOBBY_CTRL_ENTRY_3, v.guildRepeat);
    // Without the hook every name counts as valid here; an empty one is still refused by the test
    // below.
    const i32 nameValid =
        !Lobby_List_Hooks.isValidUserId || Lobby_List_Hooks.isValidUserId(v.guildName);
    if (v.guildName[0] && nameValid && v.guildPassword[0] && v.guildRepeat[0]) {
        Lobby_Post(control, LOBBY_BTN_MAKE_GUILD);
        return 1;
    }
    // A refused form loses all its entries, the name included, so the user starts again.
    for (u16 id : {LOBBY_CTRL_ENTRY_1, LOBBY_CTRL_ENTRY_2, LOBBY_CTRL_ENTRY_3})
        Clear_Entry(board, id);
    return 1;
}

i32 Create_Channel_Pane_OK(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    Control* board = control->GetRoot();
    Take_Entry(board, LOBBY_CTRL_ENTRY_1, Lobby_View.channelName);
    Take_Entry(board, LOBBY_CTRL_ENTRY_2, Lobby_View.channelPassword);
    // Only the name is required. Without it the password is cleared too.
    if (Lobby_View.channelName[0]) {
        Lobby_Post(control, LOBBY_BTN_MAKE_CHANNEL);
        return 1;
    }
    Clear_Entry(board, LOBBY_CTRL_ENTRY_1);
    Clear_Entry(board, LOBBY_CTRL_ENTRY_2);
    return 1;
}
