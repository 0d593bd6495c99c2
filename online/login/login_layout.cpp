/*
 * Collects a login board as descriptors first, then reads and drives the finished controls. A
 * screen calls LoginLayout_Begin, adds its rows, texts and buttons, and ends with
 * LoginLayout_Place, which wraps them in the panel and passes it to the front end. All screens
 * share one declaration, so a board must be made before the next one begins. The remaining
 * functions find live controls by id and put up with a missing root or control, which lets callers
 * pass lookups on untested.
 */
#include "online/login/login_layout.h"

#include <cstring>

#include "control/text/text_tables.h"
#include "engine/base/game_services.h"
#include "netgame/connect/connect_hooks.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/login/login_screens.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i32 LOGIN_MAX_CHILDREN = 20;
constexpr i32 LOGIN_PANEL_WIDTH = 367, LOGIN_PANEL_HEIGHT = 375;
constexpr i32 LOGIN_BANNER_WIDTH = 319, LOGIN_BANNER_HEIGHT = 144;
constexpr i32 LOGIN_LABEL_X = 79, LOGIN_FRAME_X = 159, LOGIN_FIELD_X = 162;
constexpr i32 LOGIN_LINE_HEIGHT = 17;
constexpr i32 LOGIN_FRAME_WIDTH = 150, LOGIN_FIELD_WIDTH = 144, LOGIN_FIELD_HEIGHT = 14;
constexpr i32 LOGIN_FRAME_RAISE = 3;
// Lies above the low 16 bits, so it can be combined with a width without disturbing it: 150 |
// 65536 is 65686, whose low half is still 150.
constexpr i32 LOGIN_SPLIT_MODE_1 = 1 << 16;
constexpr i32 LOGIN_BUTTON_SIZE = 26;
constexpr i32 LOGIN_CHECK_WIDTH = 15, LOGIN_CHECK_HEIGHT = 12;
constexpr i32 FATAL_LOGIN_LAYOUT_FULL = 3201;
constexpr u8 LOGIN_BUTTON_STATES[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr u8 LOGIN_CHECK_STATES[STATE_MAP_SIZE] = {0, 1, 0, 1, 1, 0, 0, 0, 0};
constexpr char LOGIN_CAPTION[] = "MENU BAR";

struct LoginDeclaration {
    ControlDesc children[LOGIN_MAX_CHILDREN];
    i32 count = 0;
    ControlDesc banner;
    ControlDesc panel;
};
// The panel descriptor points at the children in here, and descriptors point at the colour tables
// below, so all three must outlast the function that fills them.
LoginDeclaration Login_Layout;
u32 Login_Panel_Colours[COLOR_COUNT];
u32 Login_Text_Colours[COLOR_COUNT];

// The screens declare a fixed set of controls: more than the panel holds is
// a fault of the declaration, never of the data.
void Login_Add(const ControlDesc& d) {
    // At a count of 19 the twentieth control still fits; the next one is reported. The login
    // screen uses 13: the banner, two rows of three, a text, the check box, three buttons and the
    // key control.
    if (Login_Layout.count >= LOGIN_MAX_CHILDREN)
        Report_System_Error(FATAL_LOGIN_LAYOUT_FULL, "Login panel: more than %d controls\n",
                            LOGIN_MAX_CHILDREN);
    Login_Layout.children[Login_Layout.count++] = d;
}

ControlDesc Login_Text_Desc(u16 id, u8 type, i32 x, i32 y, i32 w, i32 h, const char* text) {
    ControlDesc d = Plain_Desc(id, type, PT_TEXT, x, y, w, h);
    d.loaded = &MenuFont;
    d.colours = Login_Text_Colours;
    d.label = text;
    return d;
}

}  // namespace

void LoginLayout_Begin() {
    // Puts the count back to 0 along with the descriptors; without this the controls of the
    // previous screen would stay on the new board.
    Login_Layout = LoginDeclaration{};
    for (u32& c : Login_Panel_Colours) c = UI_Color(235, 235, 235);
    for (u32& c : Login_Text_Colours) c = UI_Color(117, 116, 116);
    // Only entry 1 departs from the grey of the other text colours.
    Login_Text_Colours[1] = UI_Color(1, 63, 148);
    Login_Layout.banner =
        Shape_Desc(0, CT_CONTAINER, "mjiwww", 0, 0, LOGIN_BANNER_WIDTH, LOGIN_BANNER_HEIGHT);
    Login_Add(Login_Layout.banner);
}

void LoginLayout_Text(i32 message, i32 x, i32 y, i32 width) {
    // The text pointer is stored, not copied, so the message has to stay valid until the board is
    // made.
    LoginLayout_Line(0, GetErrorMsg(message), x, y, width);
}

void LoginLayout_Line(u16 id, const char* text, i32 x, i32 y, i32 width) {
    Login_Add(Login_Text_Desc(id, CT_CONTROL, x, y, width, LOGIN_LINE_HEIGHT, text));
}

void LoginLayout_Row(i32 label, u16 id, i32 y, bool password, bool editable) {
    LoginLayout_Text(label, LOGIN_LABEL_X, y, LOGIN_FRAME_WIDTH);
    // The frame leaves three pixels around the field on the left, right and top. For y = 186 it
    // covers 183 to 200 and the 14-pixel field 186 to 200; across, 159 to 309 encloses 162 to 306.
    Login_Add(Shape_Desc(0, CT_CONTROL, "mjmidb", LOGIN_FRAME_X, y - LOGIN_FRAME_RAISE,
                         LOGIN_FRAME_WIDTH | LOGIN_SPLIT_MODE_1, LOGIN_LINE_HEIGHT));
    // A field that is not editable keeps the text picture but gets no edit type and no callback,
    // so its text can still be set and read by id.
    ControlDesc field = Login_Text_Desc(id, editable ? CT_EDIT : CT_CONTROL, LOGIN_FIELD_X, y,
                                        LOGIN_FIELD_WIDTH, LOGIN_FIELD_HEIGHT, "");
    if (password) field.textFlags = TEXT_PASSWORD;
    if (editable) field.callback = TextField_OnEvent;
    Login_Add(field);
}

