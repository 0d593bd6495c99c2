/*
 * Runs the lobby's search popup, from building its board to acting on the text typed.
 * Create_Search_Panel builds the controls from static descriptions; the OK callback copies the
 * entry into LobbySearchText and closes the board with its own id as the result. Exit_Search_Panel
 * then reads that result and searches the list that UserSearchFlag or the current tab selects. The
 * text has to be copied before the board closes, because the search runs only after the controls
 * are gone.
 */
#include "online/search/search_screen.h"

#include <cctype>
#include <iterator>

#include "control/text/text_tables.h"
#include "online/chat/lobby_chat.h"
#include "online/lists/list_snapshots.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/search/lobby_search_hooks.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/pictures/picture.h"

namespace {

// The split values sit above the low 16 bits of a width: 332 | SEARCH_SPLIT_3 is 196608 + 332 =
// 196940. A width must therefore stay below 65536.
constexpr i32 SEARCH_SPLIT_3 = 3 << 16;
constexpr i32 SEARCH_SPLIT_1 = 1 << 16;
constexpr i32 SEARCH_ALIGN_CENTRED = 2;
constexpr i32 TEXT_SEARCH_NAME = 4511;
constexpr i16 SEARCH_KEY_ESCAPE = 1, SEARCH_KEY_ENTER = 28, SEARCH_NO_MODIFIERS = 0;

// Static storage, because the panel points at the children and the text controls point at the
// colours after Search_Declare has returned. The array size must equal the number of descriptions
// written there, since childCount is taken from it.
struct SearchBoard {
    u32 text[COLOR_COUNT];
    ControlDesc panel;
    ControlDesc children[7];
};
SearchBoard Search_Decl;

const char* Search_Help(const char* (*text)()) {
    // An unfilled hook gives an empty label, not a null pointer.
    return text ? text() : "";
}

ControlDesc Search_Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h, const char* help,
                          ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, w, h);
    d.label = help;
    d.callback = callback;
    return d;
}

const ControlDesc* Search_Declare() {
    for (u32& c : Search_Decl.text) c = UI_Color(0, 0, 0);
    Search_Decl.text[6] = 0;
    const LobbySearchHooks& h = Lobby_Search_Hooks;
    // Filled in order through this pointer; an added control needs a larger children array, or the
    // write runs past its end.
    ControlDesc* c = Search_Decl.children;
    ControlDesc caption = Plain_Desc(0, CT_CONTROL, PT_TEXT, 20, 36, 100, 17);
    caption.loaded = &MenuFont;
    caption.colours = Search_Decl.text;
    caption.param = SEARCH_ALIGN_CENTRED;
    caption.vAlign = SEARCH_ALIGN_CENTRED;
    caption.label = GetErrorMsg(TEXT_SEARCH_NAME);
    *c++ = caption;
    *c++ = Shape_Desc(0, CT_CONTROL, "mjmidb", 120, 36, 168 | SEARCH_SPLIT_1, 17);
    ControlDesc entry = Plain_Desc(ID_SEARCH_ENTRY, CT_EDIT, PT_TEXT, 123, 39, 162, 12);
    entry.loaded = &MenuFont;
    entry.colours = Search_Decl.text;
    entry.label = "";
    entry.callback = TextField_OnEvent;
    *c++ = entry;
    *c++ = Search_Button(ID_SEARCH_CLOSE, "mjeexit", 311, 5, 16, 14, Search_Help(h.popupButtonText),
                         Default_Button_Callback);
    *c++ = Search_Button(ID_SEARCH_CANCEL, "mjscex", 97, 61, 26, 26, Search_Help(h.popupSecondText),
                         Default_Button_Callback);
    *c++ = Search_Button(ID_SEARCH_OK, "mjscok", 208, 61, 26, 26, Search_Help(h.popupButtonText),
                         Search_Ok_Callback);
    // Has no picture and no size; it is on the board only for its callback.
    ControlDesc keys = Plain_Desc(ID_SEARCH_KEYS, CT_CONTROL, PT_NONE, 0, 0, 0, 0);
    keys.callback = Focus_Chat_Edit;
    *c++ = keys;
    ControlDesc& panel = Search_Decl.panel;
    panel =
        Shape_Desc(ID_SEARCH_PANEL, CT_CONTAINER, "mjepop", 234, 246, 332 | SEARCH_SPLIT_3, 108);
    panel.childCount = static_cast<i32>(std::size(Search_Decl.children));
    panel.children = Search_Decl.children;
    return &panel;
}

