// Drawing the lines: under a 3D driver rendered into the message surface
// when they changed and drawn as its tiles; otherwise as text each frame,
// all in yellow.
#include "control/message/batch.h"
#include "control/message/message_lines_internal.h"
#include "core/shell/game_fonts.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 DIRECT_LINE_WIDTH = 550;
constexpr i32 DIRECT_LINE_HEIGHT = 10;
constexpr u16 DIRECT_PAGE = 1;

u32 Make_Color(i32 r, i32 g, i32 b) {
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : 0;
}

// Lighter by 30% towards white; a full component stays.
i32 Lighten(i32 c) {
    // 100 becomes 100 + 155 * 3 / 10 = 146, with the fraction dropped.
    return c == 255 ? c : c + (255 - c) * 3 / 10;
}

u32 Line_Colour(u8 owner) {
    u8 rgb[3] = {255, 255, 80};
    if (owner != MESSAGE_OWNER_SYSTEM) {
        // Without a team colour the line is white, which Lighten leaves alone. The system's lines
        // skip this block and keep the yellow above unlightened.
        if (!Unit_Hooks.teamColour || !Unit_Hooks.teamColour(owner, rgb))
            rgb[0] = rgb[1] = rgb[2] = 255;
        for (u8& c : rgb) c = static_cast<u8>(Lighten(c));
    }
    return Make_Color(rgb[0], rgb[1], rgb[2]);
}

void Render_Lines(Batch& b, Font* font) {
    MessageLineState& m = Message_Lines;
    m.rectMin = MESSAGE_EMPTY_MIN;
    m.rectMax = MESSAGE_EMPTY_MAX;
    for (i32 i = 0; i < MESSAGE_LINE_COUNT; ++i) {
        if (!m.lines[i].inUse) continue;
        u32 min, max;
        Message_Line_Rect(i, &min, &max);
        // The union, starting from the empty corners, is kept in the state as the area of the
        // lines in use.
        Rect_Union(m.rectMin, m.rectMax, min, max, &m.rectMin, &m.rectMax);
    }
    for (i32 i = 0; i < MESSAGE_LINE_COUNT; ++i) {
        const MessageLine& line = m.lines[i];
        if (!line.inUse) continue;
        font->textColor = static_cast<i32>(Line_Colour(line.owner));
        const u32 at = Message_Line_Position(i);
        // From screen to surface coordinates: x comes out as 0 and y as the line step times i. The
        // rows are zeroed before drawing because the font is set to transparent, and old letters
        // would show through.
        const i32 x = Point_X(at) - MESSAGE_LINE_X, y = Point_Y(at) - MESSAGE_LINE_Y;
        b.ClearRows(x, y, MESSAGE_LINE_ROWS);
        Draw_Text_Box(SystemFont, line.text, b.pixels, x, y, b.width, b.height);
    }
}

void Draw_Batched(u32 min, u32 max) {
    Batch* b = Message_Batch;
    Font* font = SystemFont ? Font_Record(SystemFont) : nullptr;
    if (Message_Lines_Changed && b && font) {
        // Lowered only when both the surface and the font are there, so a change that comes
        // earlier waits for them.
        Message_Lines_Changed = 0;
        Set_Font_Flags(SystemFont, FONT_TRANSPARENT);
        Render_Lines(*b, font);
    }
    if (Driver_Table.Drv_Set_Viewport)
        Driver_Table.Drv_Set_Viewport(Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
    // Comes after the rendering, so that changed tiles upload the new text. The viewport limits
    // the tiles to the repainted rectangle.
    if (b) b->Draw();
}

void Draw_Direct(u32 min, u32 max) {
    Font* font = SystemFont ? Font_Record(SystemFont) : nullptr;
    if (!font) return;
    Set_Font_Flags(SystemFont, FONT_TRANSPARENT);
    Set_Font_Page(SystemFont, DIRECT_PAGE);
    font->textColor = static_cast<i32>(Make_Color(255, 255, 0));
    for (i32 i = 0; i < MESSAGE_LINE_COUNT; ++i) {
        const MessageLine& line = Message_Lines.lines[i];
        if (!line.inUse) continue;
        const u32 at = Message_Line_Position(i);
        // The overlap test uses a fixed box instead of measuring the text; the clip below does the
        // exact cut.
        const u32 end =
            Pack_Point(Point_X(at) + DIRECT_LINE_WIDTH, Point_Y(at) + DIRECT_LINE_HEIGHT);
        if (!Rect_Overlap(at, end, min, max)) continue;
        Set_Font_Clip(SystemFont, Point_X(min), Point_Y(min), Point_X(max), Point_Y(max));
        Set_Font_Cursor(SystemFont, Point_X(at), Point_Y(at));
        Draw_Text(SystemFont, line.text);
    }
}

}  // namespace

void DrawMessageLines(u32 min, u32 max) {
    // Picks up what other threads left before the lines are drawn. It comes before the lock so
    // that its sound hook runs without the lock held.
    MessageLines_Main_Step();
    std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
    if (Hardware_3D)
        Draw_Batched(min, max);
    else
        Draw_Direct(min, max);
}
