// The two text windows (screens 8 and 7): a dialog shape with a title and
// two framed buttons. They differ only in ids, texts, placement and in what
// the first button does.
#include <iterator>

#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "engine/display/display_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "screens/popup/message_popup.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 WINDOW_GROUP_DIALOG = 7;
constexpr i32 WINDOW_GROUP_BUTTON_FRAME = 14;
constexpr i32 WINDOW_GROUP_BACKGROUND = 28;
constexpr i32 WINDOW_ALIGN_CENTRED = 2;
constexpr i32 WINDOW_BUTTON_PICTURE_PARAM = 1;
constexpr u8 WINDOW_BUTTON_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

// The two golds differ only in the lowest byte, 0x23 against 0x4B.
constexpr u32 WINDOW_TITLE_GOLD = 0x00FCB823;
constexpr u32 WINDOW_TITLE_LIGHT_GOLD = 0x00FCB84B;
constexpr u32 WINDOW_LABEL_WHITE = 0x00FFFFFF;

// What tells the two windows apart.
struct TextWindowKind {
    bool background;
    i32 titleY;
    i32 titleHeight;
    i32 title;
    u32 titleChosen;
    u16 firstButton;
    i32 firstLabel;
    // Ids of the title-less plain controls: the frames and the labels.
    u16 frame1, label1, frame2, label2;
};
// Both windows share the layout code, so a difference between them belongs in this table. Here the
// frames and labels all have id 0, and the title's two colours differ.
constexpr TextWindowKind TEXT_WINDOW = {false, 30, 24, 4708, WINDOW_TITLE_LIGHT_GOLD, 1008, 4031,
                                        0,     0,  0,  0};
// The title's chosen colour equals its normal one, so this title has a single gold. The frames and
// labels are numbered 2 to 5.
constexpr TextWindowKind TEXT_WINDOW_QUIT = {true, 20, 28, 4880, WINDOW_TITLE_GOLD, 1009, 4045,
                                             2,    3,  4,  5};
constexpr i32 TEXT_SECOND_LABEL = 4020;

// Seven children are one title plus a frame, a button and a label for each of the two buttons: 1 +
// 2 * 3. The root, dialog and colour pointers lead into this same static object.
struct TextWindowBoard {
    ControlDesc root;
    ControlDesc dialog;
    ControlDesc children[7];
    u32 titleColours[COLOR_COUNT];
    u32 labelColours[COLOR_COUNT];
};
TextWindowBoard Window_Decl;

// Takes its picture from a menu image slot through loaded, where Window_Button names a shape to
// load.
ControlDesc Window_Cached(u16 id, u8 type, i32 group, i32 x, i32 y) {
    ControlDesc d = Plain_Desc(id, type, PT_SHAPE, x, y, SIZE_FROM_SHAPE, 0);
    d.loaded = Menu_Image_Slot(group);
    return d;
}

// The font is passed as the address of its handle, and the text is centred both across and down.
// The colours and label are stored as pointers, so they must outlive the call.
ControlDesc Window_Text(u16 id, i32 x, i32 y, i32 w, i32 h, const MemHandle* font,
                        const u32* colours, const char* label) {
    ControlDesc d = Plain_Desc(id, CT_CONTROL, PT_TEXT, x, y, w, h);
    d.loaded = font;
    d.colours = colours;
    d.param = WINDOW_ALIGN_CENTRED;
    d.vAlign = WINDOW_ALIGN_CENTRED;
    d.label = label;
    return d;
}

// The button carries no text of its own; Open_Text_Window puts a separate label control over it.
ControlDesc Window_Button(u16 id, i32 x, i32 y) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, "MStoWin", x, y, SIZE_FROM_SHAPE, 0);
    d.param = WINDOW_BUTTON_PICTURE_PARAM;
    d.stateMap = WINDOW_BUTTON_STATE_MAP;
    d.callback = Default_Button_Callback;
    return d;
}

