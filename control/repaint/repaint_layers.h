// The drawing layers of a frame repaint, in the order the repaint calls
// them, and the cursor's part in it. Each layer belongs to code built above
// or beside the repaint and is filled in at start-up; an empty layer draws
// nothing (no map, no lights, no drag, no minimap, no panel, no balloon, no
// message lines, no game cursor) and the message table gives "".
// Rectangles are pairs of packed points (top-left, bottom-right).
#pragma once

#include "platform/types.h"

struct RepaintLayers {
    // Map view: terrain, objects and fog inside the box.
    void (*Map_DrawView)(u32 min, u32 max) = nullptr;
    // Scene lights around the objects of a frame.
    void (*AddFrameLights)() = nullptr;
    void (*RemoveFrameLights)() = nullptr;
    // Drag selection: adds its old and new frame rectangles (page flipping
    // only); whether a drag is under way; draws the frame on top.
    void (*DragSelect_Refresh)() = nullptr;
    i32 (*DragSelect_InProgress)() = nullptr;
    void (*DragSelect_Redraw)() = nullptr;
    // Minimap (nothing while there is none): its blinking indicators add
    // their rectangles; draws inside the clip box.
    void (*MiniMap_ProcessIndicators)() = nullptr;
    void (*MiniMap_Draw)(i16 x0, i16 y0, i16 x1, i16 y1) = nullptr;
    // On-screen message lines.
    void (*DrawMessageLines)(u32 min, u32 max) = nullptr;
    // Battle panel: the strip under the view, and every control of the
    // current screen; the saved backgrounds under the controls (work page).
    void (*Panel_DrawMiniInfo)(u32 min, u32 max) = nullptr;
    void (*Redraw_Panel)(u32 min, u32 max) = nullptr;
    void (*Restore_Panel_Background)() = nullptr;
    // Help balloon.
    void (*Balloon_Draw)(u32 min, u32 max) = nullptr;
    // Game cursor: its last screen rectangle (0, 0 when none), showing,
    // hiding, adding its rectangle to the refresh list, and its part around
    // a page flip.
    void (*GetCursorRect)(u32* min, u32* max) = nullptr;
    void (*ShowGameMouse)() = nullptr;
    void (*HideGameMouse)() = nullptr;
    void (*Dirty_Mouse_Rect)() = nullptr;
    void (*GameMouse_PreFlip)() = nullptr;
    void (*GameMouse_PostFlip)() = nullptr;
    // The message table's text of an id.
    const char* (*GetErrorMsg)(i32 id) = nullptr;
};
extern RepaintLayers Repaint_Layers;
