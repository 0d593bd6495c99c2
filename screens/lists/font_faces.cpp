// The installed font faces offered for the menu fonts, and the two menu
// fonts made from the chosen face.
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

i32 MenuFonts_Create() {
    return Create_Menu_Font(&MenuFont, MENU_FONT_HEIGHT, 0) &&
           Create_Menu_Font(&LargeMenuFont, LARGE_MENU_FONT_HEIGHT, 1);
}

i32 MenuFonts_Free() {
    if (MenuFont) Font_Free(&MenuFont);
    if (LargeMenuFont) Font_Free(&LargeMenuFont);
    String_Cache_Free();
    return 1;
}
