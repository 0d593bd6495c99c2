// The text interface of the game: strings and characters at a font's
// cursor on its page (with an optional one-pixel shadow), strings into a
// 16-bit buffer, cursor, text window, clip rectangle, style flags, the caret
// and the width of a string. Every call takes a font handle.
#pragma once

#include "engine/text/font.h"

i32 Draw_Text(MemHandle font, const char* text);
i32 Draw_Text_Plain(MemHandle font, const char* text);
i32 Draw_Next_Char(MemHandle font, const char* text);
i32 Draw_Char(MemHandle font, u32 memoryCode);
i32 Draw_Text_Box(MemHandle font, const char* text, u16* pixels, i32 x, i32 y, i32 width,
                  i32 height);
i32 Draw_Text_To_Buffer(MemHandle font, const char* text, u16* pixels, i32 x, i32 y, i32 width,
                        i32 height);
i32 Set_Font_Cursor(MemHandle font, i32 x, i32 y);
i32 Get_Font_Cursor(MemHandle font, i32* x, i32* y);
i32 Set_Font_Window(MemHandle font, i32 x0, i32 y0, i32 x1, i32 y1);
i32 Set_Font_Clip(MemHandle font, i32 x0, i32 y0, i32 x1, i32 y1);
i32 Set_Font_Flags(MemHandle font, u8 flags);
i32 Clear_Font_Flags(MemHandle font, u8 mask);
i32 Set_Font_Page(MemHandle font, u16 page);
i32 Font_Caret_On(MemHandle font);
i32 Font_Caret_Off(MemHandle font);
void Font_Draw_Caret(MemHandle font, i32 width, i32 height);
void Font_Erase_Caret(MemHandle font);
i32 Get_Text_Width(MemHandle font, const char* text);
