/*
 * Fills the shared font handles at start-up and empties them at shutdown. Text_Fonts_For turns the
 * code page into a choice, and Load_Game_Fonts then either reads pre-rendered files or has the
 * fonts built from a face. Loading stops at the first font that fails and returns 0, with the
 * earlier ones left in their handles.
 */
#include "core/shell/game_fonts.h"

#include <cstring>
#include <initializer_list>

#include "core/shell/command_line.h"
#include "engine/text/font.h"
#include "engine/text/string_cache.h"

MemHandle MenuFonts[MENU_FONT_COUNT] = {};
MemHandle LargeFont = 0;
MemHandle MediumFont = 0;
MemHandle SystemFont = 0;
MemHandle Ime_Font = 0;
char Text_Font_Face[257] = "";

namespace {
constexpr const char* MENU_FONT_NAMES[MENU_FONT_COUNT] = {"SC-DG112", "menuHuge", "menuBig",
                                                          "menuMed", "menuSmal"};
constexpr u8 FONT_FLAG_1 = 1, FONT_FLAG_4 = 4, FONT_FLAG_SHADOW = 8;
// The face of the default interface font where no pre-rendered set exists.
constexpr const char DEFAULT_GUI_FACE[] = "Sans";

void Set_Up(MemHandle h, u8 flags) {
    if (Font* f = Font_Record(h)) {
        f->page = 1;
        f->flags = flags;
    }
}
}  // namespace

// The result fills either names or face, never both, so a caller has to test preRendered before
// reading one of them.
TextFontChoice Text_Fonts_For(i32 codePage) {
    switch (codePage) {
        case 866:
            return {true, {"3gub_r", "3dob_r", "3do_r"}, nullptr};
        case 949:
            return {true, {"3gullimb", "3dodumb", "3dodum"}, nullptr};
        case 874:
            return {false, {}, Cmd_Line_Font_Face ? Cmd_Line_Font_Face : "Tahoma"};
        default:
            return {false, {}, DEFAULT_GUI_FACE};
    }
}

i32 Load_Game_Fonts() {
    for (int i = 0; i < MENU_FONT_COUNT; ++i) {
        if (!Font_Load_SYF(MENU_FONT_NAMES[i], &MenuFonts[i])) return 0;
        Set_Up(MenuFonts[i], FONT_FLAG_1 | FONT_FLAG_4);
    }
    const TextFontChoice choice = Text_Fonts_For(Get_Code_Page());
    MemHandle* fonts[3] = {&LargeFont, &MediumFont, &SystemFont};
    static const i32 heights[3] = {16, 13, 12};
    for (int i = 0; i < 3; ++i) {
        const i32 ok = choice.preRendered
                           ? Font_Load_WNF(choice.names[i], fonts[i])
                           : Font_Create_GDI(choice.face, heights[i], fonts[i], i < 2, 0);
        if (!ok) return 0;
        // The large font alone gets the shadow flag.
        Set_Up(*fonts[i],
               i == 0 ? FONT_FLAG_1 | FONT_FLAG_4 | FONT_FLAG_SHADOW : FONT_FLAG_1 | FONT_FLAG_4);
        Font_Record(*fonts[i])->shadowColor = 0;  // black in every pixel format
    }
    // Loaded from the same source as SystemFont but into a handle of its own, so changes to one
    // font's record do not show in the other.
    const i32 imeOk = choice.preRendered
                          ? Font_Load_WNF(choice.names[2], &Ime_Font)
                          : Font_Create_GDI(choice.face, heights[2], &Ime_Font, 0, 0);
    if (!imeOk) return 0;
    Set_Up(Ime_Font, FONT_FLAG_1);
    // Emptied first, so the face stays "" when the system font has no glyph cache or its name has
    // 257 or more characters and would not fit with its terminator.
    Text_Font_Face[0] = 0;
    if (Font* f = Font_Record(SystemFont);
        f && f->glyphCache && std::strlen(f->glyphCache->faceName) < sizeof Text_Font_Face)
        std::strcpy(Text_Font_Face, f->glyphCache->faceName);
    return 1;
}

// Zero handles are skipped, so this also serves after a load that stopped early.
void Free_Game_Fonts() {
    String_Cache_Free();
    for (MemHandle& h : MenuFonts)
        if (h) Font_Free(&h);
    String_Cache_Free();
    for (MemHandle* h : {&LargeFont, &MediumFont, &SystemFont, &Ime_Font})
        if (*h) Font_Free(h);
}