void LoginLayout_CheckBox(u16 id, i32 x, i32 y) {
    ControlDesc d =
        Plain_Desc(id, CT_CHECK_BUTTON, PT_IMAGE, x, y, LOGIN_CHECK_WIDTH, LOGIN_CHECK_HEIGHT);
    d.fNameToLoad = "mjichb";
    d.stateMap = LOGIN_CHECK_STATES;
    Login_Add(d);
}

void LoginLayout_Button(u16 id, const char* shape, i32 x, i32 help, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, LOGIN_BUTTON_Y, LOGIN_BUTTON_SIZE,
                               LOGIN_BUTTON_SIZE);
    d.stateMap = LOGIN_BUTTON_STATES;
    d.label = GetErrorMsg(help);
    d.callback = callback;
    Login_Add(d);
}

void LoginLayout_KeyControl(u16 id, ControlCallback callback) {
    // Hot keys belong to a picture: a colour of no size.
    ControlDesc d = Plain_Desc(id, CT_CONTROL, PT_COLOR, 0, 0, 0, 0);
    d.colours = Login_Panel_Colours;
    d.callback = callback;
    Login_Add(d);
}

const ControlDesc* LoginLayout_Place() {
    ControlDesc& panel = Login_Layout.panel;
    panel = Plain_Desc(ID_LOGIN_PANEL, CT_CONTAINER, PT_COLOR, 0, 0, LOGIN_PANEL_WIDTH,
                       LOGIN_PANEL_HEIGHT);
    panel.colours = Login_Panel_Colours;
    panel.label = LOGIN_CAPTION;
    panel.childCount = Login_Layout.count;
    panel.children = Login_Layout.children;
    // Null when the hook is not filled; the screens test for this before making the board.
    return Connect_Front_Hooks.placePanel ? Connect_Front_Hooks.placePanel(&panel) : nullptr;
}

EditControl* Login_Field(Control* root, u16 id) {
    Control* c = root ? FindCtrl(root, id) : nullptr;
    // Gives only editable text fields. A plain text under the same id yields null here, though
    // Login_Field_Text still reads it.
    if (c == nullptr || c->picture == nullptr || c->picture->type != PT_TEXT) return nullptr;
    return c->type == CT_EDIT ? static_cast<EditControl*>(c) : nullptr;
}

void Login_Field_Text(Control* root, u16 id, char* out, i32 size) {
    // Emptied first so that every early return leaves a terminated text; size must be at least 1.
    out[0] = 0;
    Control* c = root ? FindCtrl(root, id) : nullptr;
    if (c == nullptr || c->picture == nullptr || c->picture->type != PT_TEXT) return;
    const EditControl* field = c->type == CT_EDIT ? static_cast<EditControl*>(c) : nullptr;
    if (field && field->editBox) {
        // While an edit box is open the typed text is taken from it, as the picture's own text
        // need not match it yet.
        char typed[ENTRY_TEXT_SIZE + 1] = {};
        field->editBox->GetText(typed, sizeof typed);
        Cut_At_Line_Break(typed);
        Copy_Limited_String(out, typed, size);
        // The field may hold a password.
        std::memset(typed, 0, sizeof typed);
        return;
    }
    Copy_Limited_String(out, static_cast<const TextPicture*>(c->picture)->text, size);
}

void Login_Field_User_Id(Control* root, u16 id, char* out) {
    // The whole text is read before the cut, since copying straight into 16 bytes could halve a
    // character. After 14 single bytes a double-byte character would need bytes 15 and 16; it is
    // dropped whole and 14 remain.
    char text[ENTRY_TEXT_SIZE + 1];
    Login_Field_Text(root, id, text, sizeof text);
    Truncate_DBCS_String(text, LOGIN_USER_ID_SIZE);
    Copy_Limited_String(out, text, LOGIN_USER_ID_SIZE);
}

void Login_Set_Field_Text(Control* root, u16 id, const char* text) {
    Control* c = root ? FindCtrl(root, id) : nullptr;
    if (c == nullptr || c->picture == nullptr || c->picture->type != PT_TEXT) return;
    static_cast<TextPicture*>(c->picture)->SetText(text);
    if (c->type == CT_EDIT) {
        EditControl* field = static_cast<EditControl*>(c);
        // An open edit box must get the text as well, or Login_Field_Text would go on returning
        // the box's old content.
        if (field->editBox) field->editBox->SetText(text);
    }
    c->Invalidate();
}

void Login_Click(Control* root, Control* control) {
    if (root == nullptr || control == nullptr) return;
    InputEvent e;
    // Aims at the middle of the control, x = 234 for one reaching from 162 to 306. The event goes
    // to the root, not to the control, so it takes the same path as a real click, and only its
    // kind changes between press and release.
    e.x = static_cast<i16>((control->Left() + control->Right()) / 2);
    e.y = static_cast<i16>((control->Top() + control->Bottom()) / 2);
    e.kind = IK_LEFT_DOWN;
    root->HandleEvent(&e, CODE_PASS);
    e.kind = IK_LEFT_UP;
    root->HandleEvent(&e, CODE_PASS);
    root->Invalidate();
}
