/*
 * Supplies the small operations the lobby lists share: colouring rows, reading or replacing a
 * control's text, closing the board with a result, scrolling and checking a row. Scrolling is not
 * computed here: made-up mouse and wheel events go to ScrollBar_OnEvent, so the bar's own handler
 * does the measuring and moving. Apart from Lobby_Pane_Line, which hands its pane straight to the
 * list code, the helpers that take a control accept null and then do nothing or return an empty
 * result.
 */
#include <cstring>

#include "engine/base/rect.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

LobbyListHooks Lobby_List_Hooks;

const u8 LOBBY_ROW_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

namespace {

constexpr i32 LOBBY_PANE_MARGIN = 10;
// A list is never scrolled by more steps than it can have rows.
constexpr i32 LOBBY_SCROLL_STEPS_MAX = LOBBY_USER_SNAPSHOT_MAX;

u32 Lobby_Colour_Sets[3][COLOR_COUNT];

void Lobby_Colour_Block(u32* block, u32 normal, u32 marked) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = normal;
    // Slot 1 is the one LOBBY_ROW_STATE_MAP picks for a checked row. It has to be written after
    // the loop, which fills that slot with the normal colour too.
    block[1] = marked;
}

InputEvent Lobby_Event_At(i32 kind, i32 x, i32 y) {
    InputEvent e;
    e.kind = kind;
    e.x = static_cast<i16>(x);
    e.y = static_cast<i16>(y);
    return e;
}

Control* Lobby_Bar_Of(Control* list) {
    // A list keeps the address of its scroll bar as an integer in value, so value must be 0 or a
    // control's address. The callback tells a real bar from another control, and the first child
    // is the thumb that Lobby_Sync_Scroll_Bar needs.
    auto* bar = reinterpret_cast<Control*>(list ? list->value : 0);
    if (bar == nullptr || bar->callback != ScrollBar_OnEvent || bar->FirstChild() == nullptr)
        return nullptr;
    return bar;
}

}  // namespace

// Made at each use: the colours follow the screen's pixel format.
const u32* Lobby_Colours(i32 set) {
    Lobby_Colour_Block(Lobby_Colour_Sets[LOBBY_COLOURS_NORMAL], UI_Color(16, 16, 16),
                       UI_Color(0, 64, 160));
    Lobby_Colour_Block(Lobby_Colour_Sets[LOBBY_COLOURS_SECOND], UI_Color(150, 40, 40),
                       UI_Color(200, 90, 40));
    Lobby_Colour_Block(Lobby_Colour_Sets[LOBBY_COLOURS_HIGH], UI_Color(0, 96, 64),
                       UI_Color(0, 128, 96));
    // A set outside 0 to 2, such as 3, falls back to the normal colours. The returned pointer
    // leads into the shared tables, which the next call writes again.
    if (set < LOBBY_COLOURS_NORMAL || set > LOBBY_COLOURS_HIGH) set = LOBBY_COLOURS_NORMAL;
    return Lobby_Colour_Sets[set];
}

Control* Lobby_Find(Control* board, u16 id) {
    return board ? FindCtrl(board, id) : nullptr;
}

const char* Lobby_Control_Text(const Control* control) {
    // The pointer returned is the picture's own text and not a copy, so a caller that needs it
    // after the row changes must copy it.
    if (control && control->picture && control->picture->type == PT_TEXT)
        return static_cast<const TextPicture*>(control->picture)->text;
    return "";
}

void Lobby_Set_Control_Text(Control* control, const char* text) {
    if (control == nullptr || control->picture == nullptr || control->picture->type != PT_TEXT)
        return;
    static_cast<TextPicture*>(control->picture)->SetText(text);
    control->Invalidate();
}

void Lobby_Post(Control* control, i32 result) {
    Control* root = control ? control->GetRoot() : nullptr;
    if (root == nullptr) return;
    // The result is stored before the state change, so whatever reacts to the closing already
    // finds it.
    root->result = result;
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

i32 Lobby_Empty(Control* container) {
    if (container == nullptr || container->type != CT_CONTAINER) return 0;
    return Ctrl_RemoveChildren(container);
}

void Lobby_Pane_Line(Control* pane, const char* text, i32 colourSet, ControlCallback callback) {
    List_AddWrappedText(pane, text, MenuFont, Lobby_Colours(colourSet), LOBBY_ROW_STATE_MAP,
                        callback, LOBBY_PANE_MARGIN, MAX_LABEL + 1);
}

// A press and release on the thumb: the bar measures the rows anew and
// puts the list where the thumb stands.
void Lobby_Sync_Scroll_Bar(Control* list) {
    Control* bar = Lobby_Bar_Of(list);
    if (bar == nullptr) return;
    const Control* thumb = bar->FirstChild();
    const InputEvent down = Lobby_Event_At(IK_LEFT_DOWN, thumb->Left(), thumb->Top());
    const InputEvent up = Lobby_Event_At(IK_LEFT_UP, thumb->Left(), thumb->Top());
    ScrollBar_OnEvent(&down, bar, CODE_PASS);
    ScrollBar_OnEvent(&up, bar, CODE_PASS);
}

void Lobby_Scroll_To_Row(Control* list, Control* row) {
    Control* bar = Lobby_Bar_Of(list);
    if (bar == nullptr || row == nullptr) return;
    const InputEvent step = Lobby_Event_At(IK_WHEEL, bar->Left(), bar->Top());
    // Only forward steps are sent, so a row above the visible part stays where it is. The limit
    // bounds the loop even if the row's bottom never reaches the list's.
    for (i32 n = 0; n < LOBBY_SCROLL_STEPS_MAX && row->Bottom() > list->Bottom(); ++n) {
        const i32 before = row->Top();
        ScrollBar_OnEvent(&step, bar, CODE_SCROLL_FORWARD);
        // A step that leaves the row in place means the bar can go no further, and more steps
        // would change nothing.
        if (row->Top() == before) break;
    }
    list->Invalidate();
}

// Checked as a press would leave it, without running the row's callback:
// a fill must not send requests of its own.
void Lobby_Check_Row(Control* row) {
    if (row == nullptr || row->type != CT_RADIO_BUTTON) return;
    if (row->parent)
        for (Control* c = row->parent->FirstChild(); c; c = c->next)
            if (c != row && c->type == CT_RADIO_BUTTON &&
                static_cast<StateButton*>(c)->stateIndex) {
                // Only siblings that were checked are reset, so the other rows are not given a
                // needless frame update.
                static_cast<StateButton*>(c)->stateIndex = 0;
                static_cast<StateButton*>(c)->UpdateFrame();
            }
    static_cast<StateButton*>(row)->stateIndex = 1;
    static_cast<StateButton*>(row)->UpdateFrame();
}
