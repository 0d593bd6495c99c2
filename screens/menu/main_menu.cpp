/*
 * Builds and closes the main menu panel. Creation resets the panel layout, fills two static
 * descriptors (a picture and the version text), passes them to the side frame and then has the
 * board built around the front frame's root. Hot keys are bound last, once a board exists. On
 * closing, the panel's result goes to MainMenu_Command, and only a result it does not handle
 * brings the menu back.
 */
#include "screens/menu/main_menu.h"

#include "screens/frame/front_frame.h"
#include "screens/options/option_records.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

// Keyboard scan codes of the hot keys.
constexpr i16 KEY_ESC = 1;
constexpr i16 KEY_F1 = 59;
constexpr i16 ANY_MODIFIERS = 0;
constexpr i32 TEXT_ALIGN_LEFT = 0;
constexpr i32 TEXT_ALIGN_CENTRED = 2;

ControlDesc Side_Panel[2];

void Fill_Side_Panel() {
    ControlDesc& image = Side_Panel[0];
    image = ControlDesc{};
    image.id = ID_SIDE_IMAGE;
    image.picType = PT_SHAPE;
    image.x = 0;
    image.y = 23;
    image.width = 366;
    image.height = 401;
    image.param = -1;
    image.fNameToLoad = "mjtesk";

    ControlDesc& version = Side_Panel[1];
    version = ControlDesc{};
    version.picType = PT_TEXT;
    version.x = 266;
    version.y = 23;
    version.width = 70;
    version.height = 16;
    version.param = TEXT_ALIGN_LEFT;
    version.vAlign = TEXT_ALIGN_CENTRED;
    version.loaded = &MenuFont;
    version.colours = Menu_Black_Text;
    version.label = MAIN_MENU_VERSION;
}

}  // namespace

Control* Create_Main_Menu_Panel(i32) {
    Base_Folder[0] = 0;
    Reset_Panel_Layout();
    Set_Menu_Bar_Row();
    Fill_Side_Panel();
    Set_Side_Frame(434, 124, 366, 476, Side_Panel, 2);
    Control* root = Init_Menu_Board(Front_Frame_Root(), nullptr, nullptr);
    // A failed build returns before the front-end modes are set or any hot key is bound.
    if (root == nullptr) return nullptr;
    Set_Front_End_Modes(1, 2, 1);
    const u16 column[] = {CMD_CAMPAIGN, CMD_NETWORK,   CMD_INTERNET,
                          CMD_SKIRMISH, CMD_LOAD_GAME, CMD_OPTIONS};
    // The scan codes of F1 to F6 run on from 59, so the order of the array decides the key: entry
    // 3, CMD_SKIRMISH, gets 62, which is F4.
    for (i32 i = 0; i < 6; ++i)
        Panel_SetHotKey(column[i], static_cast<i16>(KEY_F1 + i), ANY_MODIFIERS);
    Panel_SetHotKey2(CMD_QUIT, KEY_ESC, ANY_MODIFIERS);
    return root;
}

void Flush_Main_Menu_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    const i32 result = Close_Panel(Main_Board());
    // A handled command leaves the chat state alone; otherwise the menu reloads with chat to all
    // and each recipient slot at -1.
    if (MainMenu_Command(result)) return;
    ReloadPanel();
    Set_Chat_Mode(CHAT_TO_ALL);
    for (i32& r : Chat_Recipients) r = -1;
}

void Install_MainMenu() {
    Register_Screen(SCREEN_MAIN_MENU, Create_Main_Menu_Panel, Flush_Main_Menu_Panel);
}