// Fills the shared board from the kind and opens it. Null means the board was refused, and the
// modes are then left as they were.
Control* Open_Text_Window(const TextWindowKind& k) {
    Make_Choice_Colours(Window_Decl.titleColours, WINDOW_TITLE_GOLD, k.titleChosen);
    // Both label colours are white, so a label looks the same in either state.
    Make_Choice_Colours(Window_Decl.labelColours, WINDOW_LABEL_WHITE, WINDOW_LABEL_WHITE);
    // The children are written in order through a moving pointer, and the count must stay at the
    // array's seven. Each label starts at its button's corner, and each frame starts 9 pixels left
    // of and above it: 47 - 38 and 75 - 66. The second group is the first moved right by 155, as
    // in 38 to 193 and 47 to 202.
    ControlDesc* c = Window_Decl.children;
    *c++ = Window_Text(0, 20, k.titleY, 333, k.titleHeight, &LargeMenuFont,
                       Window_Decl.titleColours, GetErrorMsg(k.title));
    *c++ = Window_Cached(k.frame1, CT_CONTROL, WINDOW_GROUP_BUTTON_FRAME, 38, 66);
    *c++ = Window_Button(k.firstButton, 47, 75);
    *c++ = Window_Text(k.label1, 47, 75, 123, 22, &MenuFont, Window_Decl.labelColours,
                       GetErrorMsg(k.firstLabel));
    *c++ = Window_Cached(k.frame2, CT_CONTROL, WINDOW_GROUP_BUTTON_FRAME, 193, 66);
    *c++ = Window_Button(ID_TEXT_WINDOW_SECOND, 202, 75);
    *c = Window_Text(k.label2, 202, 75, 123, 22, &MenuFont, Window_Decl.labelColours,
                     GetErrorMsg(TEXT_SECOND_LABEL));
    Window_Decl.dialog = Window_Cached(ID_POPUP_PANEL, CT_CONTAINER, WINDOW_GROUP_DIALOG, 134, 173);
    Window_Decl.dialog.childCount = std::size(Window_Decl.children);
    Window_Decl.dialog.children = Window_Decl.children;
    // The root has no picture unless the kind asks for the background, in which case the two
    // fields below turn it into a shape.
    Window_Decl.root = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, Screen_Width, Screen_Height);
    if (k.background) {
        Window_Decl.root.picType = PT_SHAPE;
        Window_Decl.root.loaded = Menu_Image_Slot(WINDOW_GROUP_BACKGROUND);
    }
    Window_Decl.root.childCount = 1;
    Window_Decl.root.children = &Window_Decl.dialog;
    Control* root = Init_Menu_Board(&Window_Decl.root, nullptr, nullptr);
    if (root) Set_Front_End_Modes(1, 2, 1);
    return root;
}

// What both windows do before their own ending.
void Close_Text_Window() {
    Set_Front_End_Modes(0, 0, 0);
    // Drops the click slots that the quitting window registered, so they cannot refer to buttons
    // of a closed board. The other window registers none but shares this step.
    Clear_Ctrl_Table();
    Free_Panel_Image();
}

}  // namespace

Control* Create_Text_Window_Panel(i32) {
    return Open_Text_Window(TEXT_WINDOW);
}

i32 Flush_Text_Window_Panel() {
    Close_Text_Window();
    Close_Panel(Main_Board());
    ReturnToCallerPanel();
    return 1;
}

Control* Create_Text_Window_Quit_Panel(i32) {
    // The table is emptied first so that just this window's two buttons answer the simulated
    // clicks.
    Clear_Ctrl_Table();
    Register_Ctrl_Slot(TEXT_WINDOW_QUIT_SLOT, ID_TEXT_WINDOW_QUIT);
    Register_Ctrl_Slot(TEXT_WINDOW_RETURN_SLOT, ID_TEXT_WINDOW_SECOND);
    return Open_Text_Window(TEXT_WINDOW_QUIT);
}

i32 Flush_Text_Window_Quit_Panel() {
    Close_Text_Window();
    // The result decides the ending: the second button returns to the caller, the first sets the
    // loop state to quit, and any other result loads the panel again.
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_TEXT_WINDOW_SECOND)
        ReturnToCallerPanel();
    else if (result == ID_TEXT_WINDOW_QUIT)
        GameLoopState = LOOP_QUIT;
    else
        ReloadPanel();
    return 1;
}
