/*
 * Draws text and the segmented progress bar on the title page and brings that page to the screen.
 * Progress_Set stores the bar's place, Draw_Progress reads it on each call, and Progress_Disable
 * clears it. Drawing goes through the driver table, whose entries are tested before use because a
 * driver may lack them.
 */
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "screens/title/title_draw.h"
#include "screens/title/title_screen.h"

ProgressBar Progress_Bar;

namespace {

constexpr i32 PROGRESS_SEGMENTS = 20;
// The border the segments keep inside the bar on each side, and the gap
// after each segment.
constexpr i32 PROGRESS_INSET = 2;
constexpr i32 PROGRESS_SEGMENT_GAP = 2;

}  // namespace

u32 Title_Color(i32 r, i32 g, i32 b) {
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : 0;
}

void Present_Title_Page() {
    if (Driver_Table.Drv_Present)
        Driver_Table.Drv_Present();
    else if (Driver_Table.Drv_Copy_Rect)
        Driver_Table.Drv_Copy_Rect(0, TITLE_PAGE, 0, 0, static_cast<i16>(Screen_Width - 1),
                                   static_cast<i16>(Screen_Height - 1));
}

void Reset_Title_Viewport() {
    if (Driver_Table.Drv_Set_Viewport)
        Driver_Table.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    if (Driver_Table.Drv_Clear_Z) Driver_Table.Drv_Clear_Z();
}

void Draw_Title_Text(MemHandle font, const char* text, i32 x, i32 y, u32 colour) {
    Font* record = Font_Record(font);
    if (record == nullptr) return;
    // Fonts are shared records, so colour and page are put back after drawing; the transparent
    // flag and the cursor stay changed.
    const i32 savedColour = record->textColor;
    const u16 savedPage = record->page;
    record->textColor = static_cast<i32>(colour);
    Set_Font_Page(font, TITLE_PAGE);
    Set_Font_Flags(font, FONT_TRANSPARENT);
    Set_Font_Cursor(font, x, y);
    Draw_Text(font, text);
    record->textColor = savedColour;
    Set_Font_Page(font, savedPage);
}

bool Progress_Inside_Screen() {
    const ProgressBar& b = Progress_Bar;
    // Compares the last pixel covered: on a 640 wide screen, x 600 with width 40 ends at 639 and
    // fits, while x 601 does not.
    return b.x >= 0 && b.y >= 0 && b.x + b.width - 1 < Screen_Width &&
           b.y + b.height - 1 < Screen_Height;
}

// The values are stored even when the bar does not fit and 0 is returned; Draw_Progress then
// refuses to draw it. The enabled flag is left alone.
i32 Progress_Set(i32 x, i32 y, i32 width, i32 height) {
    Progress_Bar.x = x;
    Progress_Bar.y = y;
    Progress_Bar.width = width;
    Progress_Bar.height = height;
    return Progress_Inside_Screen() ? 1 : 0;
}

void Progress_Disable() {
    Progress_Bar = ProgressBar{};
}

i32 Draw_Progress(i32 percent) {
    if (percent < 0 || percent > 100) return 0;
    const ProgressBar& b = Progress_Bar;
    if (!b.enabled || !Progress_Inside_Screen()) return 0;
    const i32 inner = b.width - 2 * PROGRESS_INSET;
    // A bar with no room inside its border counts as drawn, not as a failure.
    if (inner <= 0 || b.height - 2 * PROGRESS_INSET <= 0) return 1;
    if (!Driver_Table.Drv_Fill_Rect) return 0;
    Reset_Title_Viewport();
    // The segment count is rounded up. A width of 204 gives inner 200; 7 % fills 14, and (199 + 20
    // * 14) / 200 is 2 segments.
    const i32 filled = percent * inner / 100;
    // 0 % shows no segment, any start of one shows it, 100 % shows all.
    const i32 segments = (inner - 1 + PROGRESS_SEGMENTS * filled) / inner;
    const u32 colour = Title_Color(252, 184, 35);
    // The segments share the bar inside its one-pixel outline.
    const i32 span = b.width - 2;
    for (i32 i = 0; i < segments; ++i) {
        // Both edges are computed from i, so rounding never adds up. With span 202, segment 0
        // starts at 0 and is 8 wide; segment 19 starts at 191 and is 9 wide, which leaves the
        // two-pixel border on the right.
        const i32 left = i * span / PROGRESS_SEGMENTS;
        const i32 width = (i + 1) * span / PROGRESS_SEGMENTS - left - PROGRESS_SEGMENT_GAP;
        // A bar too narrow for twenty segments leaves some of them empty.
        if (width <= 0) continue;
        Driver_Table.Drv_Fill_Rect(TITLE_PAGE, static_cast<i16>(b.x + PROGRESS_INSET + left),
                                   static_cast<i16>(b.y + PROGRESS_INSET), colour,
                                   static_cast<u16>(width),
                                   static_cast<u16>(b.height - 2 * PROGRESS_INSET));
    }
    // Shown once after all segments, and also at 0 % when none was drawn.
    Present_Title_Page();
    return 1;
}
