#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/engine_clock.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "screens/frame/front_frame.h"
#include "screens/frame/updater.h"
#include "screens/lists/setup_lists.h"
#include "ui/lists/drop_down.h"
#include "ui/pictures/picture.h"

u32 Menu_Light_Grey[COLOR_COUNT] = {};
u32 Menu_Grey[COLOR_COUNT] = {};
u32 Menu_White[COLOR_COUNT] = {};
u32 Menu_Black_Text[COLOR_COUNT] = {};
u32 Color_Swatches[COLOR_COUNT] = {};

namespace {

constexpr u32 MENU_FRAME_RATE = 30;
// The entries of a colour block that a plain block draws with.
constexpr i32 BLOCK_ENTRIES[] = {0, 6};

void Fill_Block(u32* block, i32 r, i32 g, i32 b) {
    for (i32 i : BLOCK_ENTRIES) block[i] = UI_Color(r, g, b);
}

u32 Display_Color(u32 bgr) {
    return UI_Color(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255);
}

}  // namespace

i32 Init_Menu_Resources() {
    Fill_Block(Menu_Light_Grey, 198, 195, 198);
    Fill_Block(Menu_Grey, 156, 154, 156);
    Fill_Block(Menu_White, 255, 255, 255);
    for (u32& c : Menu_Black_Text) c = UI_Color(0, 0, 0);
    for (i32 i = 0; i < COLOR_COUNT; ++i) Color_Swatches[i] = Display_Color(Player_Colors[i]);
    if (!Load_Menu_Images()) return 0;
    Set_Frame_Rate(MENU_FRAME_RATE);
    return 1;
}

void Install_FrontFrame() {
    // The front end's screens draw the menu font without its shadow; it has
    // its shadow again whenever they are closed.
    Front_End_Hooks.initMenuResources = [] {
        if (!Init_Menu_Resources()) return 0;
        MenuFonts_Use_Game_Fonts();
        if (MenuFont) Clear_Font_Flags(MenuFont, static_cast<u8>(~FONT_SHADOW));
        return 1;
    };
    Front_End_Hooks.freeMenuBackground = [] {
        Free_Menu_Image_Range(MENU_GROUP_BACKGROUND, MENU_GROUP_BACKGROUND);
        if (MenuFont) Set_Font_Flags(MenuFont, FONT_SHADOW);
    };
    Front_Frame_Hooks.startUpdater = Start_Updater;
    // Before the shell frees its fonts: the menu fonts made from a chosen
    // face go first.
    Shell_Hooks.Free_Menu_Images = [](i32) {
        MenuFonts_Free();
        return Free_Menu_Images();
    };
}
