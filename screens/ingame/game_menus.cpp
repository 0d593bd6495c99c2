/*
 * Builds the two in-game menus from button tables and turns the button that closed them into the
 * next screen. Open_Game_Menu requests the menu that fits the game, a create function builds its
 * board through Build_Game_Menu, and the matching flush function closes the board and acts on its
 * result. Back and close request nothing, so play goes on. Both flushes end by renewing the
 * command cursor, because building a menu sets the plain arrow.
 */
#include "screens/ingame/game_menus.h"

#include <algorithm>
#include <iterator>

#include "control/orders/map_clicks.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "netgame/lockstep/net_pause.h"
#include "netgame/session/net_session.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/saveload/saveload_screens.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_view_hooks.h"

namespace {

constexpr i32 MENU_WIDTH = 640;
constexpr i32 MENU_HEIGHT = 480;
// The frame is centred across the root: (640 - 350) / 2 = 145. A new width needs a new x.
constexpr i32 MENU_FRAME_X = 145;
constexpr i32 MENU_FRAME_Y = 135;
constexpr i32 MENU_FRAME_WIDTH = 350;
constexpr i32 MENU_FRAME_HEIGHT = 124;
constexpr i32 MENU_BUTTON_Y = 164;
constexpr i32 TEXT_MENU_TITLE = 4800;
constexpr i16 NO_SECOND_KEY = 0;

// One menu button: the id is both the result its flush function switches on and the handle for its
// hot keys. A key2 of 0 means there is no second key.
struct MenuButton {
    u16 id;
    const char* shape;
    i32 x;
    i32 label;
    i16 key;
    i16 key2;
};

// Keys follow the order on screen, counting up from the scan code of digit 1, so the third button
// answers to digit 3. Escape also works as back.
constexpr MenuButton NET_MENU_BUTTONS[] = {
    {ID_NET_MENU_BACK, "MSGoBwd", 251, 4858, SCAN_DIGIT_1, SCAN_ESCAPE},
    {ID_NET_MENU_PAUSE, "MSPause", 288, TEXT_PAUSE, SCAN_DIGIT_1 + 1, NO_SECOND_KEY},
    {ID_NET_MENU_OPTIONS, "MSOptn", 325, 4102, SCAN_DIGIT_1 + 2, NO_SECOND_KEY},
    {ID_NET_MENU_LEAVE, "MSExGm", 362, 4881, SCAN_DIGIT_1 + 3, NO_SECOND_KEY},
};

constexpr MenuButton SINGLE_MENU_BUTTONS[] = {
    {ID_SINGLE_MENU_BACK, "MSGoBwd", 214, 4858, SCAN_DIGIT_1, SCAN_ESCAPE},
    {ID_SINGLE_MENU_LOAD, "MSLoad", 251, 4402, SCAN_DIGIT_1 + 1, NO_SECOND_KEY},
    {ID_SINGLE_MENU_SAVE, "MSSave", 288, 4409, SCAN_DIGIT_1 + 2, NO_SECOND_KEY},
    {ID_SINGLE_MENU_OPTIONS, "MSOptn", 325, 4103, SCAN_DIGIT_1 + 3, NO_SECOND_KEY},
    {ID_SINGLE_MENU_BRIEFING, "MSBrif", 362, 4862, SCAN_DIGIT_1 + 4, NO_SECOND_KEY},
    {ID_SINGLE_MENU_LEAVE, "MSExGm", 398, 4045, SCAN_DIGIT_1 + 5, NO_SECOND_KEY},
};

// The array in Build_Game_Menu is sized by the single game table, the longer one with six buttons
// against four. If the network table grew past six, this would have to follow, or the children
// would overrun.
constexpr i32 MENU_BUTTON_MAX = std::size(SINGLE_MENU_BUTTONS);

// The full-screen root with the frame at its fixed place and the buttons.
Control* Build_Game_Menu(const MenuButton* buttons, i32 count) {
    SetMouseShape(CURSOR_ARROW);
    ControlDesc children[FRAME_CHILD_COUNT + MENU_BUTTON_MAX];
    Standard_Frame(children, MENU_FRAME_X, MENU_FRAME_Y, MENU_FRAME_WIDTH, MENU_FRAME_HEIGHT);
    for (i32 i = 0; i < count; ++i) {
        const MenuButton& b = buttons[i];
        children[FRAME_CHILD_COUNT + i] =
            Panel_Button(b.id, b.shape, b.x, MENU_BUTTON_Y, GetErrorMsg(b.label));
    }
    ControlDesc root =
        Plain_Desc(0, CT_CONTAINER, PT_NONE, CENTRED, CENTRED, MENU_WIDTH, MENU_HEIGHT);
    root.label = GetErrorMsg(TEXT_MENU_TITLE);
    // Only the filled entries count: the network menu uses four of the six button places, and the
    // rest stay uninitialised.
    root.childCount = FRAME_CHILD_COUNT + count;
    root.children = children;
    Control* board = Build_Panel(&root, nullptr);
    if (!board) return nullptr;
    for (i32 i = 0; i < count; ++i) {
        // Keys are bound by button id, and only after the board was built; a failed build returns
        // before this.
        Panel_SetHotKey(buttons[i].id, buttons[i].key, NO_MODIFIERS);
        if (buttons[i].key2) Panel_SetHotKey2(buttons[i].id, buttons[i].key2, NO_MODIFIERS);
    }
    return board;
}

}  // namespace

