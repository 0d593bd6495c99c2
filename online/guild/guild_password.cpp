/*
 * Builds the board on which a player enters the guild's current password and a new one twice, and
 * acts on the entries when it closes. Guild_Declare fills a static description, from which
 * Create_GuildInfo_Panel makes the controls. Exit_GuildInfo_Panel reads the entries while the
 * board still exists, checks them against the guild list snapshot, and then closes it. The new
 * password is sent after OK with all checks passed; otherwise the lobby or this board comes next.
 */
#include <strings.h>

#include <cstring>
#include <iterator>

#include "control/text/text_tables.h"
#include "engine/base/rect.h"
#include "online/client/lobby_client.h"
#include "online/guild/guild_screens.h"
#include "online/lists/list_snapshots.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/login/login_screens.h"
#include "online/requests/online_requests.h"
#include "online/search/lobby_search_hooks.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/pictures/picture.h"

namespace {

// These sit above the low 16 bits, so they can be OR-ed into a width and leave it readable: 168 |
// GUILD_SPLIT_1 is 65704.
constexpr i32 GUILD_SPLIT_3 = 3 << 16;
constexpr i32 GUILD_SPLIT_1 = 1 << 16;
constexpr i32 GUILD_ALIGN_CENTRED = 2;
constexpr i32 TEXT_CURRENT_PASSWORD = 4910, TEXT_NEW_PASSWORD = 4911, TEXT_REPEAT = 4621;
constexpr i16 GUILD_KEY_ESCAPE = 1, GUILD_KEY_ENTER = 28, GUILD_KEY_TAB = 15;
constexpr i16 GUILD_NO_MODIFIERS = 0;
// Each entry counts on its first ten characters.
constexpr i32 GUILD_PASSWORD_MAX = LOBBY_PASSWORD_FIELD - 1;

// The board's whole description, kept in static storage because the descriptors point into it for
// their colours and children. The 13 children are three rows of caption, frame and entry, three
// buttons, and the control behind the Tab key.
struct GuildInfoBoard {
    u32 text[COLOR_COUNT];
    ControlDesc panel;
    ControlDesc children[13];
};
GuildInfoBoard Guild_Decl;

// What the checks on closing found. EMPTY reopens the board without a word, while WRONG and
// MISMATCH share one message.
enum GuildPasswordState : i32 {
    GUILD_STATE_READY = 0,
    GUILD_STATE_EMPTY = 1,
    GUILD_STATE_WRONG = 2,
    GUILD_STATE_MISMATCH = 3,
};

ControlDesc Guild_Text(i32 y, i32 message) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_TEXT, 20, y, 100, 17);
    d.loaded = &MenuFont;
    d.colours = Guild_Decl.text;
    d.param = GUILD_ALIGN_CENTRED;
    d.vAlign = GUILD_ALIGN_CENTRED;
    d.label = GetErrorMsg(message);
    return d;
}

// A password field inside its row's frame: for row 36 it spans 39 to 51, within the frame's 36 to
// 53.
ControlDesc Guild_Entry(u16 id, i32 y) {
    ControlDesc d = Plain_Desc(id, CT_EDIT, PT_TEXT, 123, y + 3, 162, 12);
    d.loaded = &MenuFont;
    d.colours = Guild_Decl.text;
    d.textFlags = TEXT_PASSWORD;
    d.label = "";
    d.callback = TextField_OnEvent;
    return d;
}

ControlDesc Guild_Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, w, h);
    d.callback = Default_Button_Callback;
    return d;
}

// Writes the whole description anew on each call and returns its panel. The running pointer has no
// bounds check, so another child needs a larger array.
const ControlDesc* Guild_Declare() {
    for (u32& c : Guild_Decl.text) c = UI_Color(0, 0, 0);
    Guild_Decl.text[6] = 0;
    ControlDesc* c = Guild_Decl.children;
    const i32 rows[3] = {36, 56, 76};
    const i32 texts[3] = {TEXT_CURRENT_PASSWORD, TEXT_NEW_PASSWORD, TEXT_REPEAT};
    const u16 ids[3] = {ID_GUILD_CURRENT, ID_GUILD_NEW, ID_GUILD_REPEAT};
    for (i32 r = 0; r < 3; ++r) {
        *c++ = Guild_Text(rows[r], texts[r]);
        *c++ = Shape_Desc(0, CT_CONTROL, "mjmidb", 120, rows[r], 168 | GUILD_SPLIT_1, 17);
        *c++ = Guild_Entry(ids[r], rows[r]);
    }
    *c++ = Guild_Button(ID_GUILD_CLOSE, "mjeexit", 311, 5, 16, 14);
    *c++ = Guild_Button(ID_GUILD_CANCEL, "mjscex", 97, 111, 26, 26);
    *c++ = Guild_Button(ID_GUILD_OK, "mjscok", 208, 111, 26, 26);
    // It has no size and no picture; the Tab hot key set in Create_GuildInfo_Panel refers to it by
    // its id.
    ControlDesc next = Plain_Desc(ID_GUILD_NEXT_FIELD, CT_CONTROL, PT_NONE, 0, 0, 0, 0);
    next.callback = NewAccount_Next_Field;
    *c++ = next;
    ControlDesc& panel = Guild_Decl.panel;
    panel = Shape_Desc(ID_GUILD_PANEL, CT_CONTAINER, "mjepop", 234, 221, 332 | GUILD_SPLIT_3, 158);
    // Counts the whole array, so every slot must have been filled above.
    panel.childCount = static_cast<i32>(std::size(Guild_Decl.children));
    panel.children = Guild_Decl.children;
    return &panel;
}

