/*
 * Builds the control descriptions that in-game panels share and turns them into a board. A panel
 * fills an array with the frame first, adds its own buttons or text list, wraps the array with
 * Panel_Root and can hand the root to Build_Panel. Descriptions refer to labels, colours and
 * children by pointer, so what they point to must last at least until the board is built.
 */
#include "core/shell/game_state.h"
#include "engine/display/display_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr i32 PANEL_TRANSLUCENT = 1;
constexpr i32 PANEL_ALIGN_CENTRED = 2;
constexpr u32 PANEL_BACKGROUND_RGB = 0x182028;
constexpr u32 PANEL_TEXT_RGB = 0xF0E0B0;

u32 Panel_Background[COLOR_COUNT];
u32 Panel_Text_Colours[COLOR_COUNT];

// Refills the one static block on each call, so the pointer stays valid after the return and all
// frames share it.
const u32* Background_Block() {
    Make_Choice_Colours(Panel_Background, PANEL_BACKGROUND_RGB, PANEL_BACKGROUND_RGB);
    return Panel_Background;
}

}  // namespace

const u32* Panel_Text_Block() {
    Make_Choice_Colours(Panel_Text_Colours, PANEL_TEXT_RGB, PANEL_TEXT_RGB);
    return Panel_Text_Colours;
}

// For a frame of 370 by 320 at 0, 0 the background is 310 by 311 at 31, 5 and the help line starts
// at 61, 267. The lower parts are measured up from the bottom edge, so they follow the height.
void Standard_Frame(ControlDesc out[FRAME_CHILD_COUNT], i32 x, i32 y, i32 w, i32 h) {
    ControlDesc back = Plain_Desc(0, CT_CONTROL, PT_COLOR, x + 31, y + 5, w - 60, h - 9);
    back.colours = Background_Block();
    back.param = PANEL_TRANSLUCENT;
    out[0] = back;
    // The split flag travels in the same word as the width, so the width must stay clear of the
    // flag's bits.
    out[1] = Shape_Desc(0, CT_CONTROL, "MWoodFr", x, y, w | PANEL_SPLIT_CORNERS, h);
    ControlDesc help = Plain_Desc(0, CT_CONTROL, PT_TEXT, x + 61, y + h - 53, w - 123, 22);
    help.loaded = &MenuFont;
    help.colours = Panel_Text_Block();
    help.param = PANEL_ALIGN_CENTRED;
    help.vAlign = PANEL_ALIGN_CENTRED;
    help.label = Label_Code(LABEL_HELP_LINE);
    out[2] = help;
    out[3] = Shape_Desc(0, CT_CONTROL, "MWinOut", x + 56, y + h - 99,
                        (w - 113) | PANEL_SPLIT_CORNERS, 36);
}

ControlDesc Panel_Button(u16 id, const char* shape, i32 x, i32 y, const char* label) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, SIZE_FROM_SHAPE, 0);
    d.stateMap = CHOICE_STATE_MAP;
    d.label = label;
    d.callback = Default_Button_Callback;
    return d;
}

void Text_List_Part(ControlDesc out[TEXT_LIST_CHILD_COUNT]) {
    // Static because the scroll bar's description still points to it after the return; a local
    // would be gone before the board is built.
    static ControlDesc thumb[1];
    thumb[0] = Shape_Desc(0, CT_CONTROL, "MScrlBtn", 0, 0, SIZE_FROM_SHAPE, 0);
    thumb[0].stateMap = CHOICE_STATE_MAP;
    out[0] = Shape_Desc(0, CT_CONTROL, "MWinOut", 56, 35, 257 | PANEL_SPLIT_CORNERS, 187);
    out[1] =
        Shape_Desc(ID_PANEL_TRACK, CT_CONTROL, "MVscrlBr", 282, 57, 14 | PANEL_SPLIT_ENDS, 139);
    ControlDesc list = Plain_Desc(ID_PANEL_LIST, CT_CONTAINER, PT_NONE, 67, 42, 215, 172);
    list.callback = List_OnWheel;
    out[2] = list;
    ControlDesc bar = Plain_Desc(ID_PANEL_SCROLL_BAR, CT_CONTAINER, PT_NONE, 283, 57, 20, 139);
    bar.callback = ScrollBar_OnEvent;
    // The parts are joined by id: the arrows name the bar and the bar names the list. A second
    // such list on the same board would repeat these ids.
    bar.value = ID_PANEL_LIST;
    bar.childCount = 1;
    bar.children = thumb;
    out[3] = bar;
    ControlDesc up =
        Shape_Desc(ID_PANEL_SCROLL_UP, CT_PUSH_BUTTON, "MVScrlUp", 284, 42, SIZE_FROM_SHAPE, 0);
    up.callback = ScrollUp_Callback;
    up.value = ID_PANEL_SCROLL_BAR;
    out[4] = up;
    ControlDesc down =
        Shape_Desc(ID_PANEL_SCROLL_DOWN, CT_PUSH_BUTTON, "MVScrlDn", 284, 196, SIZE_FROM_SHAPE, 0);
    down.callback = ScrollDown_Callback;
    down.value = ID_PANEL_SCROLL_BAR;
    out[5] = down;
}

ControlDesc Panel_Root(i32 y, i32 w, i32 h, const char* title, const ControlDesc* children,
                       i32 count) {
    ControlDesc root = Plain_Desc(ID_PANEL_ROOT, CT_CONTAINER, PT_NONE, CENTRED, y, w, h);
    root.label = title;
    root.childCount = count;
    root.children = children;
    return root;
}

// In a battle the panel itself is the board. Elsewhere it becomes the only child of a container as
// large as the screen.
Control* Build_Panel(const ControlDesc* root, BoardInitFn init) {
    if (battleRunning) return Init_Menu_Board(root, init, nullptr);
    ControlDesc screen = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, Screen_Width, Screen_Height);
    screen.childCount = 1;
    screen.children = root;
    return Init_Menu_Board(&screen, init, nullptr);
}

// Copes with both forms of board that Build_Panel makes: the panel as the board, or the panel
// inside a screen container.
Control* Panel_Root_Of(Control* board) {
    if (!board) return nullptr;
    if (board->id == ID_PANEL_ROOT) return board;
    return board->FindChildById(ID_PANEL_ROOT);
}

void Bind_Hot_Keys(u16 id, i16 first, i16 second) {
    Panel_SetHotKey(id, first, NO_MODIFIERS);
    Panel_SetHotKey2(id, second, NO_MODIFIERS);
}
