// Drawing steps the title screen, the progress bar and the wait box share.
#pragma once

#include "engine/memory/heap.h"
#include "platform/types.h"

// The scratch page both screens draw on; the display shows it when presented.
constexpr i32 TITLE_PAGE = 1;

// Sets the bar's rectangle (the bar stays as enabled as it was); 1 when the
// rectangle lies inside the screen.
i32 Progress_Set(i32 x, i32 y, i32 width, i32 height);
// Whether the bar's rectangle lies inside the screen.
bool Progress_Inside_Screen();
// Shows the scratch page: the driver's present, or under the plain 2D
// driver a copy of the whole page to the visible one.
void Present_Title_Page();
// The viewport back to the whole screen and the depth buffer cleared.
void Reset_Title_Viewport();
u32 Title_Color(i32 r, i32 g, i32 b);
// Draws a line of text on the scratch page in the colour, with a transparent
// background; the font's own colour and page are put back after.
void Draw_Title_Text(MemHandle font, const char* text, i32 x, i32 y, u32 colour);
