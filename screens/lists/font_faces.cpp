// The installed font faces offered for the menu fonts, and the two menu
// fonts made from the chosen face. Until a face is chosen the menus draw with
// the pre-rendered fonts loaded at start-up, which belong to the shell: only
// fonts made here are freed here.
#include "core/shell/game_fonts.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "engine/text/string_cache.h"
#include "engine/text/text.h"
#include "screens/lists/setup_lists.h"
#include "ui/lists/drop_down.h"

char Menu_Font_Face[SETUP_TEXT_BYTES] = "";
MemHandle LargeMenuFont = 0;

namespace {

FaceList* Faces = nullptr;
// Whether the menu font and the large menu font were made here.
bool Own_Menu_Font = false;
bool Own_Large_Menu_Font = false;

// The start-up fonts of the same sizes: the 12-pixel menu font, the 16-pixel
// one and the small one.
constexpr int GAME_MENU_FONT = 0;
constexpr int GAME_LARGE_MENU_FONT = 3;
constexpr int GAME_SMALL_MENU_FONT = 4;

constexpr u16 MENU_FONT_PAGE = 1;

i32 Create_Menu_Font(MemHandle* font, i32 height, i32 spacing) {
    if (!Font_Create_GDI(Menu_Font_Face, height, font, spacing, 0)) return 0;
    Set_Font_Page(*font, MENU_FONT_PAGE);
    Set_Font_Flags(*font, FONT_TRANSPARENT);
    Set_Font_Window(*font, 0, 0, Screen_Width - 1, Screen_Height - 1);
    Set_Font_Flags(*font, FONT_PROPORTIONAL_ADVANCE | FONT_SHADOW);
    if (Font* record = Font_Record(*font))
        record->shadowColor = static_cast<i32>(
            Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(0, 0, 0) : 0);
    return 1;
}

// A font that cannot be made leaves the one in use.
i32 Make_Menu_Font(MemHandle* font, bool* own, i32 height, i32 spacing) {
    MemHandle made = 0;
    if (!Create_Menu_Font(&made, height, spacing)) return 0;
    if (*own && *font) Font_Free(font);
    *font = made;
    *own = true;
    return 1;
}

}  // namespace

i32 FontFaces_Scan() {
    Font_Enum_Faces();
    Faces = Get_Font_Face_List();
    return 1;
}

i32 FontFaces_Count() {
    return Faces ? Faces->count : 0;
}

const char* FontFaces_Get(i32 i) {
    return Faces && i >= 0 && i < Faces->count ? Faces->names[i] : nullptr;
}

void MenuFonts_Use_Game_Fonts() {
    if (!Own_Menu_Font) MenuFont = MenuFonts[GAME_MENU_FONT];
    if (!Own_Large_Menu_Font) LargeMenuFont = MenuFonts[GAME_LARGE_MENU_FONT];
    SmallMenuFont = MenuFonts[GAME_SMALL_MENU_FONT];
}

i32 MenuFonts_Create() {
    return Make_Menu_Font(&MenuFont, &Own_Menu_Font, MENU_FONT_HEIGHT, 0) &&
           Make_Menu_Font(&LargeMenuFont, &Own_Large_Menu_Font, LARGE_MENU_FONT_HEIGHT, 1);
}

i32 MenuFonts_Free() {
    if (Own_Menu_Font && MenuFont) Font_Free(&MenuFont);
    if (Own_Large_Menu_Font && LargeMenuFont) Font_Free(&LargeMenuFont);
    Own_Menu_Font = Own_Large_Menu_Font = false;
    MenuFont = MenuFonts[GAME_MENU_FONT];
    LargeMenuFont = MenuFonts[GAME_LARGE_MENU_FONT];
    String_Cache_Free();
    return 1;
}