void Search_Close_Board(Control* control, i32 result) {
    Control* root = control->GetRoot();
    // The result is set before the state changes, so it is in place once the board counts as
    // closed. Exit_Search_Panel receives it from Close_Panel.
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

// Whether the searched list holds the text, and the message when it does
// not.
i32 Search_Users(i32* message) {
    *message = MSG_NO_SUCH_USER;
    return Online_UserNameExists(LobbySearchText);
}

i32 Search_Current_Tab(i32* message) {
    // The flag overrides the tab, and a tab without a list of its own also falls back to the
    // users. The message is set before the search and matters only when that finds nothing.
    if (UserSearchFlag) return Search_Users(message);
    switch (CurrentLobbyTab) {
        case LOBBY_TAB_GAMES:
            *message = MSG_NO_SUCH_GAME;
            return Online_List_Refresh_B(LobbySearchText);
        case LOBBY_TAB_CHANNELS:
            *message = MSG_NO_SUCH_CHANNEL;
            return Online_ChannelNameExists(LobbySearchText);
        case LOBBY_TAB_GUILDS:
            *message = MSG_NO_SUCH_GUILD;
            return Online_GuildNameExists(LobbySearchText);
        default:
            return Search_Users(message);
    }
}

}  // namespace

Control* Create_Search_Panel(i32) {
    // Emptied before the board is built, so the popup does not start with earlier text.
    SharedEntryText[0] = 0;
    Control* root = Init_Menu_Board(Search_Declare(), nullptr, nullptr);
    if (root == nullptr) return nullptr;
    // The keys name controls by id, so they are set only once the board exists. Escape is given to
    // both the close and the cancel button, Enter to OK.
    Panel_SetHotKey(ID_SEARCH_CLOSE, SEARCH_KEY_ESCAPE, SEARCH_NO_MODIFIERS);
    Panel_SetHotKey2(ID_SEARCH_CANCEL, SEARCH_KEY_ESCAPE, SEARCH_NO_MODIFIERS);
    Panel_SetHotKey(ID_SEARCH_OK, SEARCH_KEY_ENTER, SEARCH_NO_MODIFIERS);
    return root;
}

// Answers 1 for events other than activation and 0 when the button, its container or the entry is
// not as expected; in those cases the board stays open and LobbySearchText is unchanged.
i32 Search_Ok_Callback(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    if (control == nullptr || control->id != ID_SEARCH_OK || control->parent == nullptr ||
        control->parent->type != CT_CONTAINER)
        return 0;
    Control* entry = control->parent->FindChildById(ID_SEARCH_ENTRY);
    // The type is checked before the cast below, which is valid only for a text picture.
    if (entry == nullptr || entry->picture == nullptr || entry->picture->type != PT_TEXT) return 0;
    const char* text = static_cast<TextPicture*>(entry->picture)->text;
    i32 n = 0;
    // Copies at most LOBBY_TEXT_SIZE - 1 characters, leaving room for the zero, and in upper case:
    // "Bob7" becomes "BOB7". The cast to unsigned char is needed because toupper is undefined for
    // negative values other than EOF.
    for (; text[n] && n < LOBBY_TEXT_SIZE - 1; ++n)
        LobbySearchText[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
    LobbySearchText[n] = 0;
    Search_Close_Board(control, ID_SEARCH_OK);
    return 1;
}

// Picks the next screen from the board's result. Anything but OK returns to the lobby, OK with an
// empty text opens the search again, and a text that is found returns to the lobby. A text that is
// not found shows the error box, which itself leads back to the lobby.
void Exit_Search_Panel() {
    Clear_Ctrl_Table();
    Lobby_Free_Panel_Image();
    const i32 result = Close_Panel(Main_Board());
    if (result != ID_SEARCH_OK) {
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
        return;
    }
    if (LobbySearchText[0] == 0) {
        SetNextPanel(SCREEN_LOBBY_SEARCH, 0);
        return;
    }
    i32 message = 0;
    if (Search_Current_Tab(&message))
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
    else
        Lobby_Error_Box(message);
}

void Install_Search_Screen() {
    // Registers the pair under the id that Exit_Search_Panel uses to reopen the popup.
    Register_Screen(SCREEN_LOBBY_SEARCH, Create_Search_Panel, Exit_Search_Panel);
}
