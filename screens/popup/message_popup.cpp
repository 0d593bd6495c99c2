/*
 * Builds a small message panel from one static descriptor tree and registers it, along with the
 * two text windows, in the screen table. Both create functions declare the same panel; the second
 * also wraps it in a black container of screen size. Opening turns the front end modes on, and the
 * shared flush turns them off, closes the board and goes back to the caller. The descriptors point
 * straight at the public text buffers, so these must be filled before a popup is created.
 */
#include "screens/popup/message_popup.h"

#include <iterator>

#include "engine/display/display_state.h"
#include "screens/frame/front_frame.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

char Popup_Message[POPUP_TEXT_SIZE];
char Popup_Button_Help[POPUP_TEXT_SIZE];
char Popup_Cancel_Help[POPUP_TEXT_SIZE];

namespace {

constexpr i32 POPUP_SPLIT_CORNERS = 3 << 16;
constexpr i32 POPUP_ALIGN_CENTRED = 2;
constexpr i16 POPUP_KEY_ENTER = 28;
constexpr i16 POPUP_ANY_MODIFIERS = 0;
constexpr u8 POPUP_BUTTON_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

// Panel, children and colours refer to each other by address, so they are kept together in one
// static object. One popup board can be declared at a time.
struct PopupBoard {
    ControlDesc screen;
    ControlDesc panel;
    ControlDesc children[3];
    u32 black[COLOR_COUNT];
};
PopupBoard Popup_Decl;

ControlDesc Popup_Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, w, h);
    d.label = Popup_Button_Help;
    d.callback = Default_Button_Callback;
    return d;
}

void Popup_Declare_Panel() {
    // Assigning an empty descriptor first clears what an earlier opening left in the fields not
    // set below.
    ControlDesc& text = Popup_Decl.children[0] = ControlDesc{};
    text.picType = PT_TEXT;
    text.x = 79;
    text.y = 36;
    text.width = 300;
    text.height = 17;
    text.param = POPUP_ALIGN_CENTRED;
    text.vAlign = POPUP_ALIGN_CENTRED;
    text.loaded = &MenuFont;
    text.colours = Menu_Black_Text;
    text.label = Popup_Message;
    Popup_Decl.children[1] = Popup_Button(ID_POPUP_CLOSE, "mjeexit", 411, 5, 16, 14);
    Popup_Decl.children[1].stateMap = POPUP_BUTTON_STATE_MAP;
    Popup_Decl.children[2] = Popup_Button(ID_POPUP_OK, "mjscok", 203, 100, 26, 26);
    ControlDesc& panel = Popup_Decl.panel = ControlDesc{};
    panel.id = ID_POPUP_PANEL;
    panel.type = CT_CONTAINER;
    panel.picType = PT_SHAPE;
    panel.fNameToLoad = "mjepop";
    // With a width of 432 and a height of 150 this centres the panel on 800 by 600: 184 + 432 +
    // 184 = 800 and 225 + 150 + 225 = 600.
    panel.x = 184;
    panel.y = 225;
    panel.width = 432 | POPUP_SPLIT_CORNERS;
    panel.height = 150;
    panel.childCount = std::size(Popup_Decl.children);
    panel.children = Popup_Decl.children;
}

Control* Open_Popup(const ControlDesc* board) {
    Control* root = Init_Menu_Board(board, nullptr, nullptr);
    // A refused board returns before the modes and the hot key are set, so there is nothing to
    // undo.
    if (root == nullptr) return nullptr;
    Set_Front_End_Modes(1, 2, 1);
    Panel_SetHotKey(ID_POPUP_OK, POPUP_KEY_ENTER, POPUP_ANY_MODIFIERS);
    return root;
}

}  // namespace

Control* Create_Message_Popup_Panel(i32) {
    Popup_Declare_Panel();
    return Open_Popup(&Popup_Decl.panel);
}

Control* Create_Message_Popup2_Panel(i32) {
    Popup_Declare_Panel();
    for (u32& c : Popup_Decl.black) c = UI_Color(0, 0, 0);
    // The container takes the already declared panel as its single child, so Popup_Declare_Panel
    // has to run first.
    ControlDesc& screen = Popup_Decl.screen = ControlDesc{};
    screen.type = CT_CONTAINER;
    screen.picType = PT_COLOR;
    screen.width = Screen_Width;
    screen.height = Screen_Height;
    screen.colours = Popup_Decl.black;
    screen.childCount = 1;
    screen.children = &Popup_Decl.panel;
    return Open_Popup(&Popup_Decl.screen);
}

i32 Flush_Message_Popup_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    // The result is dropped because both buttons end the same way.
    Close_Panel(Main_Board());
    ReturnToCallerPanel();
    return 1;
}

void Install_Popups() {
    Register_Screen(SCREEN_MESSAGE_POPUP, Create_Message_Popup_Panel,
                    [] { Flush_Message_Popup_Panel(); });
    Register_Screen(SCREEN_MESSAGE_POPUP_BLACK, Create_Message_Popup2_Panel,
                    [] { Flush_Message_Popup_Panel(); });
    Register_Screen(SCREEN_TEXT_WINDOW, Create_Text_Window_Panel,
                    [] { Flush_Text_Window_Panel(); });
    Register_Screen(SCREEN_TEXT_WINDOW_QUIT, Create_Text_Window_Quit_Panel,
                    [] { Flush_Text_Window_Quit_Panel(); });
}
