// The game's fonts: five menu fonts and three text fonts by code page; the
// small text font is the system font of chat, messages, the clock and edit
// boxes.
#pragma once

#include "engine/memory/heap.h"

constexpr int MENU_FONT_COUNT = 5;
extern MemHandle MenuFonts[MENU_FONT_COUNT];
extern MemHandle LargeFont;
extern MemHandle MediumFont;
extern MemHandle SystemFont;
// The input method's composition and candidate windows draw with their own
// copy of the small text font: they set its clip, cursor and colour as
// they draw. Kept from start-up to shutdown.
extern MemHandle Ime_Font;
// The face the screens re-create the text fonts with (empty for none).
extern char Text_Font_Face[257];

// The three text fonts of a code page: pre-rendered .wnf names, or a face
// for fonts built from the system's outlines.
struct TextFontChoice {
    bool preRendered;
    const char* names[3];  // large, medium, small (.wnf)
    const char* face;
};
TextFontChoice Text_Fonts_For(i32 codePage);

i32 Load_Game_Fonts();
void Free_Game_Fonts();
