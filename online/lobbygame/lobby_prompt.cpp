/*
 * Builds and ends the password prompt. Create_LobbyConfirm_Panel empties SharedEntryText, makes
 * the text colours and passes a set of control descriptors to Init_Menu_Board. Confirm_OnOK later
 * finds the entry field through the button's parent, copies its text to SharedEntryText and closes
 * the board. The opening screen then gets the result from Close_LobbyConfirm_Panel.
 */
#include "online/lobbygame/lobby_prompt.h"

#include <iterator>

#include "control/text/text_tables.h"
#include "engine/display/display_state.h"
#include "online/lobbygame/lobby_front_hooks.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

// The board is centred on 400, 300 (234 + 332 / 2 and 225 + 150 / 2), so a change of size needs a
// new corner too.
constexpr i32 PROMPT_X = 234, PROMPT_Y = 225;
constexpr i32 PROMPT_WIDTH = 332, PROMPT_HEIGHT = 150;
// Split modes are packed above bit 15 of a control's width, so the width itself must stay below
// 65536.
constexpr i32 SPLIT_MODE_1 = 1 << 16;
constexpr i32 SPLIT_MODE_3 = 3 << 16;
constexpr i32 ALIGN_CENTRED = 2;
constexpr i16 PROMPT_KEY_ESCAPE = 1;
constexpr i16 PROMPT_KEY_ENTER = 28;
constexpr i16 PROMPT_NO_MODIFIER = 0;
constexpr u32 PROMPT_TEXT_GREY = 0x757474;

u32 Prompt_Colours[COLOR_COUNT];

// One grey fills every colour slot. 0x757474 splits into 117, 116, 116 for the driver; without a
// driver function the packed value is used as it is.
void Prompt_Make_Colours() {
    const u32 rgb = PROMPT_TEXT_GREY;
    const u32 c = Driver_Table.Drv_Make_Color
                      ? Driver_Table.Drv_Make_Color(static_cast<i32>((rgb >> 16) & 0xFF),
                                                    static_cast<i32>((rgb >> 8) & 0xFF),
                                                    static_cast<i32>(rgb & 0xFF))
                      : rgb;
    for (u32& colour : Prompt_Colours) colour = c;
}

ControlDesc Prompt_Text(u16 id, u8 type, i32 x, i32 y, i32 w, i32 h, const char* text) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, x, y, w, h);
    d.loaded = &MenuFont;
    d.colours = Prompt_Colours;
    d.label = text;
    return d;
}

ControlDesc Prompt_Button(u16 id, const char* image, i32 x, i32 y, i32 w, i32 h,
                          ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, image, x, y, w, h);
    d.callback = callback;
    return d;
}

}  // namespace

Control* Create_LobbyConfirm_Panel(i32) {
    SharedEntryText[0] = 0;
    Prompt_Make_Colours();
    ControlDesc label =
        Prompt_Text(0, CT_CONTROL, 50, 50, 100, 17, GetErrorMsg(TEXT_PROMPT_PASSWORD));
    label.param = ALIGN_CENTRED;
    ControlDesc entry = Prompt_Text(ID_PROMPT_ENTRY, CT_EDIT, 153, 53, 102, 12, "");
    entry.textFlags = TEXT_PASSWORD;
    entry.callback = TextField_OnEvent;
    const ControlDesc children[] = {
        label,
        Shape_Desc(0, CT_CONTROL, "mjmidb", 150, 50, 108 | SPLIT_MODE_1, 17),
        entry,
        Prompt_Button(ID_PROMPT_CLOSE, "mjeexit", 311, 5, 16, 14, Default_Button_Callback),
        Prompt_Button(ID_PROMPT_CANCEL, "mjscex", 97, 100, 26, 26, Default_Button_Callback),
        Prompt_Button(ID_PROMPT_OK, "mjscok", 208, 100, 26, 26, Confirm_OnOK),
    };
    ControlDesc board = Shape_Desc(ID_PROMPT_PANEL, CT_CONTAINER, "mjepop", PROMPT_X, PROMPT_Y,
                                   PROMPT_WIDTH | SPLIT_MODE_3, PROMPT_HEIGHT);
    board.childCount = static_cast<i32>(std::size(children));
    board.children = children;
    Control* root = Init_Menu_Board(&board, nullptr, nullptr);
    if (root == nullptr) return nullptr;
    // Escape is tied to both the close and the cancel button, Enter to OK.
    Panel_SetHotKey(ID_PROMPT_CLOSE, PROMPT_KEY_ESCAPE, PROMPT_NO_MODIFIER);
    Panel_SetHotKey2(ID_PROMPT_CANCEL, PROMPT_KEY_ESCAPE, PROMPT_NO_MODIFIER);
    Panel_SetHotKey(ID_PROMPT_OK, PROMPT_KEY_ENTER, PROMPT_NO_MODIFIER);
    return root;
}

i32 Confirm_OnOK(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED || control == nullptr || control->id != ID_PROMPT_OK) return 1;
    const Control* entry = control->parent ? FindCtrl(control->parent, ID_PROMPT_ENTRY) : nullptr;
    const char* typed = "";
    // The picture is cast only after its type is checked. Without a text picture the shared text
    // ends up empty and the board still closes.
    if (entry && entry->picture && entry->picture->type == PT_TEXT)
        typed = static_cast<const TextPicture*>(entry->picture)->text;
    // Stops at the terminator or after ENTRY_TEXT_SIZE characters, then ends the text at index n,
    // so SharedEntryText needs room for ENTRY_TEXT_SIZE + 1.
    i32 n = 0;
    for (; n < ENTRY_TEXT_SIZE && typed[n]; ++n) SharedEntryText[n] = typed[n];
    SharedEntryText[n] = 0;
    Control* root = control->GetRoot();
    // The result is set before the closed state, so code run by the state change already finds it.
    root->result = ID_PROMPT_OK;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
    return 1;
}

i32 Close_LobbyConfirm_Panel() {
    Clear_Ctrl_Table();
    if (Lobby_Game_Front_Hooks.freePanelImage) Lobby_Game_Front_Hooks.freePanelImage();
    return Close_Panel(Main_Board());
}