void Open_Game_Menu() {
    // A request while a board is open would be fatal to the pump; the menu
    // key pressed under a panel, or twice in a tick, asks for nothing more.
    if (Panel_Open() || NextPanelId != NO_PANEL) return;
    SetNextPanel(Is_Network_Game() ? SCREEN_NET_GAME_MENU : SCREEN_SINGLE_GAME_MENU, 0);
}

Control* Create_Net_Game_Menu_Panel(i32) {
    // The pause button's label follows the network pause each time.
    MenuButton buttons[std::size(NET_MENU_BUTTONS)];
    // The shared table is constant, so a local copy takes the changed label.
    std::copy(std::begin(NET_MENU_BUTTONS), std::end(NET_MENU_BUTTONS), buttons);
    for (MenuButton& b : buttons)
        if (b.id == ID_NET_MENU_PAUSE) b.label = Net_Session.paused ? TEXT_RESUME : TEXT_PAUSE;
    return Build_Game_Menu(buttons, std::size(buttons));
}

i32 Flush_Net_Game_Menu_Panel() {
    switch (Close_Panel(Main_Board())) {
        case ID_NET_MENU_PAUSE:
            // The pause is toggled before the menu is requested again, so the new board picks its
            // label from the session's state afterwards.
            NetTogglePause();
            SetNextPanel(SCREEN_NET_GAME_MENU, 0);
            break;
        case ID_NET_MENU_OPTIONS:
            // The second argument is this menu's own screen number, handed on to the screen that
            // is opened from it.
            SetNextPanel(SCREEN_NET_GAME_OPTIONS, SCREEN_NET_GAME_MENU);
            break;
        case ID_NET_MENU_LEAVE:
            SetNextPanel(SCREEN_LEAVE_NET_GAME, SCREEN_NET_GAME_MENU);
            break;
        case ID_NET_MENU_BACK:
        case ID_PANEL_CLOSE:
            break;
        default:
            ReloadPanel();
            break;
    }
    UpdateCommandCursor();
    return 1;
}

Control* Create_Single_Game_Menu_Panel(i32) {
    return Build_Game_Menu(SINGLE_MENU_BUTTONS, std::size(SINGLE_MENU_BUTTONS));
}

i32 Flush_Single_Game_Menu_Panel() {
    // Button numbers overlap between the menus: 2 is load here but pause in the network menu. Each
    // result must therefore be read by its own flush function.
    switch (Close_Panel(Main_Board())) {
        case ID_SINGLE_MENU_LOAD:
            SetNextPanel(SCREEN_LOAD_IN_GAME, SCREEN_SINGLE_GAME_MENU);
            break;
        case ID_SINGLE_MENU_SAVE:
            SetNextPanel(SCREEN_SAVE_GAME, SCREEN_SINGLE_GAME_MENU);
            break;
        case ID_SINGLE_MENU_OPTIONS:
            SetNextPanel(SCREEN_SINGLE_GAME_OPTIONS, SCREEN_SINGLE_GAME_MENU);
            break;
        case ID_SINGLE_MENU_BRIEFING:
            SetNextPanel(SCREEN_BRIEFING_TEXT, SCREEN_SINGLE_GAME_MENU);
            break;
        case ID_SINGLE_MENU_LEAVE:
            SetNextPanel(SCREEN_LEAVE_SINGLE_GAME, SCREEN_SINGLE_GAME_MENU);
            break;
        case ID_SINGLE_MENU_BACK:
        case ID_PANEL_CLOSE:
            break;
        default:
            ReloadPanel();
            break;
    }
    UpdateCommandCursor();
    return 1;
}
