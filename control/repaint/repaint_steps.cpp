/*
 * Provides the drawing steps that the frame repaint and the cursor repaint have in common. They
 * reach the layers through Repaint_Layers and skip empty ones, so a repaint works with any of them
 * not filled in.
 */
#include "control/repaint/repaint_steps.h"

#include <cstring>

#include "core/shell/game_fonts.h"
#include "core/shell/game_info.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/text/text.h"

namespace {
constexpr i32 START_NOTICE_MESSAGE = 28135;
constexpr i32 NOTICE_BYTE_WIDTH = 10;
constexpr i32 NOTICE_HEIGHT = 20;
}  // namespace

void Draw_Map_View(u32 min, u32 max) {
    const RepaintLayers& l = Repaint_Layers;
    Call_Layer(l.AddFrameLights);
    Call_Layer(l.Map_DrawView, min, max);
    Call_Layer(l.RemoveFrameLights);
}

// Leaves the scene open so that the caller can draw more layers; the caller must end it with
// Drv_End_Scene.
void Draw_Scene_Layers(u32 min, u32 max) {
    const RepaintLayers& l = Repaint_Layers;
    Clear_Screen();
    Draw_Map_View(min, max);
    Driver_Table.Drv_Begin_Scene();
    DrawTeamStatusAndClock(static_cast<i32>(min), static_cast<i32>(max));
    Call_Layer(l.DrawMessageLines, min, max);
    Call_Layer(l.Panel_DrawMiniInfo, min, max);
}

void Draw_Drag_Frame() {
    const RepaintLayers& l = Repaint_Layers;
    // The hook is tested before it is called, as its answer is needed and Call_Layer() returns
    // none.
    if (l.DragSelect_InProgress && l.DragSelect_InProgress()) Call_Layer(l.DragSelect_Redraw);
}

void Draw_Start_Notice(bool measured) {
    const char* text =
        Repaint_Layers.GetErrorMsg ? Repaint_Layers.GetErrorMsg(START_NOTICE_MESSAGE) : "";
    Font* font = SystemFont ? Font_Record(SystemFont) : nullptr;
    // An empty message table still gives a text, but a null from the table ends here.
    if (!font || !text) return;
    // Unmeasured, a text of 24 bytes counts as 240 pixels and starts at x 200 on a screen 640
    // wide.
    const i32 width = measured ? Get_Text_Width(SystemFont, text)
                               : NOTICE_BYTE_WIDTH * static_cast<i32>(std::strlen(text));
    Set_Font_Flags(SystemFont, FONT_TRANSPARENT);
    font->textColor = static_cast<i32>(Driver_Table.Drv_Make_Color(255, 255, 0));
    // Halved unsigned, as a text wider than the screen has always been placed.
    Set_Font_Cursor(SystemFont, static_cast<i32>(static_cast<u32>(Screen_Width - width) >> 1),
                    static_cast<i32>(static_cast<u32>(Screen_Height - NOTICE_HEIGHT) >> 1));
    Draw_Text(SystemFont, text);
}
