// Recording stand-ins for every layer of the repaint and for the driver
// entries it calls: each call is written to one log as a line of text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint.h"
#include "control/repaint/repaint_layers.h"
#include "core/shell/game_players.h"
#include "engine/display/display_state.h"

namespace layer_test {

inline std::vector<std::string> Log;
inline i32 Dragging = 0;
inline u32 CursorMin = 0, CursorMax = 0;
inline const char* NoticeText = "";

inline std::string Box_Text(u32 min, u32 max) {
    char text[64];
    std::snprintf(text, sizeof text, " (%d, %d)-(%d, %d)", Point_X(min), Point_Y(min), Point_X(max),
                  Point_Y(max));
    return text;
}

// Every layer records its name, with the box for those that get one.
inline RepaintLayers Recording_Layers() {
    RepaintLayers l;
    l.Map_DrawView = [](u32 a, u32 b) { Log.push_back("Map_DrawView" + Box_Text(a, b)); };
    l.AddFrameLights = [] { Log.push_back("AddFrameLights"); };
    l.RemoveFrameLights = [] { Log.push_back("RemoveFrameLights"); };
    l.DragSelect_Refresh = [] { Log.push_back("DragSelect_Refresh"); };
    l.DragSelect_InProgress = [] { return Dragging; };
    l.DragSelect_Redraw = [] { Log.push_back("DragSelect_Redraw"); };
    l.MiniMap_ProcessIndicators = [] { Log.push_back("MiniMap_ProcessIndicators"); };
    l.MiniMap_Draw = [](i16 x0, i16 y0, i16 x1, i16 y1) {
        Log.push_back("MiniMap_Draw" + Box_Text(Pack_Point(x0, y0), Pack_Point(x1, y1)));
    };
    l.DrawMessageLines = [](u32 a, u32 b) { Log.push_back("DrawMessageLines" + Box_Text(a, b)); };
    l.Panel_DrawMiniInfo = [](u32 a, u32 b) {
        Log.push_back("Panel_DrawMiniInfo" + Box_Text(a, b));
    };
    l.Redraw_Panel = [](u32 a, u32 b) { Log.push_back("Redraw_Panel" + Box_Text(a, b)); };
    l.Restore_Panel_Background = [] { Log.push_back("Restore_Panel_Background"); };
    l.Balloon_Draw = [](u32 a, u32 b) { Log.push_back("Balloon_Draw" + Box_Text(a, b)); };
    l.GetCursorRect = [](u32* a, u32* b) {
        *a = CursorMin;
        *b = CursorMax;
    };
    l.ShowGameMouse = [] {
        Log.push_back(CursorOnWorkPage ? "ShowGameMouse on the work page" : "ShowGameMouse");
    };
    l.HideGameMouse = [] { Log.push_back("HideGameMouse"); };
    l.Dirty_Mouse_Rect = [] {
        Log.push_back("Dirty_Mouse_Rect");
        AddRefreshRect(CursorMin, CursorMax);
    };
    l.GameMouse_PreFlip = [] { Log.push_back("GameMouse_PreFlip"); };
    l.GameMouse_PostFlip = [] { Log.push_back("GameMouse_PostFlip"); };
    l.GetErrorMsg = [](i32 id) {
        Log.push_back("GetErrorMsg " + std::to_string(id));
        return NoticeText;
    };
    return l;
}

// The team status and clock are the shell's own: its clock switch is asked
// once per call.
inline void Record_Team_Status() {
    Game_Info_Hooks.showGameClock = [] {
        Log.push_back("DrawTeamStatusAndClock");
        return 0;
    };
}

// Wraps the scene, viewport, depth, present and copy entries of the bound
// driver (or stands in for them when there is none) so they are logged too.
struct DriverRecorder {
    static inline DriverTable real;

    static void Install() {
        real = Driver_Table;
        DriverTable& t = Driver_Table;
        t.Drv_Begin_Scene = [] {
            Log.push_back("Drv_Begin_Scene");
            return real.Drv_Begin_Scene ? real.Drv_Begin_Scene() : 0;
        };
        t.Drv_End_Scene = [] {
            Log.push_back("Drv_End_Scene");
            return real.Drv_End_Scene ? real.Drv_End_Scene() : 1;
        };
        t.Drv_Present = [] {
            Log.push_back("Drv_Present");
            return real.Drv_Present ? real.Drv_Present() : 0;
        };
        t.Drv_Clear_Z = [] {
            Log.push_back("Drv_Clear_Z");
            if (real.Drv_Clear_Z) real.Drv_Clear_Z();
        };
        t.Drv_Set_Viewport = [](i32 x0, i32 y0, i32 x1, i32 y1) {
            Log.push_back("Drv_Set_Viewport" + Box_Text(Pack_Point(x0, y0), Pack_Point(x1, y1)));
            return real.Drv_Set_Viewport ? real.Drv_Set_Viewport(x0, y0, x1, y1) : 1;
        };
        t.Drv_Copy_Rect = [](i32 dst, i32 src, i16 x0, i16 y0, i16 x1, i16 y1) {
            Log.push_back("Drv_Copy_Rect " + std::to_string(src) + " to " + std::to_string(dst) +
                          Box_Text(Pack_Point(x0, y0), Pack_Point(x1, y1)));
            return real.Drv_Copy_Rect ? real.Drv_Copy_Rect(dst, src, x0, y0, x1, y1) : 0;
        };
        if (!t.Drv_Make_Color) t.Drv_Make_Color = [](i32, i32, i32) { return 0u; };
    }
};

}  // namespace layer_test