// The first ten characters of an entry of the open board.
void Guild_Read_Entry(Control* board, u16 id, char (&out)[LOBBY_PASSWORD_FIELD]) {
    // A missing board, control or text picture leaves the entry empty, which the exit treats like
    // a blank field.
    out[0] = 0;
    Control* entry = board ? FindCtrl(board, id) : nullptr;
    if (entry == nullptr || entry->picture == nullptr || entry->picture->type != PT_TEXT) return;
    std::strncpy(out, static_cast<TextPicture*>(entry->picture)->text, GUILD_PASSWORD_MAX);
    // strncpy writes no terminator when the text has ten or more characters: "abcdefghijkl"
    // becomes "abcdefghij" here.
    out[GUILD_PASSWORD_MAX] = 0;
}

// The current guild's password as the guild list snapshot holds it; 0 when
// the guild is not in the snapshot.
i32 Guild_Stored_Password(char (&out)[LOBBY_PASSWORD_FIELD]) {
    out[0] = 0;
    const i32 guild = Lobby_GetValue7();
    i32 count = 0;
    // Replaces the guild snapshot, so pointers from an earlier take of it become invalid. If the
    // guild list was not yet requested, this take asks for it and comes back empty, and the guild
    // counts as not found.
    const LobbyGuildEntry* guilds = Online_TakeList4(&count);
    for (i32 i = 0; guilds && i < count; ++i) {
        if (guilds[i].guildId != guild) continue;
        std::memcpy(out, guilds[i].password, GUILD_PASSWORD_MAX);
        // Terminates the copy even when the stored password fills all ten bytes.
        out[GUILD_PASSWORD_MAX] = 0;
        return 1;
    }
    return 0;
}

}  // namespace

Control* Create_GuildInfo_Panel(i32) {
    Control* root = Init_Menu_Board(Guild_Declare(), nullptr, nullptr);
    if (root == nullptr) return nullptr;
    // A press and a release on the current password open it for typing.
    if (Control* entry = FindCtrl(root, ID_GUILD_CURRENT)) {
        InputEvent e;
        e.x = static_cast<i16>((entry->Left() + entry->Right()) / 2);
        e.y = static_cast<i16>((entry->Top() + entry->Bottom()) / 2);
        e.kind = IK_LEFT_DOWN;
        root->HandleEvent(&e, CODE_PASS);
        e.kind = IK_LEFT_UP;
        root->HandleEvent(&e, CODE_PASS);
    }
    // Escape is bound to both the close and the cancel button; neither id is ID_GUILD_OK, so the
    // exit treats them alike.
    Panel_SetHotKey(ID_GUILD_CLOSE, GUILD_KEY_ESCAPE, GUILD_NO_MODIFIERS);
    Panel_SetHotKey2(ID_GUILD_CANCEL, GUILD_KEY_ESCAPE, GUILD_NO_MODIFIERS);
    Panel_SetHotKey(ID_GUILD_OK, GUILD_KEY_ENTER, GUILD_NO_MODIFIERS);
    Panel_SetHotKey(ID_GUILD_NEXT_FIELD, GUILD_KEY_TAB, GUILD_NO_MODIFIERS);
    return root;
}

void Exit_GuildInfo_Panel() {
    Control* board = Main_Board();
    char stored[LOBBY_PASSWORD_FIELD];
    const i32 known = Guild_Stored_Password(stored);
    char current[LOBBY_PASSWORD_FIELD], fresh[LOBBY_PASSWORD_FIELD], repeat[LOBBY_PASSWORD_FIELD];
    Guild_Read_Entry(board, ID_GUILD_CURRENT, current);
    Guild_Read_Entry(board, ID_GUILD_NEW, fresh);
    Guild_Read_Entry(board, ID_GUILD_REPEAT, repeat);
    // Later checks override earlier ones.
    i32 state = GUILD_STATE_READY;
    // EMPTY lasts only if the current password matches and both new fields are equal. The right
    // password with two blank new fields stays EMPTY; with a blank and "x" it ends as MISMATCH.
    if (!current[0] || !fresh[0] || !repeat[0]) state = GUILD_STATE_EMPTY;
    // Guild passwords ignore letter case, as the join does.
    if (!known || strcasecmp(current, stored) != 0) state = GUILD_STATE_WRONG;
    // Filled when both new entries agree exactly, letter case included: "Abc" and "abc" are a
    // mismatch, although the current password is compared without case.
    char sent[LOBBY_PASSWORD_FIELD] = {};
    if (std::strcmp(fresh, repeat) == 0)
        std::memcpy(sent, fresh, sizeof sent);
    else
        state = GUILD_STATE_MISMATCH;
    Clear_Ctrl_Table();
    // The entries are copied out by now; the board is not used after this.
    const i32 result = Close_Panel(board);
    // Any other way out drops the findings of the checks, so leaving with blank or wrong fields
    // shows no message.
    if (result != ID_GUILD_OK) {
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
        return;
    }
    if (state == GUILD_STATE_EMPTY) {
        SetNextPanel(SCREEN_LOBBY_GUILD_INFO, 0);
    } else if (state != GUILD_STATE_READY) {
        Lobby_Message_Box(GetErrorMsg(MSG_GUILD_WRONG_PASSWORD), SCREEN_LOBBY_GUILD_INFO);
    } else {
        // The service does not answer a new password.
        Online_SendRequest(Lobby_GetValue7(), sent);
        SetNextPanel(SCREEN_LOBBY_MAIN, 0);
    }
}
